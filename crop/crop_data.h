#pragma once
// What the crop window keeps of the photo handed to it.

#include "image/bitmap32.h"

#include <QSize>

namespace bordalys {

struct CropData {
    Bitmap32 imgrecadree; // the crop buffer
    double rapportorig = 0.0; // long side / short side of the photo
    double rapportsel = 0.0;  // ratio the selection keeps
    int fmtsel = 0;           // chosen format, item 0 = the photo's own ratio
};

// A new photo for the crop window: buffer, ratios, format item 0.
CropData cropDataFor(const Bitmap32& photo);

// The crop view's size for a W x H photo at `zoom`: the short side scaled
// first and rounded, the long side from it.
QSize cropViewSize(int W, int H, double zoom);

} // namespace bordalys
