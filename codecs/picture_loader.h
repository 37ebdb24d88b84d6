#pragma once
// The picture loader: reads any registered kind into a 32-bit ARGB bitmap,
// choosing the decoder by the file's extension, through the registry.

#include "codecs/decode_size.h"
#include "colour/colour_profile.h"
#include "image/bitmap32.h"
#include "image/decode_limits.h"
#include "readers/own_readers.h"

#include <QByteArrayView>
#include <QImage>
#include <QString>

namespace bordalys {

// A larger file is refused before it is read.
constexpr qint64 kMaxPictureFileBytes = qint64(2) << 30;

// Sets the decoders up for the budget of pictureLimits(): Qt's allocation
// limit (the heavy decoders, such as GraphicsMagick, start when a picture
// first needs them). Meant for program start; loadPicture calls it too, so
// each call after the first costs next to nothing.
void initDecoders();

// Throws Error with a French message naming the file when the extension is
// not registered, the file is missing, unreadable, too large or damaged, or
// its kind has no decoder on this system.
Bitmap32 loadPicture(const QString& path);

// A photo with the colour space of its pixels (codecs/embedded_profile.h),
// both from one reading of the file. Throws as loadPicture. With a request
// (a photo that will only be shrunk), its pixels are smaller where the
// decoder can and the request allows it (JPEG, WebP, camera raw); fullSize is the
// picture's size as stored either way.
struct DecodedPhoto {
    Bitmap32 picture;
    ColourProfile profile;
    QSize fullSize;
};
DecodedPhoto loadPhoto(const QString& path, const SizeRequest& request = {});

// The pattern picture's loader: the reader that recognises the file's content
// wins whatever the extension; only a file none recognises (JPEG, bitmap,
// icon, metafile) is read by its extension.
Bitmap32 loadPictureByContent(const QString& path);

// A picture for a preview, of the kinds Qt's own readers lack (HEIF, AVIF,
// JPEG XL): a HEIF file's embedded thumbnail when it has one, else the
// picture when it is small enough to decode at a glance (HEVC decodes at
// about 10 megapixels a second, AV1 and JPEG XL several times faster). A
// null image for any other kind, a larger picture, or a file that cannot be
// read. Never throws.
QImage loadPreviewPicture(const QString& path);

// The decoding step of loadPicture for a file already in memory, by its bare
// extension ("jpg", "TGA"). Throws Error with the reason alone. fileName is
// only needed for a Dr Halo CUT, whose palette lies beside it.
// With a request, the decoders that can decode smaller do (see LoadedPhoto).
QImage decodePicture(QByteArrayView data, const QString& extension, const DecodeLimits& limits,
                     const QString& fileName = {}, const SizeRequest& request = {});

// The preview an EPS file carries, through the TIFF or WMF decoder.
QImage decodeEpsPreview(const EpsPreview& preview, const DecodeLimits& limits);

} // namespace bordalys
