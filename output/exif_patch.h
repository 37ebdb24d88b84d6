#pragma once
// Brings a source photo's EXIF segment in line with the saved picture without
// rewriting it: the saved pixels are upright and resized, so "Orientation"
// becomes 1 and the EXIF pixel dimensions become the saved size. Only value
// fields are overwritten, in place, so every other byte (maker notes, whose
// offsets some cameras make absolute, included) stays as it was.

#include <QByteArray>
#include <QSize>

namespace bordalys {

// `app1` is a whole APP1 segment as stored (FF E1, length, "Exif\0\0", TIFF).
// Orientation is patched only in IFD0, the pixel dimensions only in the Exif
// IFD; each only when stored as one SHORT, LONG or SLONG (the value then lies
// in the entry itself), keeping its type: a SHORT cannot take a size above
// 65535 and is then left alone. A directory or entry that does not lie
// wholly inside the segment is not trusted and not touched.
void patchExifForSave(QByteArray& app1, QSize saved);

} // namespace bordalys
