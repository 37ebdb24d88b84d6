/*
 * Finds the smallest sufficient libjpeg scale by trying M upwards.
 */
#include "codecs/decode_size.h"

#include <cstdint>

namespace bordalys {

int jpegScaleEighths(QSize full, QSize needed) {
    if (needed.isEmpty() || full.isEmpty())
        return 8;
    const int64_t w = full.width(), h = full.height();
    const int64_t nw = needed.width(), nh = needed.height();
    if (2 * nw > w || 2 * nh > h)
        return 8;
    // 4000 x 3000 for 500 x 300: M=1 gives width 500, under 1000; M=2 gives 1000 x 750.
    for (int m = 1; m < 8; ++m)
        if ((w * m + 7) / 8 >= 2 * nw && (h * m + 7) / 8 >= 2 * nh)
            return m;
    return 8;
}

} // namespace bordalys
