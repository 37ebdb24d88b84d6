#pragma once
// Shrink on load: a caller that will only shrink a picture tells the decoder
// how small it may decode it. Decoders whose library can decode smaller
// (libjpeg's DCT scaling, libwebp's scaled decode, LibRaw's half size) skip the work and the
// memory of the pixels that would be resampled away; the others ignore it.

#include <QSize>
#include <functional>

namespace bordalys {

// Given the picture's full size as stored, the size it will be shrunk to
// (its largest stretch); an empty size asks for the full size. A decoder
// that decodes smaller keeps at least twice that in each direction, so that
// the resampler still shrinks by two or more. Decoders call it once, after
// the header and before any pixel is made.
using SizeRequest = std::function<QSize(QSize full)>;

// The libjpeg scale M/8 (1..8) for a picture of `full` pixels that will be
// shrunk to `needed`: full size (8) unless `needed` is at most half of
// `full` in both directions; then the smallest M whose decoded size
// (rounded up, as libjpeg rounds it) is at least twice `needed` in both
// directions, so that the resampler still shrinks by two or more.
int jpegScaleEighths(QSize full, QSize needed);

} // namespace bordalys
