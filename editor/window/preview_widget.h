#pragma once
// The editor's preview ImgView321: the rendered picture shown shrunk to fit
// the view (proportions kept) or at 1:1 in its centre when the view is
// larger, never enlarged; the shrink goes through the resampler chosen for
// the render. Clicks come out in picture coordinates.

#include "colour/colour_profile.h"
#include "image/bitmap32.h"
#include "render/mask.h"

#include <QPointF>
#include <QWidget>

namespace bordalys {

class PreviewWidget : public QWidget {
    Q_OBJECT
public:
    explicit PreviewWidget(QWidget* parent = nullptr);

    // The picture and the resampler of its display (indexes of the lists);
    // shown converted from `space` to the display's profile.
    void setPicture(const Bitmap32& picture, int resampler, int kernel, int mode,
                    const ColourProfile& space = {});
    const Bitmap32& picture() const { return picture_; }

    // The display scale (at most 1) and where the picture's top-left corner lies.
    double scale() const;
    QPointF offset() const;
    // A point of the view in picture coordinates (undoing the scale and the
    // centring; not clamped).
    QPoint toPicture(QPoint viewPoint) const;
    // The picture as shown (the mask layer over it while it is placed by hand).
    const QImage& displayed();

    // The mask layer shown over the picture while it is visible, and its
    // rubber band, dragged and resized by the mouse while it is active.
    void setMaskLayer(const MaskLayer& layer);
    // The band's rectangle in view coordinates.
    QRectF bandInView() const;

signals:
    // A press outside an active rubber band.
    void pressed(QPoint picturePoint, Qt::MouseButton button);
    // The band dragged or resized to a location in picture coordinates.
    void bandMoved(const FloatRect& location);
    void bandPressed(bool down);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    // Which edges a drag moves: all four for a move.
    struct Grip {
        bool left = false, top = false, right = false, bottom = false;
        bool any() const { return left || top || right || bottom; }
    };
    Grip gripAt(QPointF viewPoint) const;
    const Bitmap32& shown() const { return composite_.empty() ? picture_ : composite_; }

    Bitmap32 picture_;
    Bitmap32 composite_; // picture_ with the visible mask layer painted over it
    MaskLayer layer_;
    Grip dragging_;
    QPointF dragFrom_;
    FloatRect dragStart_;
    int resampler_ = 3, kernel_ = 6, mode_ = 0;
    ColourProfile space_;
    QImage display_;
    QSize displaySize_;
};

} // namespace bordalys
