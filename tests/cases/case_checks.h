#pragma once
// The properties a golden case's expected.ini asks of the framed photo, one
// section a check. Rectangles are left, top, right, bottom in pixels of the
// result image, right and bottom exclusive; colours RRGGBB.
//
//   check=size    width, height of the result
//   check=fill    every pixel of rect has colour
//   check=darker  every pixel of rect has each channel below the one of colour
//   check=ink     the pixels near colour inside area: their box's centre
//                 (centrex, centrey) or edges (left, right, top, bottom),
//                 within tolerance (3 when not given)
//   check=hole    along row, from..to: colour everywhere but one run, which
//                 frames the ink of section `around` with `margin` on each side
//
// Texts are found by their ink, so a font version or antialiasing change
// cannot break a case while a text in the wrong place does.

#include "image/bitmap32.h"

#include <QSettings>

namespace bordalys::test {

// Records a gtest failure for every check of `expected` the image fails.
void checkProperties(const Bitmap32& image, QSettings& expected);

} // namespace bordalys::test
