#pragma once
// Carrying a source photo's metadata into the saved JPEG. The output is, in
// order: SOI; the source's EXIF APP1 (patched for the saved picture), or else
// its JFIF APP0, or else a standard JFIF APP0; the source's colour profile
// (every APP2 "ICC_PROFILE" chunk) and XMP (the APP1 packet, less what only
// describes an embedded original or depth map: output/xmp_payloads.h); every APP13, then every COM; then the
// encoder's stream without its SOI and its own leading APP0/APP1/APP13/COM. Copied segments keep their bytes
// exactly as stored, and each group keeps the source's order.

#include <QByteArray>
#include <QByteArrayView>
#include <QSize>
#include <QString>

namespace bordalys {

// The segments a source lends to the saved file, each whole as stored (FF,
// marker, length, payload), empty when absent. Only segments the bounded walk
// could trust are taken: a source whose segments lie gives the ones before.
struct SourceMetadata {
    QByteArray exif;    // first APP1 whose payload starts with "Exif\0\0"
    QByteArray jfif;    // first APP0 whose payload starts with "JFIF\0"
    QByteArray icc;     // every APP2 starting with "ICC_PROFILE\0", one after the other
    QByteArray xmp;     // every APP1 of XMP ("http://ns.adobe.com/xap/1.0/\0") or extended XMP
    QByteArray iptc;    // every APP13 (IPTC, Photoshop resources split over several)
    QByteArray comment; // every COM

    // Lending none of these, the source leaves the encoder's file unchanged.
    bool carriesMetadata() const {
        return !exif.isEmpty() || !icc.isEmpty() || !xmp.isEmpty() || !iptc.isEmpty() || !comment.isEmpty();
    }
};

SourceMetadata readSourceMetadata(QByteArrayView file);
// Reads the file; a file that cannot be read lends nothing. A HEIF, WebP or
// JPEG XL file lends the EXIF, colour profile and XMP of its container, a
// camera raw its EXIF and XMP (exif/raw_metadata.h).
SourceMetadata readSourceMetadataFile(const QString& path);

// FF E0 00 10 "JFIF" 00, version 1.02, dots per inch, 300 x 300, no thumbnail.
QByteArray standardJfifSegment();

class MetadataSplice {
public:
    MetadataSplice() = default; // lends nothing: files pass unchanged
    MetadataSplice(const SourceMetadata& source, QSize saved);

    // The complete file for an encoder's output. Throws Error when `encoded`
    // is not a JPEG stream.
    QByteArray apply(const QByteArray& encoded) const;
    // A lower bound of apply(stream).size() for every stream that starts with
    // `prefix` (0 while the prefix is too short to tell), so that a weight
    // search can drop a quality before its encode is finished.
    qint64 sizeAtLeast(QByteArrayView prefix) const { return sizeAtLeast(prefix, prefix.size()); }
    // The same for every stream of at least `streamAtLeast` bytes whose
    // leading segments are those of `prefix`.
    qint64 sizeAtLeast(QByteArrayView prefix, qint64 streamAtLeast) const;

private:
    QByteArray head_; // SOI and the copied segments; empty when nothing is lent
};

} // namespace bordalys
