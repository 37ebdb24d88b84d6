#pragma once
// Our own small readers, for the kinds no Debian library reads safely or at
// all. Each decodes a whole file held in memory into ARGB32 and throws Error
// (French message) on anything it cannot trust.

#include "image/decode_limits.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <optional>

namespace bordalys {

// Photoshop PSD/PDD: the merged composite image.
QImage decodePsd(QByteArrayView data, const DecodeLimits& limits);
// Paint Shop Pro: the composite (or first raster layer) image.
QImage decodePsp(QByteArrayView data, const DecodeLimits& limits);
// Autodesk Animator CEL/PIC.
QImage decodeAutodesk(QByteArrayView data, const DecodeLimits& limits);

// The variants of listed kinds that the libraries refuse:
// - an OS/2 2.x bitmap whose info header is shorter than 64 bytes, given back
//   with the 40-byte Windows header that holds the same fields (empty when
//   the bitmap is not one);
std::optional<QByteArray> os2BitmapAsWindows(QByteArrayView data);
// - grey-with-alpha Targa, plain and run-length encoded;
bool isGreyAlphaTarga(QByteArrayView data);
QImage decodeGreyAlphaTarga(QByteArrayView data, const DecodeLimits& limits);
// - SGI, for the run-length encodings GraphicsMagick cannot follow.
QImage decodeSgi(QByteArrayView data, const DecodeLimits& limits);

// The preview an EPS file carries; the PostScript itself is never interpreted.
struct EpsPreview {
    enum Kind { Tiff, Wmf } kind = Tiff;
    QByteArray bytes;
};
// Throws when the file has no TIFF or WMF preview.
EpsPreview extractEpsPreview(QByteArrayView data);

} // namespace bordalys
