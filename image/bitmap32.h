#pragma once
// The 32-bit ARGB bitmap everything draws into. It is a QImage held in
// Format_ARGB32 (each pixel exactly a TColor32), so copies share their pixels
// until one of them is written.

#include "image/color.h"

#include <QImage>
#include <QRect>

namespace bordalys {

class Bitmap32 {
public:
    Bitmap32() = default;
    Bitmap32(int width, int height);
    // Any QImage; converted to ARGB32 when it is in another format.
    explicit Bitmap32(const QImage& image);

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    QSize size() const { return image_.size(); }
    QRect boundsRect() const { return image_.rect(); }
    bool empty() const { return image_.isNull() || width() == 0 || height() == 0; }

    // New size; the contents are undefined afterwards, as after any resize.
    void setSize(int width, int height);
    void clear(TColor32 color);
    // Fills without blending, clipped to the bitmap.
    void fillRect(const QRect& rect, TColor32 color);

    TColor32* scanLine(int y) { return reinterpret_cast<TColor32*>(image_.scanLine(y)); }
    const TColor32* scanLine(int y) const {
        return reinterpret_cast<const TColor32*>(image_.constScanLine(y));
    }
    TColor32 pixel(int x, int y) const { return scanLine(y)[x]; }
    void setPixel(int x, int y, TColor32 c) { scanLine(y)[x] = c; }

    // Opaque block transfer of src's rectangle `from` to (dx, dy), no scaling,
    // clipped to both bitmaps.
    void draw(int dx, int dy, const QRect& from, const Bitmap32& src);
    void draw(int dx, int dy, const Bitmap32& src) { draw(dx, dy, src.boundsRect(), src); }

    QImage& image() { return image_; }
    const QImage& image() const { return image_; }

    bool operator==(const Bitmap32& other) const { return image_ == other.image_; }

private:
    QImage image_;
};

} // namespace bordalys

namespace bordalys {

// The plain, unfiltered stretch of a whole picture to a size (what a device
// context's stretch gives): used where no resampler is chosen.
QImage plainStretch(const QImage& src, QSize size);

// The same nearest-pixel stretch of a 32-bit bitmap written straight into a
// 24-bit picture (QImage::Format_RGB888), with no full-size intermediate.
QImage plainStretchTo24(const Bitmap32& src, QSize size);

} // namespace bordalys
