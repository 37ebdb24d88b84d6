#pragma once
// A camera's EXIF block built in the test: IFD0, the EXIF directory with an
// optional maker note of one of several makers' layouts, and a thumbnail
// directory whose offset and length are the test's to choose.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace exif_test {

enum class Maker { None, Canon, Fujifilm, Olympus, Sony };

struct CameraBlock {
    bool bigEndian = false;
    Maker maker = Maker::Canon;
    uint16_t orientation = 1;
    bool maxAperture = true;  // MaxApertureValue
    bool shutterSpeed = true; // ShutterSpeedValue
    bool meteringMode = true; // MeteringMode
    uint16_t flash = 0x10;    // did not fire
    // JPEGInterchangeFormat and its length; the block is padded so that the
    // bytes they name are inside it.
    std::optional<std::pair<uint32_t, uint32_t>> thumbnail = std::pair<uint32_t, uint32_t>(512, 5000);
    // The maker note was moved by a program that did not fix its offsets:
    // its longer values point past the end of the block.
    bool makerNoteMoved = false;
    // A GPS directory with these latitude and longitude rationals
    // (numerator, denominator for degrees, minutes, seconds), "N" and "E".
    using Rationals = std::vector<std::pair<uint32_t, uint32_t>>;
    std::optional<std::pair<Rationals, Rationals>> gps;

    QByteArray build() const;
};

// The make each maker note layout is read for.
QString makeOf(Maker maker);

} // namespace exif_test
