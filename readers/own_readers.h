#pragma once
// Our own small readers, for the kinds no Debian library reads safely or at
// all. Each decodes a whole file held in memory into ARGB32 and throws Error
// (French message) on anything it cannot trust.

#include "image/decode_limits.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

namespace bordalys {

// Photoshop PSD/PDD: the merged composite image.
QImage decodePsd(QByteArrayView data, const DecodeLimits& limits);
// Paint Shop Pro: the composite (or first raster layer) image.
QImage decodePsp(QByteArrayView data, const DecodeLimits& limits);
// Autodesk Animator CEL/PIC.
QImage decodeAutodesk(QByteArrayView data, const DecodeLimits& limits);

// The preview an EPS file carries; the PostScript itself is never interpreted.
struct EpsPreview {
    enum Kind { Tiff, Wmf } kind = Tiff;
    QByteArray bytes;
};
// Throws when the file has no TIFF or WMF preview.
EpsPreview extractEpsPreview(QByteArrayView data);

} // namespace bordalys
