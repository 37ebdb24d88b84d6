#pragma once
// The soft drop shadow: a rectangle of the shadow colour fading over 6 pixels
// with rounded corners.

#include "platform/bitmap32.h"
#include "platform/geometry.h"
#include "settings/frame_settings.h"

namespace bordalys {

void PaintOmbre(Bitmap32& image, const TRect& R, const FrameSettings& s);

} // namespace bordalys
