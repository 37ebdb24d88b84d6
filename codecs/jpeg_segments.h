#pragma once
// The marker segments of a JPEG file up to its first scan. Every length is
// checked against what remains, so a file whose segments lie yields the
// segments that could be trusted and never a byte read past the end.

#include <QByteArrayView>
#include <cstdint>
#include <vector>

namespace bordalys {

namespace jpeg_marker {
constexpr uint8_t SOI = 0xD8, EOI = 0xD9, SOS = 0xDA, COM = 0xFE;
constexpr uint8_t APP0 = 0xE0, APP1 = 0xE1, APP2 = 0xE2, APP13 = 0xED, APP14 = 0xEE;
} // namespace jpeg_marker

struct JpegSegment {
    uint8_t marker = 0;
    qsizetype offset = 0; // of the segment's FF
    QByteArrayView bytes; // FF, marker, length field and payload, as stored
    QByteArrayView payload() const { return bytes.sliced(4); }
};

struct JpegHeader {
    bool isJpeg = false;               // starts with SOI
    bool complete = false;             // reached SOS with every length consistent
    std::vector<JpegSegment> segments; // in file order, SOS header included when reached
    qsizetype scanOffset = -1;         // where the SOS segment starts, when reached
};

JpegHeader readJpegHeader(QByteArrayView file);

// The first segment with that marker whose payload starts with `signature`
// (e.g. "Exif\0\0" for APP1, "Photoshop 3.0\0" for APP13), or nullptr.
const JpegSegment* findSegment(const JpegHeader& header, uint8_t marker, QByteArrayView signature = {});

} // namespace bordalys
