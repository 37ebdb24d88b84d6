#pragma once
// Border lines 2 and 3, stroked by DessineLisere one piece or ring at a time.

#include "image/bitmap32.h"
#include "image/geometry.h"
#include "ornaments/frames.h"
#include "settings/frame_settings.h"

namespace bordalys {

// Where the first title line interrupts line 2: its x, its width and the gap
// left on each side (0 or 3).
struct TitleGap {
    int x = 0;
    int width = 0;
    int gap = 0;
};

// Strokes the rectangle (X1, Y1)-(X2, Y2), or the straight piece when it has
// no area, `width` on both sides, applied through `clip` (see the .cpp).
void DessineLisere(Bitmap32& image, int X1, int Y1, int X2, int Y2, double width, TColor32 colour,
                   const TRect& clip, const FrameSettings& s);

// Lines 2 and 3 of a W x H composition, in that order. Line 2 keeps to the
// outer edge, line 3 to the photo, inside a band of those widths.
void drawBorderLines(Bitmap32& image, int W, int H, const FrameSettings& s, const TitleGap& title);
void drawBorderLines(Bitmap32& image, int W, int H, const FrameSettings& s, const TitleGap& title,
                     const FrameBand& band);

} // namespace bordalys
