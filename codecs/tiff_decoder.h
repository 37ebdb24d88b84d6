#pragma once
// TIFF through libtiff's own RGBA reader, for the files Qt's TIFF reader
// refuses (tiles kept in separate planes, tiles whose stored byte counts
// differ from their size). Errors and warnings go to handlers of this one
// file, never to libtiff's process-wide ones, which Qt's reader shares.

#include "image/decode_limits.h"

#include <QByteArrayView>
#include <QImage>

namespace bordalys {

// The first page, as stored (an Orientation tag is not applied: the caller
// turns photos from their EXIF). Throws Error (French message with
// libtiff's reason).
QImage decodeTiffWithLibtiff(QByteArrayView data, const DecodeLimits& limits);

} // namespace bordalys
