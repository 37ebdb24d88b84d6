#pragma once
// Small EXIF fixtures built in the test: TIFF structures written byte by byte
// in either order, spliced into JPEGs that Qt encodes.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>

namespace exif_test {

namespace type {
constexpr uint16_t Byte = 1, Ascii = 2, Short = 3, Long = 4, Rational = 5, Undefined = 7, SShort = 8,
                   SLong = 9;
}

// A TIFF structure written front to back; offsets are the caller's to compute.
class TiffBytes {
public:
    explicit TiffBytes(bool bigEndian) : be_(bigEndian) {}
    TiffBytes& header(uint32_t firstDirectory);
    TiffBytes& u16(uint16_t v);
    TiffBytes& u32(uint32_t v);
    // One 12-byte directory entry; `value` is the offset, or the value itself
    // when it fits (a SHORT is stored in the first two bytes).
    TiffBytes& entry(uint16_t tag, uint16_t type, uint32_t count, uint32_t value);
    TiffBytes& shortEntry(uint16_t tag, uint16_t value);
    TiffBytes& raw(const QByteArray& bytes);
    uint32_t size() const { return uint32_t(bytes_.size()); }
    const QByteArray& bytes() const { return bytes_; }

private:
    bool be_;
    QByteArray bytes_;
};

// IFD0 with Make "Canon", Orientation (one value of the given type) and a
// pointer to an EXIF directory holding ExposureTime 1/125.
QByteArray orientationBlock(bool bigEndian, uint16_t orientation, uint16_t storedAs = type::Short);

// The picture as a baseline JPEG (no metadata of its own besides JFIF).
QByteArray encodeJpeg(const QImage& picture, int quality = 90);
// The JPEG with an APP1 EXIF segment holding `tiff`, placed after its APP0.
QByteArray withExif(const QByteArray& jpeg, const QByteArray& tiff);
// A JPEG segment with that marker and payload.
QByteArray segment(uint8_t marker, const QByteArray& payload);

// Grey, with a 32-pixel square of a distinct colour in each corner.
QImage cornerPicture(int width, int height);
extern const QRgb kTopLeft, kTopRight, kBottomLeft, kBottomRight;
// Channel by channel within what JPEG coding moves a flat colour.
bool nearColor(QRgb a, QRgb b);

// Writes bytes to a file; returns its path.
QString writeFile(const QString& path, const QByteArray& bytes);

} // namespace exif_test
