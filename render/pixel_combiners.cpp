/*
 * Channel-by-channel arithmetic on packed 32-bit pixels: each combiner hands a small formula to
 * one shared loop, which unpacks F and B, applies it and repacks the result over B. Alpha goes
 * through the same formula as the colours.
 */
#include "render/pixel_combiners.h"

#include <algorithm>
#include <cstdlib>

namespace bordalys {
namespace {

template <typename Channel> TColor32 perChannel(TColor32 F, TColor32 B, Channel channel) {
    TColor32 out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int f = int((F >> shift) & 0xFF), b = int((B >> shift) & 0xFF);
        out |= TColor32(std::clamp(channel(f, b), 0, 255)) << shift;
    }
    return out;
}

} // namespace

void PC_Modulate(TColor32 F, TColor32& B, TColor32) {
    B = perChannel(F, B, [](int f, int b) { return (f * b) >> 8; });
}

void PC_Add(TColor32 F, TColor32& B, TColor32) {
    B = perChannel(F, B, [](int f, int b) { return std::min(f + b, 255); });
}

void PC_Sub(TColor32 F, TColor32& B, TColor32) {
    B = perChannel(F, B, [](int f, int b) { return std::max(f - b, 0); });
}

void PC_Max(TColor32 F, TColor32& B, TColor32) {
    B = perChannel(F, B, [](int f, int b) { return std::max(f, b); });
}

void PC_Min(TColor32 F, TColor32& B, TColor32) {
    B = perChannel(F, B, [](int f, int b) { return std::min(f, b); });
}

void PC_Difference(TColor32 F, TColor32& B, TColor32) {
    B = perChannel(F, B, [](int f, int b) { return std::abs(f - b); });
}

void PC_Exclusion(TColor32 F, TColor32& B, TColor32) {
    // Two full channels nearly cancel: 255 with 255 gives 510 - 508 = 2, while 255 with 0 stays
    // 255.
    B = perChannel(F, B, [](int f, int b) { return f + b - ((f * b) >> 7); });
}

void PC_Pattern(TColor32 F, TColor32& B, TColor32 M) {
    // F's own alpha is discarded; with M = 128, an image alpha of 255 becomes (128 * 255) >> 8 =
    // 127.
    const TColor32 alpha = std::min<TColor32>(M, 255);
    PC_Modulate((F & 0x00FFFFFF) | (alpha << 24), B, M);
}

} // namespace bordalys
