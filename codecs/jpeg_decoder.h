#pragma once
// JPEG photos through libjpeg-turbo, at full resolution or at M/8 of it,
// straight into the rows of an ARGB32 image.

#include "codecs/decode_size.h"
#include "image/decode_limits.h"

#include <QByteArrayView>
#include <QImage>

namespace bordalys {

// A progressive file may hold many scans, each a pass over the whole picture;
// a hostile one holds thousands to burn time. Real files hold about ten.
constexpr int kMaxJpegScans = 1000;

// Decodes a whole JPEG file held in memory into Format_ARGB32. Throws Error
// (French message with libjpeg's reason) when the data is not a JPEG, is
// damaged, or declares a size over the budget (checked before any pixel is
// allocated), or whose data could not hold the blocks of that size (checked
// there too). A baseline file cut short in its image data decodes with its
// missing rows grey, as libjpeg gives them and other viewers show them, when
// at least half of its rows came before the cut; it is refused as truncated
// otherwise. A
// progressive file with corrupt data is refused: libjpeg would go on
// decoding garbage scan after scan, which is how such files burn time.
//
// A large file of one scan decodes in bands on up to `threads` cores (0: as
// many as it is worth, at most 4): each band's decompressor skips the rows
// above it, which costs their entropy decoding only (about half of a row's
// decoding), then decodes its own. The pixels are those of one decompressor.
//
// With a request, the picture is decoded at the scale jpegScaleEighths gives
// for the size asked: the DCT-domain scaling skips most of the inverse DCT,
// the upsampling and the memory of the full picture.
QImage decodeJpeg(QByteArrayView data, const DecodeLimits& limits, int threads = 0,
                  const SizeRequest& request = {});

// The rows a JPEG cut short in its data gave before the cut, as decodeJpeg
// marks its picture (QImage text, which copies of the picture keep); -1 for
// a picture that is whole.
int jpegRowsBeforeCut(const QImage& image);

} // namespace bordalys
