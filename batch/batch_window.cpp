/*
 * Builds a titled 640 by 480 dialog around a session that must outlive it.
 */
#include "batch/batch_window.h"

namespace bordalys {

TForm4::TForm4(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName("Form4");
    setWindowTitle("Traitement par lot");
    resize(640, 480);
}

} // namespace bordalys
