#pragma once
// Turning a photo upright from its EXIF Orientation when it is opened: all
// eight values, the mirrored ones included, so that the photo shown and saved
// (whose tag the save sets to 1) is what every viewer shows for the source.

#include "image/bitmap32.h"

#include <QString>

namespace bordalys {

class ExifReader;

// W x H is the size before the turn.
enum class PhotoTurn {
    None,
    Clockwise90,        // pixel (x, y) goes to (H-1-y, x)
    Half,               // pixel (x, y) goes to (W-1-x, H-1-y)
    CounterClockwise90, // pixel (x, y) goes to (y, W-1-x)
    MirrorLeftRight,    // pixel (x, y) goes to (W-1-x, y)
    MirrorTopBottom,    // pixel (x, y) goes to (x, H-1-y)
    Transpose,          // pixel (x, y) goes to (y, x): mirrored, then a quarter turn counter-clockwise
    Transverse,         // pixel (x, y) goes to (H-1-y, W-1-x): mirrored, then a quarter turn clockwise
};

// The turn that brings a photo upright from its EXIF Orientation value:
// 2 mirrored left to right, 3 upside down, 4 mirrored top to bottom, 5
// transposed, 6 lying on its left side (turned clockwise), 7 transversed, 8
// lying on its right side (turned counter-clockwise). 1 and any other value
// need nothing.
PhotoTurn turnForOrientation(int64_t orientation);

// Turns the photo in place. The turns that swap width and height write one
// new bitmap and drop the old one; the others work in the photo's own pixels
// when they are not shared.
void turnPhoto(Bitmap32& photo, PhotoTurn turn);

// What opening a photo does: turn it from its EXIF only when it has EXIF and
// the user wants photos turned upright. Returns the turn applied.
PhotoTurn orientPhoto(Bitmap32& photo, const ExifReader& exif, bool autoorient);

} // namespace bordalys
