#pragma once
// The JPEG encoder: baseline, standard Huffman tables, 4:2:0 chroma
// subsampling and the accurate integer DCT, which is what libjpeg's own cjpeg
// produces by default, so a saved photo weighs what users expect at a given
// quality. The stream starts with SOI and a JFIF APP0 and carries no other
// metadata segment.

#include "image/bitmap32.h"

#include <QByteArray>
#include <QByteArrayView>
#include <functional>
#include <optional>

namespace bordalys {

// Encodes the top `rows` rows of `image` (all of them when rows is -1) at
// quality 1..100; alpha is dropped. The pixels are read in place, so several
// threads may encode the same bitmap at once. Throws Error on failure.
QByteArray encodeJpeg(const Bitmap32& image, int quality, int rows = -1);

// The same, shown the stream written so far every few kilobytes: when
// `keepGoing` returns false the encode stops and gives nothing. A weight
// search uses it to drop a quality as soon as its file is known to be too big.
using StreamWatcher = std::function<bool(QByteArrayView written)>;
std::optional<QByteArray> encodeJpegWatched(const Bitmap32& image, int quality, int rows,
                                            const StreamWatcher& keepGoing);

} // namespace bordalys
