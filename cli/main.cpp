// bordalys-cli COMMAND ...: the framing core without a window.

#include "cli/cli.h"
#include "session/core_startup.h"
#include "session/settings_location.h"
#include "util/error.h"
#include "util/file_name_bytes.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace bordalys::cli;

namespace {

const std::vector<const CommandSpec*>& commands() {
    static const std::vector<const CommandSpec*> table{
        &renderCommand(), &frameCommand(), &cropCommand(),    &batchCommand(),  &modelCommand(),
        &exifCommand(),   &notesCommand(), &formatsCommand(), &fieldsCommand(),
    };
    return table;
}

const CommandSpec* findCommand(const QString& name) {
    for (const CommandSpec* c : commands())
        if (c->name == name)
            return c;
    return nullptr;
}

QString overview() {
    QStringList lines{
        "Usage: bordalys-cli COMMANDE [OPTION...] [ARGUMENT...]",
        "",
        QString::fromUtf8("Encadre des photos sans fenêtre, avec le même cœur que le programme bordalys."),
        "",
        "Commandes:",
    };
    for (const CommandSpec* c : commands())
        lines << "  " + c->name.leftJustified(9) + c->summary;
    lines << ""
          << "Options:"
          << QString::fromUtf8(
                 "  -h, --help     affiche cette aide ; « help COMMANDE » ou « COMMANDE --help » :")
          << QString::fromUtf8("                 l'aide d'une commande")
          << QString::fromUtf8("      --version  affiche la version") << ""
          << QString::fromUtf8(
                 "Options et arguments se donnent dans n'importe quel ordre ; « -- » termine les")
          << QString::fromUtf8(
                 "options. Les fichiers de paramètres de la fenêtre ne sont lus qu'avec --settings")
          << QString::fromUtf8("FICHIER ou --user-settings.") << "" << QString::fromUtf8("État de sortie:")
          << QString::fromUtf8("  0  réussite")
          << QString::fromUtf8("  1  une photo ou un fichier n'a pas pu être lu ou écrit")
          << QString::fromUtf8("  2  arguments invalides (rien n'a été fait)");
    return lines.join('\n');
}

void print(const QString& text) {
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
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
    std::fprintf(stderr, "bordalys-cli: %s\n", bordalys::encodeFileName(line).constData());
}

// "--user-settings": the file the window itself reads (the portable
// "cadres.ini" beside the programs, else the one in the documents folder);
// when the window never wrote one, the defaults, as in the window.
void resolveUserSettings(CommandLine& line) {
    if (!line.options.removeAll("--user-settings"))
        return;
    for (const QString& o : line.options)
        if (o.startsWith("--settings="))
            throw UsageError("--settings et --user-settings s'excluent");
    const QString path =
        bordalys::locateSettingsFile(QCoreApplication::applicationDirPath(), bordalys::userDocumentsFolder())
            .path;
    if (QFileInfo(path).isFile())
        line.options.prepend("--settings=" + path);
}

int runCommand(const CommandSpec& command, const QStringList& args) {
    if (asksForHelp(args)) {
        print(commandHelp(command));
        return 0;
    }
    CommandLine line = parseCommandLine(command, args);
    resolveUserSettings(line);
    return command.run(std::move(line));
}

int dispatch(QStringList args) {
    if (args.isEmpty())
        throw UsageError(QString::fromUtf8("il manque la commande (voir bordalys-cli --help)"));
    const QString first = args.takeFirst();
    if (first == "--help" || first == "-h") {
        print(overview());
        return 0;
    }
    if (first == "--version") {
        print("bordalys-cli " BORDALYS_VERSION);
        return 0;
    }
    if (first == "help") {
        if (args.isEmpty()) {
            print(overview());
            return 0;
        }
        const CommandSpec* c = findCommand(args.first());
        if (!c)
            throw UsageError(
                QString::fromUtf8("commande inconnue : %1 (voir bordalys-cli --help)").arg(args.first()));
        print(commandHelp(*c));
        return 0;
    }
    const CommandSpec* c = findCommand(first);
    if (!c)
        throw UsageError(QString::fromUtf8(first.startsWith('-')
                                               ? "option inconnue : %1 (voir bordalys-cli --help)"
                                               : "commande inconnue : %1 (voir bordalys-cli --help)")
                             .arg(first));
    return runCommand(*c, args);
}

bool drawingCommand(int argc, char** argv) {
    if (argc < 2)
        return false;
    const CommandSpec* c = findCommand(QString::fromLocal8Bit(argv[1]));
    return c && c->draws;
}

} // namespace

int main(int argc, char** argv) {
    // Fonts and system colours need a GUI application; none needs a display.
    // A command that draws nothing (listing the formats or the EXIF data, the
    // help) starts several times faster without one: no platform plugin, no fontconfig.
    qInstallMessageHandler(quietQtMessages);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::unique_ptr<QCoreApplication> app;
    if (drawingCommand(argc, argv))
        app = std::make_unique<QGuiApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    bordalys::startCore();
    // The application object is left to the end of the process: destroying
    // a GUI application tears Qt's font database down, which first reads the
    // system's whole font configuration, even in a run that drew no text.
    static QCoreApplication* const kept = app.release();
    (void)kept;
    try {
        // As the system gave them (the application took its own options out
        // of argv): a file name that is not UTF-8 still names its file.
        return dispatch(bordalys::decodeArguments(argc, argv));
    } catch (const UsageError& e) {
        printError(QString::fromStdString(e.what()));
        return 2;
    } catch (...) {
        printError(bordalys::errorText(std::current_exception()));
        return 1;
    }
}
