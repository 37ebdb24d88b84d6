/*
 * Walks the segments from SOI to the first SOS and returns whatever it has gathered wherever the
 * walk ends; only reaching SOS sets complete. The segments are views into the caller's bytes,
 * which must outlive the header.
 */
#include "codecs/jpeg_segments.h"

namespace bordalys {

JpegHeader readJpegHeader(QByteArrayView file) {
    JpegHeader h;
    const auto* d = reinterpret_cast<const uint8_t*>(file.data());
    const qsizetype n = file.size();
    if (n < 2 || d[0] != 0xFF || d[1] != jpeg_marker::SOI)
        return h;
    h.isJpeg = true;
    qsizetype pos = 2;
    while (pos < n) {
        if (d[pos] != 0xFF)
            return h; // garbage between segments: stop trusting
        qsizetype m = pos + 1;
        while (m < n && d[m] == 0xFF)
            ++m; // fill bytes
        if (m >= n)
            return h;
        const uint8_t marker = d[m];
        const qsizetype start = m - 1; // keep a single FF before the marker
        if (marker == jpeg_marker::EOI || marker == 0x00)
            return h;
        // Restart markers and TEM stand alone, so reading a length after them would take other
        // bytes for one.
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) { // no length field
            pos = m + 1;
            continue;
        }
        if (m + 2 >= n)
            return h;
        const qsizetype length = (qsizetype(d[m + 1]) << 8) | d[m + 2];
        // The length counts its own two bytes, so a kept segment has at least the four bytes that
        // payload() skips. With FF at 2, the marker at 3 and length 16, end is 20: 18 bytes
        // stored, 14 of payload.
        if (length < 2 || length > n - (m + 1))
            return h; // runs past the end
        const qsizetype end = m + 1 + length;
        JpegSegment seg;
        seg.marker = marker;
        seg.offset = start;
        // The segment as stored: FF, marker, length, payload (fill bytes dropped).
        seg.bytes = QByteArrayView(file.data() + m - 1, end - (m - 1));
        h.segments.push_back(seg);
        if (marker == jpeg_marker::SOS) {
            h.scanOffset = start;
            h.complete = true;
            return h;
        }
        pos = end;
    }
    return h;
}

// The default empty signature matches any payload. The pointer goes into header.segments and lasts
// no longer than that vector.
const JpegSegment* findSegment(const JpegHeader& header, uint8_t marker, QByteArrayView signature) {
    for (const JpegSegment& s : header.segments)
        if (s.marker == marker && s.payload().startsWith(signature))
            return &s;
    return nullptr;
}

} // namespace bordalys
