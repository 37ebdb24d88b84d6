#pragma once
// Converting pixels between colour spaces through LittleCMS (lcms2), the one
// place that library is used (lcms_adapter.cpp). A space is an ICC profile;
// an empty one is sRGB. Photos are 8-bit ARGB32: the colours are converted,
// alpha is kept.

#include "image/color.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <memory>

namespace bordalys {

struct NclxColour;

class ColourTransform {
public:
    virtual ~ColourTransform() = default;
    // Converts an ARGB32 or RGB32 image in place, rows split across cores.
    virtual void apply(QImage& image) const = 0;
    // A converted copy, written straight from the picture's rows (no copy
    // made first); the picture itself when the transform leaves it as it is.
    virtual QImage converted(const QImage& picture) const = 0;
    virtual TColor32 apply(TColor32 pixel) const = 0;
};

// The conversion from one space to another; null when there is nothing to
// convert: the same profile on both sides, or a profile lcms2 cannot use as
// the space of our pixels (damaged, CMYK, Lab), whose pixels are then taken
// as they are. A grey profile converts grey pixels (equal channels) and
// leaves a picture in colour as it is. Transforms are kept for their next use, so asking
// again costs a lookup. Never throws but for memory.
std::shared_ptr<const ColourTransform> colourTransform(const QByteArray& fromIcc, const QByteArray& toIcc);

// Whether lcms2 reads the profile as an RGB space our pixels can be converted from.
bool isUsableRgbProfile(QByteArrayView icc);

// A small ICC v4 sRGB profile (matrix and parametric curve, under 600
// bytes), the same bytes at every call: what a photo converted into sRGB
// carries.
const QByteArray& compactSrgbProfile();

// The profile of HEIF/AVIF nclx code points, for the primaries and transfer
// curves lcms2 can express (BT.709/sRGB, BT.2020, Display P3, DCI-P3,
// Adobe-like BT.470; sRGB, gamma, BT.709 curves); empty for plain sRGB and
// for what it cannot (PQ, HLG), whose pixels are then taken as sRGB.
QByteArray iccFromNclx(const NclxColour& nclx);

} // namespace bordalys
