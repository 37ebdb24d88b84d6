#pragma once
// The colour space a photo's pixels are in, as its file describes it: an ICC
// profile, or none for plain sRGB (what a file without a profile is taken to
// be). HEIF and AVIF may describe it by code points instead (nclx, ISO/IEC
// 23091-2), which the picture loader turns into a profile.

#include <QByteArray>

namespace bordalys {

struct ColourProfile {
    QByteArray icc; // as stored; empty: sRGB

    bool isSrgb() const { return icc.isEmpty(); }
    bool operator==(const ColourProfile&) const = default;
};

// HEIF's "colr" box of type nclx: the code points of the coded colours.
// 2 is "unspecified" for each of the three.
struct NclxColour {
    int primaries = 2;
    int transfer = 2;
    int matrix = 2;
    bool fullRange = false;
    bool operator==(const NclxColour&) const = default;
};

} // namespace bordalys
