#pragma once
// The JPEG encoder: baseline, 4:2:0 chroma subsampling and the accurate
// integer DCT, as libjpeg's own cjpeg; the Huffman tables are fitted to each
// picture, byte for byte what `cjpeg -baseline -optimize` writes: every
// decoder reads it, and it weighs 5 to 20 % less than the same picture coded
// with the standard tables, pixel for pixel the same. The stream starts with
// SOI and a JFIF APP0 and carries no other metadata segment.

#include "image/bitmap32.h"

#include <QByteArray>
#include <QByteArrayView>
#include <functional>
#include <optional>

namespace bordalys {

enum class HuffmanCoding { Optimized, Standard };

// Encodes the top `rows` rows of `image` (all of them when rows is -1) at
// quality 1..100; alpha is dropped. The pixels are read in place, so several
// threads may encode the same bitmap at once. Throws Error on failure.
QByteArray encodeJpeg(const Bitmap32& image, int quality, int rows = -1,
                      HuffmanCoding coding = HuffmanCoding::Optimized);

// The optimised encode, shown every few kilobytes of work how large its
// stream will be at least: `head` is the start of a stream whose leading
// segments are the final one's, `sizeAtLeast` a lower bound of the final
// stream's size (first from the symbols counted so far, then from the bytes
// written). When keepGoing returns false the encode stops and gives nothing:
// a weight search drops a quality as soon as its file is known to be too big.
using SizeWatcher = std::function<bool(QByteArrayView head, qint64 sizeAtLeast)>;
std::optional<QByteArray> encodeJpegWatched(const Bitmap32& image, int quality, int rows,
                                            const SizeWatcher& keepGoing);

} // namespace bordalys
