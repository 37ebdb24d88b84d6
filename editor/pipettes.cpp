/*
 * Reads single pixels and small square tiles from a picture. Every read ends in samplePixel(),
 * which clamps the point again, so the tile loops may run past the right and bottom edges. For an
 * empty picture patternTileAt() returns a null image, while colourTileAt() returns an opaque black
 * tile.
 */
#include "editor/pipettes.h"

#include <algorithm>

namespace bordalys {

QPoint clampToPicture(QPoint p, QSize picture) {
    // The inner max keeps the upper bound from falling below 0 on an empty picture, as std::clamp
    // needs ordered bounds.
    return {std::clamp(p.x(), 0, std::max(0, picture.width() - 1)),
            std::clamp(p.y(), 0, std::max(0, picture.height() - 1))};
}

TColor32 samplePixel(const Bitmap32& picture, QPoint p) {
    if (picture.empty())
        return 0;
    const QPoint q = clampToPicture(p, picture.size());
    return picture.pixel(q.x(), q.y());
}

QImage patternTileAt(const Bitmap32& picture, QPoint p, int side) {
    if (side <= 0 || picture.empty())
        return QImage();
    QImage tile(side, side, QImage::Format_RGB32);
    const QPoint from = clampToPicture(p, picture.size());
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<TColor32*>(tile.scanLine(y));
        for (int x = 0; x < side; ++x)
            row[x] = samplePixel(picture, from + QPoint(x, y)) | 0xFF000000u;
    }
    return tile;
}

QImage colourTileAt(const Bitmap32& picture, QPoint p, int side) {
    QImage tile(8, 8, QImage::Format_RGB32);
    const QPoint from = clampToPicture(p, picture.size());
    // With side 16 and a width of 32, columns 0 to 7 read source offsets 0, 0, 1, 1, 2, 2, 3, 3.
    const int pw = std::max(1, picture.width()), ph = std::max(1, picture.height());
    for (int y = 0; y < 8; ++y) {
        auto* row = reinterpret_cast<TColor32*>(tile.scanLine(y));
        for (int x = 0; x < 8; ++x) {
            // Nearest pixel of the square stretched onto pw x ph.
            const QPoint inSquare(int(int64_t(x) * std::max(side, 1) / pw),
                                  int(int64_t(y) * std::max(side, 1) / ph));
            row[x] = samplePixel(picture, from + inSquare) | 0xFF000000u;
        }
    }
    return tile;
}

} // namespace bordalys
