/*
 * Shows each opened photo in a scrolling view, sized by the zoom box beside it. The picture itself
 * stays in the session's crop data: the photoOpened signal leads to photoReceived, which reads it
 * from there, works out the zoom and sizes the view. The session must outlive the window, which
 * keeps a reference to it.
 */
#include "crop/crop_window.h"

#include "session/session.h"
#include "widgets/zoom_box_widget.h"
#include "render/zoom.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace bordalys {

TForm3::TForm3(Session& session, QWidget* parent) : QMainWindow(parent), session_(session) {
    setObjectName("Form3");
    setWindowTitle("Recadrage");
    resize(1004, 587);

    auto* central = new QWidget(this);
    JvPanel2_ = new QWidget(central);
    JvPanel2_->setObjectName("JvPanel2");
    JvPanel2_->setFixedWidth(201);
    zoom_ = makeZoomBox(JvPanel2_);
    auto* column = new QVBoxLayout(JvPanel2_);
    column->addWidget(new QLabel("Zoom", JvPanel2_));
    column->addWidget(zoom_);
    column->addStretch();

    ImgView321_ = new QLabel;
    ImgView321_->setObjectName("ImgView321");
    // The label stretches its pixmap to its own size, so the zoom is applied by resizing the label
    // while the pixmap keeps the photo's full resolution.
    ImgView321_->setScaledContents(true);
    // setWidget hands the label, created without a parent, to the scroll area, which then deletes
    // it.
    auto* scroll = new QScrollArea(central);
    scroll->setWidget(ImgView321_);
    auto* layout = new QHBoxLayout(central);
    layout->addWidget(JvPanel2_);
    layout->addWidget(scroll, 1);
    setCentralWidget(central);

    connect(&session_, &Session::photoOpened, this, &TForm3::photoReceived);
}

// Default crop data holds no photo, and its selection at -1 on all four sides counts as empty.
void TForm3::initvaleurs() { session_.setCrop(CropData()); }

float TForm3::getzoomfactor() {
    ZoomInputs in;
    in.cropWindow = true;
    in.picture = session_.crop().imgrecadree.size();
    // Until the window is laid out on screen its designed size stands in.
    in.client = isVisible() ? centralWidget()->size() : size();
    in.leftColumn = JvPanel2_->width();
    in.defaultPercent = 25;
    return applyZoomRule(zoom_, in);
}

void TForm3::photoReceived() {
    const Bitmap32& photo = session_.crop().imgrecadree;
    zoomfactor_ = getzoomfactor();
    ImgView321_->resize(cropViewSize(photo.width(), photo.height(), zoomfactor_));
    ImgView321_->setPixmap(QPixmap::fromImage(photo.image()));
}

} // namespace bordalys
