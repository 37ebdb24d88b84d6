// bordalys-cli COMMAND ...: the framing core without a window.

#include "cli/cli.h"
#include "util/c_numeric.h"
#include "util/error.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

using namespace bordalys::cli;

namespace {

const std::map<QString, int (*)(Args)>& commands() {
    static const std::map<QString, int (*)(Args)> table{
        {"model", cmdModel}, {"formats", cmdFormats}, {"render", cmdRender}, {"frame", cmdFrame},
        {"crop", cmdCrop},   {"exif", cmdExif},       {"notes", cmdNotes},   {"batch", cmdBatch},
    };
    return table;
}

// Qt's own chatter (platform notes, missing runtime folders) is not the
// tool's output: scripts read stderr as one error line.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "bordalys-cli: %s\n", message.toUtf8().constData());
}

// One line per error, so that scripts can read it; messages meant for a
// message box may hold several.
void printError(const QString& message) {
    std::fflush(stdout); // what was printed before the error comes first
    const QString line = message.split('\n', Qt::SkipEmptyParts).join(' ');
    std::fprintf(stderr, "bordalys-cli: %s\n", line.toUtf8().constData());
}

} // namespace

int main(int argc, char** argv) {
    // Fonts and system colours need a GUI application; none needs a display.
    // Listing EXIF data draws nothing, and starts several times faster without one.
    qInstallMessageHandler(quietQtMessages);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const bool draws = !(argc > 1 && std::strcmp(argv[1], "exif") == 0);
    const std::unique_ptr<QCoreApplication> app = draws ? std::make_unique<QGuiApplication>(argc, argv)
                                                        : std::make_unique<QCoreApplication>(argc, argv);
    bordalys::keepCNumericLocale();
    QStringList args = app->arguments().mid(1);
    if (args.isEmpty() || !commands().count(args[0])) {
        QStringList names;
        for (const auto& [name, fn] : commands())
            names << name;
        printError("usage : bordalys-cli " + names.join("|") + " ...");
        return 2;
    }
    const QString command = args.takeFirst();
    try {
        return commands().at(command)(args);
    } catch (const UsageError& e) {
        printError(QString::fromStdString(e.what()));
        return 2;
    } catch (...) {
        printError(bordalys::errorText(std::current_exception()));
        return 1;
    }
}
