#include "crop/crop_window.h"

#include "app/session.h"

namespace bordalys {

TForm3::TForm3(Session& session, QWidget* parent) : QMainWindow(parent), session_(session) {
    setObjectName("Form3");
    setWindowTitle("Recadrage");
}

void TForm3::initvaleurs() { session_.crop = CropData(); }

} // namespace bordalys
