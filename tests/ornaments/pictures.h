#pragma once
// Pictures the ornament tests draw on.

#include "image/bitmap32.h"

#include <QImage>
#include <cstdint>

namespace bordalys::test_pictures {

// Opaque pixels of a fixed pseudo-random sequence: any change shows.
inline Bitmap32 noise(int w, int h, uint32_t seed = 1) {
    Bitmap32 b(w, h);
    uint32_t v = seed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            v = v * 1664525u + 1013904223u;
            b.setPixel(x, y, 0xFF000000u | (v >> 8));
        }
    return b;
}

inline QImage noise888(int w, int h, uint32_t seed = 1) {
    return noise(w, h, seed).image().convertToFormat(QImage::Format_RGB888);
}

inline Bitmap32 filled(int w, int h, uint32_t colour) {
    Bitmap32 b(w, h);
    b.clear(colour);
    return b;
}

} // namespace bordalys::test_pictures
