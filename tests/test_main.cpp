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

#include <QLocale>
#include <QStandardPaths>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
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
