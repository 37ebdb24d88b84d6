// bordalys-cli COMMAND ...: the framing core without a window.

#include "cli/cli.h"
#include "session/core_startup.h"
#include "util/error.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

using namespace bordalys::cli;

namespace {

struct Command {
    int (*run)(Args);
    bool draws; // needs fonts and system colours: a GUI application
};

const std::map<QString, Command>& commands() {
    static const std::map<QString, Command> table{
        {"model", {cmdModel, true}}, {"formats", {cmdFormats, false}}, {"render", {cmdRender, true}},
        {"frame", {cmdFrame, true}}, {"crop", {cmdCrop, true}},        {"exif", {cmdExif, false}},
        {"notes", {cmdNotes, true}}, {"batch", {cmdBatch, true}},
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
    // A command that draws nothing (listing the formats or the EXIF data)
    // starts several times faster without one: no platform plugin, no fontconfig.
    qInstallMessageHandler(quietQtMessages);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const auto found = argc > 1 ? commands().find(QString::fromLocal8Bit(argv[1])) : commands().end();
    std::unique_ptr<QCoreApplication> app;
    if (found == commands().end() || found->second.draws)
        app = std::make_unique<QGuiApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    bordalys::startCore();
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || !commands().count(args[0])) {
        QStringList names;
        for (const auto& [name, command] : commands())
            names << name;
        printError("usage : bordalys-cli " + names.join("|") + " ...");
        return 2;
    }
    const QString command = args.takeFirst();
    // The application object is left to the end of the process: destroying
    // a GUI application tears Qt's font database down, which first reads the
    // system's whole font configuration, even in a run that drew no text.
    static QCoreApplication* const kept = app.release();
    (void)kept;
    try {
        return commands().at(command).run(args);
    } catch (const UsageError& e) {
        printError(QString::fromStdString(e.what()));
        return 2;
    } catch (...) {
        printError(bordalys::errorText(std::current_exception()));
        return 1;
    }
}
