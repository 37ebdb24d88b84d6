#pragma once
// A header that lies costs nothing: before a decoder allocates the picture a
// header declares, the file must be able to hold the pixel data of that
// picture. For uncompressed data that is its exact size; for run-length and
// other coded data, the least that the coding can take for so many pixels
// (its best case: one short run per row, a block coded in two bits). A file
// shorter than that is refused as truncated, in a few microseconds, whatever
// budget the picture would otherwise fit.

#include "image/decode_limits.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace bordalys {

// The check for the kinds whose header we read here, by the registry's codec
// name ("bmp", "ppm", "tiff", "TGA", "PCX", "SGI", "psd", "png"); any other codec,
// and a header that is not of its kind, pass (the decoder refuses those), as
// does a size over the budget (whose own message the decoder gives).
// Throws Error with the French "truncated" message.
void checkDeclaredData(QByteArrayView data, const QString& codec, const DecodeLimits& limits);

// A JPEG's: `blocks` 8 x 8 blocks of its largest component must be coded in
// the `held` bytes from its first scan to the end of the file, at the least
// two bits a block (its DC and end-of-block codes) in a sequential file and
// one in a progressive file (whose first scan codes the DC alone). Huffman
// coding only: arithmetic coding takes less than a bit for a flat block.
void checkJpegDeclaredData(int64_t width, int64_t height, int64_t blocks, bool progressive, int64_t held,
                           const DecodeLimits& limits);

// The message, for the decoders that find a file cut short themselves.
QString truncatedMessage(int64_t width, int64_t height, uint64_t needed, int64_t held);

} // namespace bordalys
