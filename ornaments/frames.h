#pragma once
// The frame band: flat (tiled fill) or moulded (four shaded, mitred bands),
// each finished by border line 1 along the outer edge of the drawing area.

#include "image/bitmap32.h"
#include "image/geometry.h"
#include "settings/frame_settings.h"

namespace bordalys {

void CreeCadreRemp(Bitmap32& image, int W, int H, const FrameSettings& s, const QImage& motifremp);
void CreeCadre3D(Bitmap32& image, int W, int H, const FrameSettings& s, const QImage& motifremp);
// Shades the square tile into a ridge and stacks `repet` mouldings in it.
void PaintBar(Bitmap32& tile, const TRect& R, const FrameSettings& s);

} // namespace bordalys
