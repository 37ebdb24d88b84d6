/*
 * Paints a picture fitted to the view and turns mouse input into signals in picture coordinates.
 * setPicture() drops the cached image, and displayed() rebuilds it at the next paint. scale() and
 * offset() give the one mapping that painting, clicks and band drags share. A drag does not move
 * the band by itself: it emits bandMoved, and the drawn band follows once setMaskLayer() brings
 * the new location.
 */
#include "editor/window/preview_widget.h"

#include "colour/colour_conversion.h"
#include "image/numeric.h"
#include "resample/resampler.h"
#include "widgets/cursors_widget.h"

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

void PreviewWidget::setPicture(const Bitmap32& picture, int resampler, int kernel, int mode,
                               const ColourProfile& space) {
    picture_ = picture;
    space_ = space;
    composite_ = Bitmap32();
    if (layer_.visible && !picture_.empty()) {
        // The layer is painted on a copy, so picture_ stays unmarked and a later layer starts from
        // it again.
        composite_ = picture_;
        paintMaskLayer(composite_, layer_);
    }
    resampler_ = resampler;
    kernel_ = kernel;
    mode_ = mode;
    display_ = QImage();
    displaySize_ = QSize();
    update();
}

// An 800x600 picture in a 400x400 view gives min(1, 0.5, 0.67) = 0.5, and offset() is then (0,
// 50).
double PreviewWidget::scale() const {
    if (picture_.empty())
        return 1.0;
    return std::min({1.0, double(width()) / picture_.width(), double(height()) / picture_.height()});
}

QPointF PreviewWidget::offset() const {
    const double s = scale();
    return {(width() - picture_.width() * s) / 2.0, (height() - picture_.height() * s) / 2.0};
}

QPoint PreviewWidget::toPicture(QPoint viewPoint) const {
    const double s = scale();
    const QPointF o = offset();
    // Rounds down rather than toward zero, so a point just left of or above the picture gets a
    // negative coordinate, not 0. At scale 0.5 and offset (0, 50), view point (100, 100) becomes
    // (200, 100).
    return {int(std::floor((viewPoint.x() - o.x()) / s)), int(std::floor((viewPoint.y() - o.y()) / s))};
}

const QImage& PreviewWidget::displayed() {
    const double s = scale();
    // At least one pixel each way, as a very long, thin picture could otherwise round to a size of
    // 0.
    const QSize size(std::max(1, roundHalfEven(picture_.width() * s)),
                     std::max(1, roundHalfEven(picture_.height() * s)));
    if (picture_.empty()) {
        display_ = QImage();
    } else if (size != displaySize_ || display_.isNull()) {
        // Shrunk and converted once per size, not at every paint.
        if (size == picture_.size()) {
            display_ = shown().image();
        } else {
            Bitmap32 small(size.width(), size.height());
            try {
                createResampler(resampler_, kernel_, mode_)->stretch(small, small.boundsRect(), shown());
            } catch (const std::out_of_range&) {
                // If the chosen indexes are out of range, the stretch is done again with 3, 6, 0,
                // the members' initial values.
                createResampler(3, 6, 0)->stretch(small, small.boundsRect(), shown());
            }
            display_ = small.image();
        }
        // Belongs inside the rebuild branch: a cached image is already converted and must not be
        // converted twice.
        display_ = forDisplay(display_, space_);
    }
    displaySize_ = size;
    return display_;
}

void PreviewWidget::setMaskLayer(const MaskLayer& layer) {
    // True when the layer is visible before or after the change; if it stays hidden, the cached
    // image is kept.
    const bool overlayChanged = layer.visible != layer_.visible || layer.visible;
    layer_ = layer;
    if (overlayChanged)
        setPicture(picture_, resampler_, kernel_, mode_, space_);
    setCursor(layer_.rubberband.active ? programCursor(layer_.rubberband.cursor) : cursor());
    update();
}

QRectF PreviewWidget::bandInView() const {
    const double s = scale();
    const QPointF o = offset();
    const FloatRect& r = layer_.rubberband.location;
    return QRectF(o.x() + r.Left * s, o.y() + r.Top * s, (r.Right - r.Left) * s, (r.Bottom - r.Top) * s);
}

// The reach is in view pixels, so edges are equally easy to grab at any scale. Left wins over
// right and top over bottom, so a band narrower than the reach still resizes by one edge.
PreviewWidget::Grip PreviewWidget::gripAt(QPointF p) const {
    Grip g;
    if (!layer_.rubberband.active)
        return g;
    constexpr double reach = 5.0;
    const QRectF band = bandInView();
    if (!band.adjusted(-reach, -reach, reach, reach).contains(p))
        return g;
    g.left = std::abs(p.x() - band.left()) <= reach;
    g.right = !g.left && std::abs(p.x() - band.right()) <= reach;
    g.top = std::abs(p.y() - band.top()) <= reach;
    g.bottom = !g.top && std::abs(p.y() - band.bottom()) <= reach;
    if (!g.any())
        g = {true, true, true, true}; // inside: the whole band moves
    return g;
}

void PreviewWidget::paintEvent(QPaintEvent*) {
    if (picture_.empty())
        return;
    QPainter painter(this);
    const QImage& image = displayed();
    const QPointF o = offset();
    painter.drawImage(QPoint(roundHalfEven(o.x()), roundHalfEven(o.y())), image);
    if (layer_.rubberband.active) {
        // The band: a dashed frame with a handle at each corner and side.
        const QRectF band = bandInView();
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.drawRect(band);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::white);
        // Eight 6x6 handles centred on the frame; the pair 0.5, 0.5, the band's middle, is
        // skipped.
        for (double fx : {0.0, 0.5, 1.0})
            for (double fy : {0.0, 0.5, 1.0})
                if (fx != 0.5 || fy != 0.5)
                    painter.drawRect(QRectF(band.left() + fx * band.width() - 3,
                                            band.top() + fy * band.height() - 3, 6, 6));
    }
}

void PreviewWidget::mousePressEvent(QMouseEvent* e) {
    const Grip grip = gripAt(e->position());
    if (grip.any()) {
        dragging_ = grip;
        dragFrom_ = e->position();
        // Moves are measured from this location and the press point, not from the previous move,
        // so rounding does not add up.
        dragStart_ = layer_.rubberband.location;
        emit bandPressed(true);
        return;
    }
    emit pressed(toPicture(e->position().toPoint()), e->button());
    QWidget::mousePressEvent(e);
}

void PreviewWidget::mouseMoveEvent(QMouseEvent* e) {
    if (!dragging_.any())
        return QWidget::mouseMoveEvent(e);
    // Dividing by the scale turns view pixels into picture pixels: 10 at scale 0.5 move an edge by
    // 20.
    const double s = scale();
    const float dx = float((e->position().x() - dragFrom_.x()) / s);
    const float dy = float((e->position().y() - dragFrom_.y()) / s);
    FloatRect r = dragStart_;
    if (dragging_.left)
        r.Left += dx;
    if (dragging_.right)
        r.Right += dx;
    if (dragging_.top)
        r.Top += dy;
    if (dragging_.bottom)
        r.Bottom += dy;
    // At least one pixel each way.
    if (r.Right - r.Left < 1)
        dragging_.left ? r.Left = r.Right - 1 : r.Right = r.Left + 1;
    // The dragged edge gives way. With Top 10 and Bottom 50, dragging the top by 45 gives 55,
    // which is set back to 49.
    if (r.Bottom - r.Top < 1)
        dragging_.top ? r.Top = r.Bottom - 1 : r.Bottom = r.Top + 1;
    emit bandMoved(r);
}

void PreviewWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (!dragging_.any())
        return QWidget::mouseReleaseEvent(e);
    dragging_ = Grip();
    emit bandPressed(false);
}

} // namespace bordalys
