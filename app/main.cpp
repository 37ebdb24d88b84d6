#include "app/main_window.h"
#include "app/single_instance.h"
#include "session/core_startup.h"
#include "session/session.h"
#include "widgets/translations_widget.h"

#include <QApplication>
#include <QIcon>

namespace {

// Single instance, windows, main window shown, message loop.
int runApplication(QApplication& app) {
    using namespace bordalys;
    QApplication::setApplicationName("Bordalys");
    installQtFrenchTranslations(app);
    // Lets the desktop match the windows to the installed entry and its icon;
    // the windows take the installed icon too (none when run from the build).
    QApplication::setDesktopFileName(BORDALYS_APP_ID);
    QApplication::setWindowIcon(QIcon::fromTheme(BORDALYS_APP_ID));
    SingleInstance instance("bordalys");
    if (!instance.claim())
        return 0;

    Session session;
    Windows w = createWindows(session);
    QObject::connect(&instance, &SingleInstance::activationRequested, w.main, &TForm1::bringToFront);
    w.main->setCommandLine(app.arguments().mid(1));
    w.main->show();
    const int status = app.exec();
    for (auto it = w.creationOrder.rbegin(); it != w.creationOrder.rend(); ++it)
        delete *it;
    return status;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bordalys::startCore();
    return runApplication(app);
}
