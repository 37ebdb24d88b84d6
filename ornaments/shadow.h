#pragma once
// The soft drop shadow: a rectangle of the shadow colour fading over 6 pixels
// with rounded corners.

#include "image/bitmap32.h"
#include "image/geometry.h"
#include "settings/frame_settings.h"

namespace bordalys {

void PaintOmbre(Bitmap32& image, const TRect& R, const FrameSettings& s);

} // namespace bordalys
