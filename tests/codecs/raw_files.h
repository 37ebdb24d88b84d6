#pragma once
// Camera raw files made for the tests: a DNG written from a known picture as
// a camera writes one (an uncompressed RGGB mosaic of 16-bit samples with
// DNG's colour tags, the orientation and the exposure's EXIF), which LibRaw
// develops and exiv2 and exiftool read.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace bordalys::test {

// The camera tags every test DNG carries.
struct RawCamera {
    static constexpr const char* make = "Canon";
    static constexpr const char* model = "Canon EOS 5D Mark IV";
    static constexpr const char* date = "2024:05:06 07:08:09";
    static constexpr double fNumber = 2.8;
    static constexpr int iso = 800;
};

// 96 x 64, four flat quadrants: red, green, blue (top left, top right,
// bottom left) and grey, as linear camera values.
QImage rawScene();

// The DNG of `scene` (linear sRGB as the camera's space, neutral white
// balance), with that Orientation, and a TIFF colour profile (tag 34675)
// in its first directory when `icc` is not empty.
QByteArray makeDng(const QImage& scene, int orientation, const QByteArray& icc = {});

} // namespace bordalys::test
