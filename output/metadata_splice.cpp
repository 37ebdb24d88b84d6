#include "output/metadata_splice.h"

#include "codecs/jpeg_segments.h"
#include "exif/raw_metadata.h"
#include "output/container_segments.h"
#include "output/exif_patch.h"
#include "output/xmp_payloads.h"
#include "util/error.h"

#include <QFile>

#include <algorithm>
#include <optional>

namespace bordalys {
namespace {

QByteArray copyOf(const JpegSegment* s) {
    return s ? s->bytes.toByteArray() : QByteArray();
}

// Where the encoder's image data starts: after SOI and its own leading APP0,
// APP1, APP13 and COM, each skipped only when it comes next in that order.
// For a stream known only by its first bytes the answer may not be settled
// yet (the next segment could still be one to skip): nullopt then.
std::optional<qsizetype> encoderDataStart(const JpegHeader& h) {
    if (!h.isJpeg)
        return std::nullopt;
    qsizetype start = 2;
    size_t next = 0;
    for (const uint8_t marker :
         {jpeg_marker::APP0, jpeg_marker::APP1, jpeg_marker::APP13, jpeg_marker::COM}) {
        if (next >= h.segments.size())
            return std::nullopt; // complete headers always end with SOS
        if (h.segments[next].marker == marker) {
            const JpegSegment& s = h.segments[next++];
            start = s.offset + s.bytes.size();
        }
    }
    return start;
}
} // namespace

SourceMetadata readSourceMetadata(QByteArrayView file) {
    static constexpr QByteArrayView kIcc("ICC_PROFILE\0", 12);
    static constexpr QByteArrayView kXmp("http://ns.adobe.com/xap/1.0/\0", 29);
    static constexpr QByteArrayView kExtendedXmp("http://ns.adobe.com/xmp/extension/\0", 35);
    const JpegHeader h = readJpegHeader(file);
    SourceMetadata m;
    m.exif = copyOf(findSegment(h, jpeg_marker::APP1, QByteArrayView("Exif\0\0", 6)));
    m.jfif = copyOf(findSegment(h, jpeg_marker::APP0, QByteArrayView("JFIF\0", 5)));
    for (const JpegSegment& s : h.segments) {
        if (s.marker == jpeg_marker::APP2 && s.payload().startsWith(kIcc))
            m.icc += s.bytes;
        else if (s.marker == jpeg_marker::APP1 &&
                 (s.payload().startsWith(kXmp) || s.payload().startsWith(kExtendedXmp)))
            m.xmp += s.bytes;
        else if (s.marker == jpeg_marker::APP13)
            m.iptc += s.bytes;
        else if (s.marker == jpeg_marker::COM)
            m.comment += s.bytes;
    }
    return m;
}

SourceMetadata readSourceMetadataFile(const QString& path) {
    // Today's photos keep their metadata in their container, not in segments.
    if (const std::optional<ContainerMetadata> container = readContainerMetadataFile(path))
        return jpegSegmentsOf(*container);
    if (const std::optional<ContainerMetadata> raw = readRawMetadataFile(path))
        return jpegSegmentsOf(*raw);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Only the segments before the first scan matter: read until the walk
    // reaches it, stops trusting the file, or the file ends. A camera's are a
    // few hundred kilobytes; a file that claims more than 64 MiB of them is
    // taken only as far as that.
    constexpr qint64 maxHead = qint64(64) << 20;
    QByteArray head;
    for (qint64 want = 256 * 1024;; want = std::min(want * 4, maxHead)) {
        const QByteArray more = f.read(want - head.size());
        head += more;
        const JpegHeader h = readJpegHeader(head);
        if (more.isEmpty() || !h.isJpeg || h.complete || f.atEnd() || head.size() >= maxHead)
            return readSourceMetadata(head);
    }
}

QByteArray standardJfifSegment() {
    static const char bytes[] = {'\xFF', '\xE0', 0, 16,   'J',  'F',  'I',  'F', 0,
                                 1,      2,      1, 0x01, 0x2C, 0x01, 0x2C, 0,   0};
    return QByteArray(bytes, sizeof bytes);
}

MetadataSplice::MetadataSplice(const SourceMetadata& source, QSize saved) {
    if (!source.carriesMetadata())
        return;
    head_ = QByteArray("\xFF\xD8", 2);
    if (!source.exif.isEmpty()) {
        QByteArray exif = source.exif;
        patchExifForSave(exif, saved);
        head_ += exif;
    } else {
        head_ += source.jfif.isEmpty() ? standardJfifSegment() : source.jfif;
    }
    head_ += source.icc;
    head_ += xmpSegmentsForCopy(source.xmp);
    head_ += source.iptc;
    head_ += source.comment;
}

QByteArray MetadataSplice::apply(const QByteArray& encoded) const {
    if (head_.isEmpty())
        return encoded;
    const JpegHeader h = readJpegHeader(encoded);
    const std::optional<qsizetype> found = encoderDataStart(h);
    enforce(found && h.complete, "Le flux JPEG produit par l'encodeur est invalide.");
    const qsizetype start = *found;
    QByteArray file;
    file.reserve(head_.size() + encoded.size() - start);
    file += head_;
    file += QByteArrayView(encoded).sliced(start);
    return file;
}

qint64 MetadataSplice::sizeAtLeast(QByteArrayView prefix, qint64 streamAtLeast) const {
    if (head_.isEmpty())
        return streamAtLeast;
    const std::optional<qsizetype> start = encoderDataStart(readJpegHeader(prefix));
    return start ? head_.size() + streamAtLeast - *start : 0;
}

} // namespace bordalys
