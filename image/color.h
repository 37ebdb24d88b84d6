#pragma once
// Colours as the settings and the controls hold them (TColor, 0x00BBGGRR with
// negative values naming system colours) and as drawing uses them (TColor32,
// 0xAARRGGBB, exactly QImage::Format_ARGB32).

#include <cstdint>

namespace bordalys {

using TColor = int32_t;
using TColor32 = uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clGray = 0x808080;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// System colours are 0xFF000000 + index (as a signed value, negative).
constexpr TColor systemColor(int index) {
    return static_cast<TColor>(0xFF000000u + static_cast<uint32_t>(index));
}
constexpr TColor clWindow = systemColor(5);
constexpr TColor clWindowText = systemColor(8);
constexpr TColor clAppWorkSpace = systemColor(12);
constexpr TColor clBtnFace = systemColor(15);

constexpr bool isSystemColor(TColor c) {
    return c < 0;
}

constexpr uint8_t alphaOf(TColor32 c) {
    return c >> 24;
}
constexpr uint8_t redOf(TColor32 c) {
    return (c >> 16) & 0xFF;
}
constexpr uint8_t greenOf(TColor32 c) {
    return (c >> 8) & 0xFF;
}
constexpr uint8_t blueOf(TColor32 c) {
    return c & 0xFF;
}
constexpr TColor32 color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return (TColor32(a) << 24) | (TColor32(r) << 16) | (TColor32(g) << 8) | b;
}

// The RGB value of a TColor, system colours resolved from the current palette
// (or from the classic Windows scheme when no GUI application exists).
TColor colorToRGB(TColor c);

// TColor to TColor32: system colour resolved, channels reordered, alpha 255.
TColor32 Color32(TColor c);

// TColor32 to TColor (alpha dropped).
TColor WinColor(TColor32 c);

} // namespace bordalys
