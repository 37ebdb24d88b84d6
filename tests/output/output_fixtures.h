#pragma once
// Small sources made in the tests: pictures with detail (so that every
// quality step changes the weight), EXIF blocks laid out entry by entry in
// either byte order, and JPEG files assembled segment by segment.

#include "image/bitmap32.h"
#include "output/jpeg_encoder.h"

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <random>
#include <vector>

namespace bordalys::test {

// Gradients, a few flat blocks and noise: compresses like a photo.
inline Bitmap32 detailedPicture(int w, int h, uint32_t seed = 1) {
    Bitmap32 b(w, h);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t n = rng();
            const bool flat = ((x / 64) + (y / 48)) % 5 == 0;
            const int r = flat ? 200 : (x * 255 / w + int(n & 31)) & 255;
            const int g = flat ? 40 : (y * 255 / h + int(n >> 8 & 63)) & 255;
            const int bl = flat ? 90 : ((x + y) * 2 + int(n >> 16 & 15)) & 255;
            b.setPixel(x, y, 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(bl));
        }
    return b;
}

// The framed result as the renderer leaves it: the picture and one white row.
inline Bitmap32 withSpareRow(const Bitmap32& picture) {
    Bitmap32 r(picture.width(), picture.height() + 1);
    r.clear(0xFFFFFFFF);
    r.draw(0, 0, picture);
    return r;
}

inline QByteArray segment(uint8_t marker, const QByteArray& payload) {
    QByteArray s;
    s += char(0xFF);
    s += char(marker);
    const int length = int(payload.size()) + 2;
    s += char(length >> 8);
    s += char(length & 0xFF);
    return s + payload;
}

inline QByteArray bytes(const char* s, int n) {
    return QByteArray(s, n);
}

struct TiffEntry {
    uint16_t tag, type;
    uint32_t count;
    uint32_t value; // inline value; a SHORT sits in the field's first two bytes
};

constexpr uint16_t kShort = 3, kLong = 4;

// "Exif\0\0" and a TIFF block: IFD0 at offset 8, then the Exif IFD (its
// pointer added to IFD0 when there are Exif entries), then `tail` bytes that
// stand for maker notes and the thumbnail.
class ExifBuilder {
public:
    explicit ExifBuilder(bool motorola) : mm_(motorola) {}
    std::vector<TiffEntry> ifd0, exif;
    QByteArray tail = QByteArray("maker note \x01\x02\x03 kept as is", 25);

    QByteArray tiff() const {
        QByteArray t = mm_ ? QByteArray("MM\0\x2A", 4) : QByteArray("II\x2A\0", 4);
        put32(t, 8);
        std::vector<TiffEntry> first = ifd0;
        const uint32_t ifd0Size = uint32_t(2 + 12 * (first.size() + (exif.empty() ? 0 : 1)) + 4);
        if (!exif.empty())
            first.push_back({0x8769, kLong, 1, 8 + ifd0Size});
        writeIfd(t, first);
        if (!exif.empty())
            writeIfd(t, exif);
        return t + tail;
    }
    QByteArray app1() const { return segment(0xE1, QByteArray("Exif\0\0", 6) + tiff()); }

private:
    void put16(QByteArray& t, uint16_t v) const {
        t += char(mm_ ? v >> 8 : v & 0xFF);
        t += char(mm_ ? v & 0xFF : v >> 8);
    }
    void put32(QByteArray& t, uint32_t v) const {
        put16(t, uint16_t(mm_ ? v >> 16 : v & 0xFFFF));
        put16(t, uint16_t(mm_ ? v & 0xFFFF : v >> 16));
    }
    void writeIfd(QByteArray& t, const std::vector<TiffEntry>& entries) const {
        put16(t, uint16_t(entries.size()));
        for (const TiffEntry& e : entries) {
            put16(t, e.tag);
            put16(t, e.type);
            put32(t, e.count);
            if (e.type == kShort || e.type == 8) { // SHORT, SSHORT
                put16(t, uint16_t(e.value));
                put16(t, 0);
            } else {
                put32(t, e.value);
            }
        }
        put32(t, 0);
    }
    bool mm_;
};

// A real JPEG with the given segments in place of the encoder's APP0.
inline QByteArray jpegWithSegments(const QByteArray& segments, const Bitmap32& picture) {
    const QByteArray plain = encodeJpeg(picture, 90);
    // The encoder writes SOI then an 18-byte JFIF APP0.
    return plain.left(2) + segments + plain.mid(2 + 18);
}

inline bool decodes(const QByteArray& file, QSize expected) {
    const QImage img = QImage::fromData(file, "JPEG");
    return !img.isNull() && img.size() == expected;
}

} // namespace bordalys::test
