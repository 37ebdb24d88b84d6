/*
 * Holds the pixel operations of the ARGB32 bitmap, which clip to its bounds before touching a row,
 * and two nearest-pixel stretches. Row writes go through the non-const scanLine, which detaches
 * the image from copies sharing its pixels; reads through the const one leave the sharing intact.
 */
#include "image/bitmap32.h"

#include <cstring>
#include <vector>

namespace bordalys {

Bitmap32::Bitmap32(int width, int height) {
    setSize(width, height);
}

Bitmap32::Bitmap32(const QImage& image)
    : image_(image.format() == QImage::Format_ARGB32 ? image : image.convertToFormat(QImage::Format_ARGB32)) {
}

void Bitmap32::setSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        image_ = QImage();
        return;
    }
    // An unchanged size keeps the buffer and its old pixels, so a caller that needs a known
    // background must clear it.
    if (image_.width() == width && image_.height() == height)
        return;
    image_ = QImage(width, height, QImage::Format_ARGB32);
    if (image_.isNull())
        throw std::bad_alloc();
}

void Bitmap32::clear(TColor32 color) {
    if (!empty())
        image_.fill(color);
}

void Bitmap32::fillRect(const QRect& rect, TColor32 color) {
    const QRect r = rect.intersected(boundsRect());
    if (r.isEmpty())
        return;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        TColor32* line = scanLine(y);
        std::fill(line + r.left(), line + r.left() + r.width(), color);
    }
}

// (dx, dy) is where the corner of `from` lands, even when that corner lies outside src. With
// from.left() = -5 and dx = -8, the source clips to column 0, which falls on -3, so copying starts
// at source column 3 into column 0.
void Bitmap32::draw(int dx, int dy, const QRect& from, const Bitmap32& src) {
    QRect s = from.intersected(src.boundsRect());
    if (s.isEmpty() || empty())
        return;
    // Translate the source rectangle to the destination, clip, and back.
    QRect d(dx + (s.left() - from.left()), dy + (s.top() - from.top()), s.width(), s.height());
    const QRect dc = d.intersected(boundsRect());
    if (dc.isEmpty())
        return;
    const int sx = s.left() + (dc.left() - d.left());
    const int sy = s.top() + (dc.top() - d.top());
    for (int row = 0; row < dc.height(); ++row)
        std::memcpy(scanLine(dc.top() + row) + dc.left(), src.scanLine(sy + row) + sx,
                    size_t(dc.width()) * sizeof(TColor32));
}

} // namespace bordalys

namespace bordalys {

QImage plainStretchTo24(const Bitmap32& src, QSize size) {
    if (src.empty() || size.isEmpty())
        return QImage();
    QImage out(size, QImage::Format_RGB888);
    if (out.isNull())
        throw std::bad_alloc();
    const int w = size.width(), h = size.height();
    // The source column of each output column, worked out once for all rows; 4 columns stretched
    // to 6 give 0, 0, 1, 2, 2, 3. The 64-bit product keeps large widths from overflowing int.
    std::vector<int> column(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x)
        column[size_t(x)] = int((int64_t(x) * src.width()) / w);
    for (int y = 0; y < h; ++y) {
        const TColor32* s = src.scanLine(int((int64_t(y) * src.height()) / h));
        // Fetched again for each row because QImage pads rows to 4 bytes, so 3 x w is not always
        // the stride.
        uchar* d = out.scanLine(y);
        for (int x = 0; x < w; ++x, d += 3) {
            const TColor32 c = s[column[size_t(x)]];
            d[0] = redOf(c);
            d[1] = greenOf(c);
            d[2] = blueOf(c);
        }
    }
    return out;
}

QImage plainStretch(const QImage& src, QSize size) {
    if (src.isNull() || size.isEmpty())
        return QImage();
    return src.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace bordalys
