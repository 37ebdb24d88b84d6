/*
 * Keeps its pixels in a QImage that is either null or ARGB32, so that a row can be handled as an
 * array of TColor32. Sizes pass through setSize, and fillRect and draw clip to the bounds before
 * touching a row, because they write through raw pointers.
 */
#include "platform/bitmap32.h"

#include <cstring>

namespace bordalys {

Bitmap32::Bitmap32(int width, int height) { setSize(width, height); }

Bitmap32::Bitmap32(const QImage& image)
    : image_(image.format() == QImage::Format_ARGB32 ? image : image.convertToFormat(QImage::Format_ARGB32)) {}

void Bitmap32::setSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        image_ = QImage();
        return;
    }
    // An unchanged size keeps the old pixels; a new one leaves them uninitialised, so call clear
    // when the background matters.
    if (image_.width() == width && image_.height() == height) return;
    image_ = QImage(width, height, QImage::Format_ARGB32);
    if (image_.isNull()) throw std::bad_alloc();
}

void Bitmap32::clear(TColor32 color) {
    if (!empty()) image_.fill(color);
}

void Bitmap32::fillRect(const QRect& rect, TColor32 color) {
    const QRect r = rect.intersected(boundsRect());
    if (r.isEmpty()) return;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        TColor32* line = scanLine(y);
        std::fill(line + r.left(), line + r.left() + r.width(), color);
    }
}

// Pixels are copied with their alpha, not blended. (dx, dy) is where the corner of `from` lands,
// even if that corner lies outside src.
void Bitmap32::draw(int dx, int dy, const QRect& from, const Bitmap32& src) {
    QRect s = from.intersected(src.boundsRect());
    if (s.isEmpty() || empty()) return;
    // Translate the source rectangle to the destination, clip, and back.
    QRect d(dx + (s.left() - from.left()), dy + (s.top() - from.top()), s.width(), s.height());
    const QRect dc = d.intersected(boundsRect());
    if (dc.isEmpty()) return;
    // With dx = -3 and s.left() = 0, d.left() is -3 and dc.left() is 0, so copying starts at
    // source column 3.
    const int sx = s.left() + (dc.left() - d.left());
    const int sy = s.top() + (dc.top() - d.top());
    for (int row = 0; row < dc.height(); ++row)
        std::memcpy(scanLine(dc.top() + row) + dc.left(), src.scanLine(sy + row) + sx,
                    size_t(dc.width()) * sizeof(TColor32));
}

} // namespace bordalys

namespace bordalys {

QImage plainStretch(const QImage& src, QSize size) {
    if (src.isNull() || size.isEmpty()) return QImage();
    return src.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace bordalys
