/*
 * Keeps the rendered picture and a lazily made copy of it at display size, paints that copy and
 * turns mouse presses into picture coordinates. setPicture only drops the copy and asks for a
 * repaint; displayed makes it again at the next paint, or after a resize has changed the display
 * size. Painting and presses both take their geometry from scale and offset, computed afresh from
 * the widget's size, so a press lands on the pixel drawn there.
 */
#include "editor/preview_widget.h"

#include "image/numeric.h"
#include "resample/resampler.h"

#include <QMouseEvent>
#include <QPainter>

namespace bordalys {

PreviewWidget::PreviewWidget(QWidget* parent) : QWidget(parent) {
    setObjectName("ImgView321");
    setAccessibleName(QString::fromUtf8("Aperçu de la photo encadrée"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor::fromRgb(Color32(clBtnFace)));
    setPalette(p);
}

void PreviewWidget::setPicture(const Bitmap32& picture, int resampler, int kernel, int mode) {
    picture_ = picture;
    resampler_ = resampler;
    kernel_ = kernel;
    mode_ = mode;
    display_ = QImage();
    displaySize_ = QSize();
    update();
}

double PreviewWidget::scale() const {
    if (picture_.empty()) return 1.0;
    return std::min({1.0, double(width()) / picture_.width(), double(height()) / picture_.height()});
}

QPointF PreviewWidget::offset() const {
    const double s = scale();
    return {(width() - picture_.width() * s) / 2.0, (height() - picture_.height() * s) / 2.0};
}

QPoint PreviewWidget::toPicture(QPoint viewPoint) const {
    const double s = scale();
    const QPointF o = offset();
    // With a 2400 x 1600 picture in a 600 x 600 view, the scale is 0.25 and the offset (0, 100),
    // so a press at (300, 300) gives (1200, 800). Rounding is down, not towards zero: a press just
    // left of the picture must give -1, not column 0.
    return {int(std::floor((viewPoint.x() - o.x()) / s)), int(std::floor((viewPoint.y() - o.y()) / s))};
}

const QImage& PreviewWidget::displayed() {
    const double s = scale();
    const QSize size(std::max(1, roundHalfEven(picture_.width() * s)), std::max(1, roundHalfEven(picture_.height() * s)));
    if (picture_.empty()) {
        display_ = QImage();
    } else if (size == picture_.size()) {
        display_ = picture_.image();
    } else if (size != displaySize_ || display_.isNull()) {
        // Shrunk once per size, not at every paint.
        Bitmap32 shown(size.width(), size.height());
        try {
            createResampler(resampler_, kernel_, mode_)->stretch(shown, shown.boundsRect(), picture_);
        } catch (const std::out_of_range&) {
            // The same three values the members start with.
            createResampler(3, 6, 0)->stretch(shown, shown.boundsRect(), picture_);
        }
        display_ = shown.image();
    }
    displaySize_ = size;
    return display_;
}

void PreviewWidget::paintEvent(QPaintEvent*) {
    if (picture_.empty()) return;
    QPainter painter(this);
    const QImage& shown = displayed();
    const QPointF o = offset();
    painter.drawImage(QPoint(roundHalfEven(o.x()), roundHalfEven(o.y())), shown);
}

void PreviewWidget::mousePressEvent(QMouseEvent* e) {
    emit pressed(toPicture(e->position().toPoint()), e->button());
    QWidget::mousePressEvent(e);
}

} // namespace bordalys
