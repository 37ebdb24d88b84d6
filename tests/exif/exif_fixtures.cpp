/*
 * Turns a few parameters into exact test bytes. TiffBytes appends integers in the chosen byte
 * order, orientationBlock lays out a small TIFF structure with it, and withExif wraps such a block
 * in an APP1 segment and splices it into a JPEG from encodeJpeg. Offsets are fixed by hand, so
 * layout slips and failed writes throw instead of handing a test a wrong fixture.
 */
#include "exif_fixtures.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>

#include <cstdlib>
#include <stdexcept>

namespace exif_test {

const QRgb kTopLeft = qRgb(220, 30, 30), kTopRight = qRgb(30, 200, 30), kBottomLeft = qRgb(30, 30, 220),
           kBottomRight = qRgb(230, 230, 40);

TiffBytes& TiffBytes::header(uint32_t firstDirectory) {
    bytes_ += be_ ? QByteArray("MM\0*", 4) : QByteArray("II*\0", 4);
    return u32(firstDirectory);
}

TiffBytes& TiffBytes::u16(uint16_t v) {
    const char hi = char(v >> 8), lo = char(v & 0xFF);
    bytes_ += be_ ? hi : lo;
    bytes_ += be_ ? lo : hi;
    return *this;
}

TiffBytes& TiffBytes::u32(uint32_t v) {
    return be_ ? u16(uint16_t(v >> 16)).u16(uint16_t(v)) : u16(uint16_t(v)).u16(uint16_t(v >> 16));
}

TiffBytes& TiffBytes::entry(uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
    return u16(tag).u16(type).u32(count).u32(value);
}

TiffBytes& TiffBytes::shortEntry(uint16_t tag, uint16_t value) {
    // A SHORT sits in the first two bytes of the value field. Big-endian entry() with value 6
    // would write 00 00 00 06, which reads back as 0.
    return u16(tag).u16(type::Short).u32(1).u16(value).u16(0);
}

TiffBytes& TiffBytes::raw(const QByteArray& bytes) {
    bytes_ += bytes;
    return *this;
}

QByteArray orientationBlock(bool bigEndian, uint16_t orientation, uint16_t storedAs) {
    // 8 header, IFD0 at 8: 2 + 3 * 12 + 4 = 42 -> Make at 50, EXIF IFD at 56,
    // its 2 + 12 + 4 = 18 -> rational at 74.
    TiffBytes t(bigEndian);
    t.header(8).u16(3);
    t.entry(0x010F, type::Ascii, 6, 50);
    if (storedAs == type::Short || storedAs == type::SShort)
        t.u16(0x0112).u16(storedAs).u32(1).u16(orientation).u16(0);
    else
        t.entry(0x0112, storedAs, 1, orientation);
    t.entry(0x8769, type::Long, 1, 56);
    t.u32(0).raw(QByteArray("Canon\0", 6));
    t.u16(1).entry(0x829A, type::Rational, 1, 74).u32(0);
    t.u32(1).u32(125);
    // 8 + 42 + 6 + 18 + 8 = 82. Adding or removing a field moves the hand-set offsets 50, 56 and
    // 74 and trips this check.
    if (t.size() != 82)
        throw std::logic_error("orientationBlock layout");
    return t.bytes();
}

QByteArray encodeJpeg(const QImage& picture, int quality) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "JPEG", quality))
        throw std::runtime_error("JPEG encoding failed");
    return out;
}

QByteArray segment(uint8_t marker, const QByteArray& payload) {
    // The length counts its own two bytes but not the marker, so the largest payload is 65533.
    const int length = int(payload.size()) + 2;
    if (length > 0xFFFF)
        throw std::logic_error("segment too long");
    const char head[] = {char(0xFF), char(marker), char(length >> 8), char(length & 0xFF)};
    return QByteArray(head, 4) + payload;
}

QByteArray withExif(const QByteArray& jpeg, const QByteArray& tiff) {
    // Qt writes SOI then APP0 JFIF; the EXIF segment goes after it.
    qsizetype at = 2;
    // APP0's length field is at 4 and counts itself, so a length of 16 puts the insertion at 20.
    if (uint8_t(jpeg[3]) == 0xE0)
        at = 4 + ((uint8_t(jpeg[4]) << 8) | uint8_t(jpeg[5]));
    QByteArray out = jpeg;
    out.insert(at, segment(0xE1, QByteArray("Exif\0\0", 6) + tiff));
    return out;
}

QImage cornerPicture(int width, int height) {
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(qRgb(128, 128, 128));
    QPainter p(&img);
    // Below 64 pixels on a side the squares overlap and the later fill wins.
    const int s = 32;
    p.fillRect(0, 0, s, s, QColor(kTopLeft));
    p.fillRect(width - s, 0, s, s, QColor(kTopRight));
    p.fillRect(0, height - s, s, s, QColor(kBottomLeft));
    p.fillRect(width - s, height - s, s, s, QColor(kBottomRight));
    return img;
}

bool nearColor(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 24 && std::abs(qGreen(a) - qGreen(b)) <= 24 &&
           std::abs(qBlue(a) - qBlue(b)) <= 24;
}

QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A short write fails too. The file is closed on return, so the caller can read the path at
    // once.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write");
    return path;
}

} // namespace exif_test
