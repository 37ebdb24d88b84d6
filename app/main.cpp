#include "app/main_window.h"
#include "app/single_instance.h"
#include "colour/colour_conversion.h"
#include "colour/display_profile.h"
#include "session/core_startup.h"
#include "session/session.h"
#include "util/file_name_bytes.h"
#include "widgets/translations_widget.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <cstdio>
#include <cstring>

namespace {

const char kHelp[] =
    "Usage: bordalys [PHOTO]\n"
    "\n"
    "Encadre des photos : ouvre la PHOTO (ou rien), montre sa liste EXIF et dessine son cadre.\n"
    "Le programme ne tourne qu'une fois par utilisateur : lancé de nouveau, il donne la PHOTO\n"
    "à la fenêtre ouverte, qui l'ouvre et passe au premier plan.\n"
    "\n"
    "Options:\n"
    "  -h, --help     affiche cette aide\n"
    "      --version  affiche la version\n"
    "\n"
    "Un chemin qui contient des blancs peut être donné en plusieurs morceaux ; de plusieurs\n"
    "fichiers (un gestionnaire de fichiers), le premier est ouvert. bordalys-cli encadre sans\n"
    "fenêtre.\n";

// --help and --version answer before any window or display is needed.
bool answeredOption(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return false;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kHelp, stdout);
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("bordalys " BORDALYS_VERSION);
            return true;
        }
    }
    return false;
}

// What a later start hands over: its photo, by the start-up rule, as a full
// path (the running instance has another working folder).
QStringList handedOverFiles(const QStringList& parameters) {
    QStringList photos = parameters;
    photos.removeAll("--");
    if (photos.isEmpty())
        return {};
    return {QFileInfo(bordalys::Session::commandLinePhoto(photos)).absoluteFilePath()};
}

// Single instance, windows, main window shown, message loop.
int runApplication(QApplication& app, int argc, char** argv) {
    using namespace bordalys;
    QApplication::setApplicationName("Bordalys");
    installQtFrenchTranslations(app);
    // Lets the desktop match the windows to the installed entry and its icon;
    // the windows take the installed icon too (none when run from the build).
    QApplication::setDesktopFileName(BORDALYS_APP_ID);
    QApplication::setWindowIcon(QIcon::fromTheme(BORDALYS_APP_ID));
    // As the system gave them: a file name that is not UTF-8 still opens.
    QStringList parameters = decodeArguments(argc, argv);
    SingleInstance instance("bordalys");
    if (!instance.claim(handedOverFiles(parameters)))
        return 0;
    setDisplayProfile(systemDisplayProfile());

    Session session;
    Windows w = createWindows(session);
    QObject::connect(&instance, &SingleInstance::activationRequested, w.main, &MainWindow::bringToFront);
    QObject::connect(&instance, &SingleInstance::filesHandedOver, w.main, &MainWindow::openHandedOver);
    parameters.removeAll("--");
    w.main->setCommandLine(parameters);
    w.main->show();
    const int status = app.exec();
    for (auto it = w.creationOrder.rbegin(); it != w.creationOrder.rend(); ++it)
        delete *it;
    return status;
}

} // namespace

int main(int argc, char** argv) {
    if (answeredOption(argc, argv))
        return 0;
    QApplication app(argc, argv);
    bordalys::startCore();
    return runApplication(app, argc, argv);
}
