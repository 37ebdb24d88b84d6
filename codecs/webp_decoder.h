#pragma once
// WebP pictures through libwebp (and libwebpdemux for animations and chunks).

#include "codecs/container_metadata.h"
#include "codecs/decode_size.h"
#include "image/decode_limits.h"

#include <QByteArrayView>
#include <QImage>

namespace bordalys {

// Decodes a whole file held in memory into Format_ARGB32, alpha straight;
// an animation gives its first frame, drawn on its canvas. The canvas size is
// checked against the budget before any pixel is decoded. A file cut short
// is refused. Throws Error (French message). A still picture is decoded
// smaller when a request allows it (at least twice the size asked); an
// animation's first frame always at full size.
QImage decodeWebp(QByteArrayView data, const DecodeLimits& limits, const SizeRequest& request = {});

// The "EXIF", "ICCP" and "XMP " chunks of an extended WebP file, as stored.
// Never throws: a file whose chunks cannot be walked lends nothing.
ContainerBlocks readWebpBlocks(QByteArrayView data);

} // namespace bordalys
