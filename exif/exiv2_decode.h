#pragma once
// The one place that talks to exiv2. It is only ever handed bytes we have
// already bounded, never a path (so it cannot read a file of any size on its
// own), and every exception it can throw stops here: a structure that cannot
// be read whole comes back marked damaged, with what could be gathered.

#include "exif/exif_entry.h"

#include <QByteArrayView>

#include <cstdint>
#include <optional>
#include <vector>

namespace bordalys {

struct DecodedExif {
    std::vector<ExifEntry> entries; // in reading order
    // Only the shapes the save can set back to 1 in place (one SHORT, LONG
    // or SLONG) are taken.
    std::optional<int64_t> orientation;
    std::optional<int64_t> flash; // the Flash tag's number
    // The thumbnail directory's JPEGInterchangeFormat and its length.
    std::optional<int64_t> thumbnailOffset, thumbnailLength;
    bool bigEndian = false; // Motorola order
    // Reading failed part-way: the structure was refused, exiv2 threw, or it
    // reported an error it stepped over.
    bool damaged = false;
};

// A bare EXIF block: the TIFF structure that follows "Exif\0\0" in APP1.
DecodedExif decodeExifBlock(QByteArrayView tiff);

// A whole TIFF-structured file (TIFF, NEF); nullopt when it is not one.
std::optional<DecodedExif> decodeTiffFile(QByteArrayView file, qsizetype maxBytes);

// What a camera raw file lends a JPEG: its EXIF as one APP1 would carry it
// (the TIFF structure alone, "II*\0" or "MM\0*" first), re-encoded from the
// main, EXIF, GPS, interoperability and thumbnail directories and the maker
// note without the raw's own image structure (strips, sub-images, the DNG
// colour tags), at most kMaxContainerExifBytes; and its XMP packet. Each empty
// when exiv2 finds none, cannot read the file, or it does not fit.
struct RawExif {
    QByteArray tiff;
    QByteArray xmp;
};
RawExif jpegExifOfRaw(QByteArrayView file);

// Sets exiv2's process-wide state (log handler, text domain); the first
// decode does it too, the core's start-up does it before any worker runs.
void initExiv2();

// The reader's texts for the Orientation values; other values read as their number.
QString orientationValueText(int64_t value);

} // namespace bordalys
