#pragma once
// The pixel memory of a decoded photo. A 24-megapixel ARGB32 picture is
// 96 MB; taken in 4 KB pages its first write costs a fault per page, a fifth
// of the whole JPEG decoding time. Large pictures are taken in 2 MB pages
// where the system offers them.

#include "image/decode_limits.h"

#include <QImage>

namespace bordalys {

// An uninitialised Format_ARGB32 image of that size, after checkImageSize;
// throws Error when the memory cannot be had.
QImage allocatePhotoImage(int64_t width, int64_t height, const DecodeLimits& limits);

} // namespace bordalys
