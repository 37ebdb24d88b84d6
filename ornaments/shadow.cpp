#include "ornaments/shadow.h"

#include "image/blend.h"

#include <algorithm>
#include <array>

namespace bordalys {
namespace {

constexpr int kFade = 6; // the edges fade over 6 pixels whatever the shadow's size

using Corner = std::array<std::array<TColor32, kFade>, kFade>; // [row][column]

bool inImage(const Bitmap32& image, int x, int y) {
    return x >= 0 && y >= 0 && x < image.width() && y < image.height();
}

void fill(Bitmap32& image, const TRect& r, TColor32 c) {
    if (!r.isEmpty())
        image.fillRect(r.toQRect(), c);
}

TRect shrunk(const TRect& r, int by) {
    return {r.Left + by, r.Top + by, r.Right - by, r.Bottom - by};
}

bool contains(const TRect& r, int x, int y) {
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

// The pixels of `outer` not in `inner` (inner lies within outer, or is empty).
void fillRing(Bitmap32& image, const TRect& outer, const TRect& inner, TColor32 c) {
    if (inner.isEmpty()) {
        fill(image, outer, c);
        return;
    }
    fill(image, {outer.Left, outer.Top, outer.Right, inner.Top}, c);
    fill(image, {outer.Left, inner.Bottom, outer.Right, outer.Bottom}, c);
    fill(image, {outer.Left, inner.Top, inner.Left, inner.Bottom}, c);
    fill(image, {inner.Right, inner.Top, outer.Right, inner.Bottom}, c);
}

// The colour the pixel at (x, y) would have after the base fill and the
// fading fills 0..upTo, for a pixel the image does not hold.
TColor32 composedColour(const TRect& R, int x, int y, int upTo, TColor32 Cb, TColor32 Cs) {
    TColor32 c = Cb;
    for (int j = 0; j <= upTo; ++j)
        if (contains(shrunk(R, j), x, y))
            c = blendColor32(Cs, c, opacityOfPercent(20 + 10 * j));
    return c;
}

// The bottom-left corner: above the diagonal the rings of the left edge run
// down and fade out, on and below it those of the bottom edge run left.
Corner cornerDesign(const std::array<TColor32, kFade>& ring, TColor32 Cb) {
    Corner q;
    for (auto& row : q)
        row.fill(Cb);
    for (int a = 0; a < kFade; ++a)
        for (int j = 0; j < kFade - a; ++j)
            q[j][a] = blendColor32(ring[a], q[j][a], opacityOfPercent(100 - 10 * j));
    for (int c = 5; c >= 1; --c)
        for (int j = 0; j < kFade - c; ++j) {
            TColor32& px = q[kFade - c][5 - j];
            px = blendColor32(ring[c - 1], px, opacityOfPercent(100 - 9 * j));
        }
    return q;
}

// Places q turned clockwise by quarter turns with its top-left at (left, top).
void placeCorner(Bitmap32& image, const Corner& q, int quarterTurns, int left, int top) {
    constexpr int n = kFade;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            if (!inImage(image, left + x, top + y))
                continue;
            TColor32 c;
            switch (quarterTurns) {
            case 1:
                c = q[n - 1 - x][y];
                break;
            case 2:
                c = q[n - 1 - y][n - 1 - x];
                break;
            case 3:
                c = q[x][n - 1 - y];
                break;
            default:
                c = q[y][x];
                break;
            }
            image.setPixel(left + x, top + y, c);
        }
}

} // namespace

void PaintOmbre(Bitmap32& image, const TRect& R, const FrameSettings& s) {
    if (image.empty())
        return;
    const TColor32 Cs = Color32(s.ombrecolor);
    // On its own colour the shadow would vanish, and outside the frame it
    // always lies on white.
    const TColor32 Cb = (s.couleurcadre32 == Cs || s.ombreexterne) ? 0xFFFFFFFFu : s.couleurcadre32;

    // Every pixel of R starts from the base and the fills reach it by its
    // distance from the edge alone, so each distance has one colour: the
    // rings are filled with it instead of blending every pixel seven times.
    std::array<TColor32, kFade + 1> byDistance{};
    TColor32 c = Cb;
    for (int i = 0; i < kFade; ++i)
        byDistance[size_t(i)] = c = blendColor32(Cs, c, opacityOfPercent(20 + 10 * i));
    byDistance[kFade] = blendColor32(Cs, c, opacityOfPercent(70));
    if (R.isEmpty())
        return;
    for (int d = 0; d < kFade; ++d)
        fillRing(image, shrunk(R, d), shrunk(R, d + 1), byDistance[size_t(d)]);
    fill(image, shrunk(R, kFade), byDistance[kFade]);

    std::array<TColor32, kFade> ring{};
    for (int i = 0; i < kFade; ++i) {
        const int x = R.Left + i, y = R.Top + i;
        ring[size_t(i)] = inImage(image, x, y) ? image.pixel(x, y) : composedColour(R, x, y, i, Cb, Cs);
    }

    const Corner q = cornerDesign(ring, Cb);
    placeCorner(image, q, 0, R.Left, R.Bottom - kFade);
    placeCorner(image, q, 1, R.Left, R.Top);
    placeCorner(image, q, 2, R.Right - kFade, R.Top);
    placeCorner(image, q, 3, R.Right - kFade, R.Bottom - kFade);
}

} // namespace bordalys
