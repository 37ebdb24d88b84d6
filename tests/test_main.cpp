// Every test program runs inside a GUI application on the offscreen platform,
// so fonts, palettes and image plugins behave as in the program.
#ifdef BORDALYS_WIDGET_TESTS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif
#include "session/core_startup.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A home folder of the test's own, removed at its end: whatever a test, Qt
// or a library writes there (settings, ~/Documents, Qt Test's ~/.qttest)
// stays out of the user's; the tool's runs inherit it.
void useTemporaryHome(const QTemporaryDir& home) {
    const QByteArray path = QFile::encodeName(home.path());
    setenv("HOME", path.constData(), 1);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR"})
        unsetenv(name);
    const QByteArray runtime = path + "/runtime";
    if (mkdir(runtime.constData(), 0700) == 0)
        setenv("XDG_RUNTIME_DIR", runtime.constData(), 1);
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir home(QDir::tempPath() + "/bordalys-test-home-XXXXXX");
    if (home.isValid())
        useTemporaryHome(home);
    // The test programs lie under tests/, away from the decoder modules.
    setenv("BORDALYS_MODULE_DIR", BORDALYS_MODULE_BUILD_DIR, 0);
    // Standard locations point into a test folder, never at the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    TestApplication app(argc, argv);
    // As in the program and the tool.
    bordalys::startCore();
    // Whatever the machine's language, texts formatted through QLocale read
    // the same in every test; a test of the French forms asks for them.
    QLocale::setDefault(QLocale::c());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
