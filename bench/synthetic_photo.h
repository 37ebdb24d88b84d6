#pragma once
// Photo-like content that punishes a careless shrink: smooth ramps, rings of
// rising frequency (they alias into moiré) and per-pixel noise.

#include "image/bitmap32.h"

#include <algorithm>
#include <cstdint>

inline bordalys::Bitmap32 makePhoto(int width, int height) {
    using namespace bordalys;
    Bitmap32 b(width, height);
    for (int y = 0; y < height; ++y) {
        TColor32* row = b.scanLine(y);
        for (int x = 0; x < width; ++x) {
            uint32_t h = uint32_t(x) * 0x9E3779B1u ^ uint32_t(y) * 0x85EBCA77u;
            h ^= h >> 15;
            h *= 0x2C1B3C6Du;
            h ^= h >> 13;
            const int dx = x - width / 2, dy = y - height / 2;
            const int rings = int((int64_t(dx) * dx + int64_t(dy) * dy) >> 11) & 0xFF;
            const int r = std::min(255, x * 255 / width + int(h & 0x1F));
            const int g = (y * 255 / height + rings) / 2;
            const int bl = (rings + int((h >> 8) & 0x3F)) & 0xFF;
            row[x] = color32(uint8_t(r), uint8_t(g), uint8_t(bl));
        }
    }
    return b;
}
