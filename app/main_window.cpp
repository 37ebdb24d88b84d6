#include "app/main_window.h"

namespace bordalys {

int runApplication(QApplication& app) {
    QMainWindow w;
    w.setWindowTitle("Bordalys");
    w.show();
    return app.exec();
}

} // namespace bordalys
