#pragma once
// Camera raw files (CR2, NEF, DNG, ARW, RAF and the rest) through LibRaw.

#include "image/decode_limits.h"

#include <QByteArrayView>
#include <QImage>

namespace bordalys {

// Develops a whole raw file held in memory as LibRaw's own tools do with the
// camera's white balance: demosaiced, into 8-bit sRGB, Format_ARGB32, turned
// by the raw's own orientation. The sensor's size and the developed size are
// checked against the budget, and the file must be long enough for the data
// its header announces, before LibRaw allocates any of it; a file whose data
// LibRaw finds corrupt is refused rather than developed grey. Half size
// (each 2 × 2 block of the sensor one pixel, no demosaicing: about four times
// less work) is taken when limits.neededSize fits in it. Throws Error
// (French message).
QImage decodeRaw(QByteArrayView data, const DecodeLimits& limits);

} // namespace bordalys
