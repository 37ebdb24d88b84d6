#pragma once
// JPEG XL pictures through libjxl.

#include "codecs/container_metadata.h"
#include "image/decode_limits.h"

#include <QByteArrayView>
#include <QImage>

namespace bordalys {

// Decodes a whole file held in memory (a bare codestream or the container)
// into Format_ARGB32, 8 bits a channel, alpha straight; an animation gives
// its first frame. libjxl turns the picture by the file's own orientation;
// the size is checked against the budget as soon as the header is read,
// before libjxl or we allocate any pixel. A picture coded in libjxl's own
// colour space comes out in sRGB. A file cut short is refused. Throws Error
// (French message).
QImage decodeJxl(QByteArrayView data, const DecodeLimits& limits);

// The "Exif" and "xml " boxes (uncompressed, or Brotli-compressed in "brob"
// boxes) and the colour profile of the decoded pixels when it is not plain
// sRGB. Never throws: a file libjxl cannot walk lends what came before.
ContainerBlocks readJxlBlocks(QByteArrayView data);

} // namespace bordalys
