#pragma once
// What the crop window keeps of the photo handed to it: the crop picture and
// its selection.

#include "crop/selection_geometry.h"
#include "image/bitmap32.h"

#include <QSize>

namespace bordalys {

struct CropData : CropSelection {
    Bitmap32 imgrecadree; // the crop picture, cropped in place by "Recadrer"

    // A new crop picture; the selection's picture size follows it.
    void setPicture(const Bitmap32& picture);

    // "Recadrer": the picture cut to selrect and the selection set to the
    // whole new picture. False, and nothing changes, for an empty selection
    // or one outside the picture.
    bool recadrer();
};

// A new photo for the crop window: the picture, its ratio, format item 0 and
// the selection over the whole picture.
CropData cropDataFor(const Bitmap32& photo);

// The crop view's size for a W x H photo at `zoom`: the short side scaled
// first and rounded, the long side from it.
QSize cropViewSize(int W, int H, double zoom);

} // namespace bordalys
