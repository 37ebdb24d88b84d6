#pragma once
// PNG, BMP/DIB, ICO, PBM/PGM/PPM and TIFF through Qt's image readers.

#include "image/decode_limits.h"

#include <QByteArrayView>
#include <QImage>

namespace bordalys {

// Decodes a whole file held in memory with the Qt reader of that format
// ("png", "bmp", "ico", "ppm", "tiff"), never letting Qt guess another one
// from the content. The declared size is checked against the budget before
// any pixel is read. For an icon, the largest picture it holds is taken.
// Throws Error (French message with Qt's reason).
QImage decodeWithQt(QByteArrayView data, const char* format, const DecodeLimits& limits);

// Qt refuses by default any picture over 128 MB (32 megapixels in ARGB32);
// this raises its global limit to what the budget allows. Safe to repeat.
void raiseQtAllocationLimit(const DecodeLimits& limits);

} // namespace bordalys
