#pragma once

#include <QApplication>
#include <QMainWindow>

namespace bordalys {

// Creates the windows in their order, shows the main window and runs the loop.
int runApplication(QApplication& app);

} // namespace bordalys
