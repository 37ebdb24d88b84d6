#pragma once
// After a "Cadre entier" crop: the maximum size at which the whole framed
// picture (photo, frame, shadow, bottom margin) has the chosen ratio.

#include "crop/selection_formats.h"

#include <QSize>

namespace bordalys {

// The new `taillemax` for the cropped photo `photo` and the target ratio x,
// from frame.taillemax downwards one pixel at a time; `taillemaxuser` when no
// size reaches the ratio before the renderer's own floor (100 + 2 x frame). A photo smaller than the frame is
// not enlarged: the size then starts at the photo's long side with its frame and shadow. Each step costs the
// same, whatever the photo's size; an empty photo changes nothing.
int adapttaillemax(double x, QSize photo, const FrameValues& frame, int taillemaxuser);

} // namespace bordalys
