#pragma once
// Photos in a wide colour space for the colour tests: an Adobe RGB (1998)
// profile made with lcms2, saturated patches in it, and lcms2's own
// conversion of a pixel (in double precision, not the program's 8-bit
// transforms) to compare with.

#include "image/color.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>
#include <lcms2.h>
#include <vector>

namespace colour_test {

QByteArray adobeRgbProfile();

// The ICC bytes of an lcms2 profile, which it then closes.
QByteArray savedProfile(cmsHPROFILE profile);

// lcms2's conversion of one pixel between two profiles (empty: its own
// sRGB), relative colorimetric, rounded; alpha kept.
bordalys::TColor32 referenceConversion(const QByteArray& from, const QByteArray& to,
                                       bordalys::TColor32 pixel);

// Four saturated patches side by side, each 40 x 60 pixels.
const std::vector<bordalys::TColor32>& patchColours();
QImage patchPicture();
// The centre of patch i in a picture of `size` drawn from patchPicture.
QPoint patchCentre(int i, const QRect& drawnAt);

// The picture as a JPEG of quality 100 carrying `icc` in APP2 chunks of at
// most `chunk` bytes, after the JFIF segment (written in reverse order when
// `reversed`, which readers must put back).
QByteArray jpegWithProfile(const QImage& picture, const QByteArray& icc, int chunk = 65000,
                           bool reversed = false);

// An 8-bit RGB PNG written by hand, with an iCCP chunk of that payload
// unless it is null; iccpPayload makes the payload of a whole profile.
QByteArray pngWithProfile(const QImage& picture, const QByteArray& iccp);
QByteArray iccpPayload(const QByteArray& icc);

// The first channel difference larger than `tolerance` between two pixels
// (alpha ignored), as text for a failure; empty when none is.
QString colourMismatch(bordalys::TColor32 got, bordalys::TColor32 want, int tolerance);

} // namespace colour_test
