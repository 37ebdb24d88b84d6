#pragma once
// Separable Gaussian blur of a 24-bit picture, in place.

#include <QImage>

namespace bordalys {

// picture must be QImage::Format_RGB888; any other format fails with
// "GBlur only works for 24-bit bitmaps" and leaves it unchanged.
void GBlur(QImage& picture, double radius);

} // namespace bordalys
