#pragma once
// The frame band: flat (tiled fill) or moulded (four shaded, mitred bands),
// each finished by border line 1 along the outer edge of the drawing area.

#include "image/bitmap32.h"
#include "image/geometry.h"
#include "settings/frame_settings.h"

namespace bordalys {

// The frame band's width on each side; the bottom one without the extra
// margin S below it. The same T on all four sides unless a final format
// widened two of them.
struct FrameBand {
    int left = 0, top = 0, right = 0, bottom = 0;
    static FrameBand uniform(int T) { return {T, T, T, T}; }
    bool operator==(const FrameBand&) const = default;
};

void CreeCadreRemp(Bitmap32& image, int W, int H, const FrameSettings& s, const QImage& motifremp);
void CreeCadre3D(Bitmap32& image, int W, int H, const FrameSettings& s, const QImage& motifremp);
// The moulding over a band of its own widths: each side's relief spans its side.
void CreeCadre3D(Bitmap32& image, int W, int H, const FrameSettings& s, const QImage& motifremp,
                 const FrameBand& band);
// Shades the square tile into a ridge and stacks `repet` mouldings in it.
void PaintBar(Bitmap32& tile, const TRect& R, const FrameSettings& s);
// The same for a band T wide (a side a final format widened).
void PaintBar(Bitmap32& tile, const TRect& R, const FrameSettings& s, int T);

} // namespace bordalys
