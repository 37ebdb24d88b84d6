/*
 * Wraps raw EXIF, ICC and XMP bytes in JPEG marker segments. segment() does not check the size, so
 * signedSegment() and iccChunks() first keep each payload within kMaxSegmentPayload. Data that
 * does not fit gives an empty array rather than an error, the same result as absent data.
 */
#include "output/container_segments.h"

#include "codecs/jpeg_segments.h"

#include <algorithm>

namespace bordalys {

namespace {

constexpr qsizetype kMaxSegmentPayload = 0xFFFF - 2;

// FF, the marker, the length (which counts itself), the payload.
QByteArray segment(uint8_t marker, QByteArrayView payload) {
    QByteArray s;
    s.reserve(4 + payload.size());
    s.append(char(0xFF)).append(char(marker));
    const quint16 length = quint16(payload.size() + 2);
    s.append(char(length >> 8)).append(char(length & 0xFF));
    s.append(payload);
    return s;
}

QByteArray signedSegment(uint8_t marker, QByteArrayView signature, QByteArrayView data) {
    if (signature.size() + data.size() > kMaxSegmentPayload)
        return {};
    return segment(marker, signature.toByteArray() + data.toByteArray());
}

QByteArray iccChunks(QByteArrayView profile) {
    static constexpr QByteArrayView kIcc("ICC_PROFILE\0", 12);
    constexpr qsizetype chunk = kMaxSegmentPayload - kIcc.size() - 2;
    // Rounds up: 65520 bytes make two chunks, the second holding one byte.
    const qsizetype count = (profile.size() + chunk - 1) / chunk;
    if (count == 0 || count > 255)
        return {};
    QByteArray out;
    for (qsizetype i = 0; i < count; ++i) {
        QByteArray payload = kIcc.toByteArray();
        // Chunk numbers start at 1; number and total take one byte each, hence the limit of 255.
        payload.append(char(i + 1)).append(char(count));
        payload.append(profile.sliced(i * chunk, std::min(chunk, profile.size() - i * chunk)));
        out += segment(jpeg_marker::APP2, payload);
    }
    return out;
}

} // namespace

QByteArray iccProfileSegments(QByteArrayView profile) {
    return iccChunks(profile);
}

SourceMetadata jpegSegmentsOf(const ContainerMetadata& container) {
    SourceMetadata m;
    // Without this check empty EXIF would still give a segment holding only the signature;
    // iccChunks() needs none, as an empty profile has a count of 0.
    if (!container.exif.isEmpty())
        m.exif = signedSegment(jpeg_marker::APP1, QByteArrayView("Exif\0\0", 6), container.exif);
    m.icc = iccChunks(container.icc);
    if (!container.xmp.isEmpty())
        m.xmp = signedSegment(jpeg_marker::APP1, QByteArrayView("http://ns.adobe.com/xap/1.0/\0", 29),
                              container.xmp);
    return m;
}

} // namespace bordalys
