#pragma once
// The EXIF thumbnail of the saved copy: a camera's APP1 carries, in its
// second directory (IFD1), a small JPEG of the photo as shot, which file
// managers and cameras show in place of the picture. Copied as it was, it
// would show the photo without its frame and before its crop.

#include "image/bitmap32.h"

#include <QByteArray>

namespace bordalys {

// `app1` is a whole APP1 segment as stored (FF E1, length, "Exif\0\0", TIFF).
// When IFD1 names a JPEG thumbnail, it is replaced by a JPEG of the top
// `rows` rows of `picture`, fitted into the old thumbnail's size (its longer
// side along the picture's longer side: 160 × 120 for most cameras), at the
// old one's offset; IFD1's length and, where it has them, its pixel sizes
// are patched. Every other byte stays where it was: the segment only grows
// or shrinks when the thumbnail was its last part; otherwise the new one
// must fit the old one's room. A thumbnail that cannot be rewritten so (its
// offset or length pointing outside the segment, no room, not a JPEG) is
// dropped by ending the directory chain at IFD0, rather than left stale.
void rewriteExifThumbnail(QByteArray& app1, const Bitmap32& picture, int rows);

} // namespace bordalys
