#pragma once
// Blending a colour over a pixel at an opacity, the one rule every fill with
// partial opacity follows: each channel becomes (C x a + old x (255 - a)) / 255,
// rounded to the nearest integer. The source counts as opaque, so an opaque
// pixel stays opaque.

#include "image/color.h"

namespace bordalys {

inline uint32_t blendChannel(uint32_t c, uint32_t old, uint32_t a) {
    return (c * a + old * (255 - a) + 127) / 255;
}

// a in 0..255; 0 leaves `old`, 255 gives `c` with alpha 255.
inline TColor32 blendColor32(TColor32 c, TColor32 old, uint32_t a) {
    const uint32_t r = blendChannel((c >> 16) & 0xFF, (old >> 16) & 0xFF, a);
    const uint32_t g = blendChannel((c >> 8) & 0xFF, (old >> 8) & 0xFF, a);
    const uint32_t b = blendChannel(c & 0xFF, old & 0xFF, a);
    const uint32_t alpha = blendChannel(255, old >> 24, a);
    return (alpha << 24) | (r << 16) | (g << 8) | b;
}

// Opacity of a blend given in percent.
constexpr uint32_t opacityOfPercent(int percent) {
    return uint32_t(percent * 255 / 100);
}

} // namespace bordalys
