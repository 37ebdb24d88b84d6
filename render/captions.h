#pragma once
// The signature, the two title lines and the assembly with the EXIF block.

#include "image/bitmap32.h"
#include "render/layout.h"
#include "render/text_measure.h"
#include "settings/frame_settings.h"

namespace bordalys {

// The three texts measured in their fonts.
struct CaptionExtents {
    TextExtent titre, titre2, signature;
};

struct CaptionLayout {
    int tw1 = 0, th1 = 0; // title line 1 (width 0: not drawn)
    int tw2 = 0, th2 = 0; // title line 2
    int sw = 0, sh = 0;   // signature
    int xs = 0, ys = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int g = 0; // gap around title line 1 in border line 2: 3 when tw1 != 0
    bool operator==(const CaptionLayout&) const = default;
};

// Measures the three texts with their fonts on the picture they will be drawn into.
CaptionExtents measureCaptions(const QImage& device, const FrameSettings& s);

// Drops the titles that do not fit and places the three texts in the W x H
// composition of `layout`. Geometry only: the extents come from measureCaptions.
CaptionLayout placeCaptions(const FrameLayout& layout, const FrameSettings& s, const CaptionExtents& extents);

// Signature, then title line 1, then title line 2 (a dropped title is not drawn).
void drawCaptions(Bitmap32& image, const CaptionLayout& captions, const FrameSettings& s);

// The result image for saving and showing: the W x H composition of `image`,
// with the notes bitmap beside or under it when infosexifs is checked, and one
// spare white row at the bottom.
Bitmap32 assembleResult(const Bitmap32& image, int W, int H, const FrameSettings& s, const Bitmap32& notes);

} // namespace bordalys
