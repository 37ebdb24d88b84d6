#pragma once
// The JPEG encoder: baseline, standard Huffman tables, 4:2:0 chroma
// subsampling and the accurate integer DCT, which is what libjpeg's own tools
// and most cameras' editors produce by default, so a saved photo weighs what
// users expect at a given quality.

#include "platform/bitmap32.h"

#include <QByteArray>

namespace bordalys {

// Encodes the top `rows` rows of `image` (all of them when rows is -1) at
// quality 1..100; alpha is dropped. The pixels are read in place, so several
// threads may encode the same bitmap at once. Throws Error on failure.
QByteArray encodeJpeg(const Bitmap32& image, int quality, int rows = -1);

} // namespace bordalys
