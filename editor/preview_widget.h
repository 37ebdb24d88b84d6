#pragma once
// The editor's preview ImgView321: the rendered picture shown shrunk to fit
// the view (proportions kept) or at 1:1 in its centre when the view is
// larger, never enlarged; the shrink goes through the resampler chosen for
// the render. Clicks come out in picture coordinates.

#include "image/bitmap32.h"

#include <QPointF>
#include <QWidget>

namespace bordalys {

class PreviewWidget : public QWidget {
    Q_OBJECT
public:
    explicit PreviewWidget(QWidget* parent = nullptr);

    // The picture and the resampler of its display (indexes of the lists).
    void setPicture(const Bitmap32& picture, int resampler, int kernel, int mode);
    const Bitmap32& picture() const { return picture_; }

    // The display scale (at most 1) and where the picture's top-left corner lies.
    double scale() const;
    QPointF offset() const;
    // A point of the view in picture coordinates (undoing the scale and the
    // centring; not clamped).
    QPoint toPicture(QPoint viewPoint) const;
    // The picture as shown, for tests and the mask overlay.
    const QImage& displayed();

signals:
    void pressed(QPoint picturePoint, Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    Bitmap32 picture_;
    int resampler_ = 3, kernel_ = 6, mode_ = 0;
    QImage display_;
    QSize displaySize_;
};

} // namespace bordalys
