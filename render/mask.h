#pragma once
// The mask layer of the "Masque" frame: a picture laid over the framed photo.

#include "image/bitmap32.h"
#include "image/geometry.h"
#include "settings/frame_settings.h"

namespace bordalys {

struct MaskLayer {
    Bitmap32 bitmap;       // the mask picture, two-level alpha
    FloatRect location;    // in image pixels
    bool visible = false;
};

// Places the layer over the result image (rectphoto grown by the frame).
void CreeCadremask(MaskLayer& layer, const TRect& rectphoto, const FrameSettings& s);
// Merges the visible layer into the result image and hides it.
void flatenmask(Bitmap32& result, MaskLayer& layer, const FrameSettings& s);

} // namespace bordalys
