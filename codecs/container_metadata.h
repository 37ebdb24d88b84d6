#pragma once
// The metadata of today's photos (HEIF/HEIC, AVIF, WebP, JPEG XL), which keep
// it in their container rather than in JPEG segments: libheif's "Exif" block,
// WebP's "EXIF" chunk, JPEG XL's "Exif" box, and the colour profile and XMP
// beside them. The EXIF reader takes the EXIF from here; saving carries all
// three into the framed JPEG as a JPEG source's would be.

#include "codecs/format_recognition.h"
#include "colour/colour_profile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace bordalys {

// What one container's library hands over, each block whole as stored, empty
// when absent. A block larger than kMaxContainerBlockBytes is not read.
struct ContainerBlocks {
    QByteArray exif;
    QByteArray icc;
    QByteArray xmp;
    // HEIF and AVIF colours described by code points rather than a profile.
    std::optional<NclxColour> nclx;
};
constexpr qsizetype kMaxContainerBlockBytes = qsizetype(16) << 20;

// The largest TIFF structure one APP1 segment carries after "Exif\0\0".
constexpr qsizetype kMaxContainerExifBytes = 0xFFFF - 2 - 6;

struct ContainerMetadata {
    ContainerFormat format = ContainerFormat::None;
    // The TIFF structure alone ("II*\0" or "MM\0*" first), at most
    // kMaxContainerExifBytes; empty when the container has none or one that
    // is no TIFF structure.
    QByteArray exif;
    QByteArray icc;
    QByteArray xmp;
    std::optional<NclxColour> nclx; // HEIF and AVIF without an ICC profile
    // HEIF (irot, imir) and JPEG XL (its orientation field) say how to turn
    // the picture themselves, and their decoders turn it; the EXIF
    // Orientation then describes the stored pixels and must not turn them
    // again. WebP has no such field: its EXIF Orientation is the only one.
    // LibRaw turns a raw by the orientation it reads from the raw itself.
    bool turnedByDecoder() const {
        return format == ContainerFormat::Heif || format == ContainerFormat::Avif ||
               format == ContainerFormat::JpegXl || format == ContainerFormat::Raw;
    }
};

// The metadata of a whole file in memory; nullopt when its content is none of
// the four containers. A damaged container lends what its library could
// read, possibly nothing; this never throws.
std::optional<ContainerMetadata> readContainerMetadata(QByteArrayView file);

// The same for a file on disk, mapped rather than read; nullopt as well when
// it cannot be opened or is larger than the picture loader would read.
std::optional<ContainerMetadata> readContainerMetadataFile(const QString& path);

// The TIFF structure inside an EXIF block as the container stores it: HEIF
// and JPEG XL put a 4-byte offset to the TIFF header first; some writers put
// "Exif\0\0" before it, as in a JPEG. Empty when no TIFF header is found or
// the structure is too large for a JPEG.
QByteArray tiffStructureOf(ContainerFormat format, QByteArrayView block);

} // namespace bordalys
