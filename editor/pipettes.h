#pragma once
// What the pipettes take from the preview's picture. Points are in picture
// coordinates; one outside the picture takes its nearest edge pixel, and a
// square reaching past the right or bottom edge repeats the edge pixels.

#include "image/bitmap32.h"

#include <QImage>
#include <QPoint>

namespace bordalys {

// The buttons of the exclusive pipette group that take something.
enum class Pipette { None, Cadre, Lis1, Lis2, Lis3, Masque };

QPoint clampToPicture(QPoint p, QSize picture);
TColor32 samplePixel(const Bitmap32& picture, QPoint p);

// "Motif": the side x side square whose top-left corner is p, as a 24-bit tile.
QImage patternTileAt(const Bitmap32& picture, QPoint p, int side);

// "Simple" and "Masque": the side x side square at p stretched onto the whole
// picture's size, of which the 8 x 8 top-left pixels are kept: the colour at
// the clicked point, magnified.
QImage colourTileAt(const Bitmap32& picture, QPoint p, int side);

} // namespace bordalys
