#pragma once
// Turning a photo upright from its EXIF Orientation when it is opened. Only
// the three pure rotations are corrected; mirrored orientations are left as
// they are, and the decision is made on the reader's value text.

#include "image/bitmap32.h"

#include <QString>

namespace bordalys {

class ExifReader;

enum class PhotoTurn {
    None,
    Clockwise90,        // pixel (x, y) goes to (H-1-y, x)
    Half,               // pixel (x, y) goes to (W-1-x, H-1-y)
    CounterClockwise90, // pixel (x, y) goes to (y, W-1-x)
};

// The turn that brings a photo upright, from the Orientation value text:
// "CounterClockwise 90°" (stored lying on its left side) is turned clockwise,
// "Clockwise 90°" counter-clockwise, "Rotated 180°" half a turn.
PhotoTurn turnForOrientation(const QString& valueText);

// Turns the photo in place. The quarter turns write one new bitmap and drop
// the old one; the half turn works in the photo's own pixels when they are
// not shared.
void turnPhoto(Bitmap32& photo, PhotoTurn turn);

// What opening a photo does: turn it from its EXIF only when it has EXIF and
// the user wants photos turned upright. Returns the turn applied.
PhotoTurn orientPhoto(Bitmap32& photo, const ExifReader& exif, bool autoorient);

} // namespace bordalys
