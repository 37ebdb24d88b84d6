#pragma once
// What the program converts: a photo into sRGB before it is framed (the
// "Convertir en sRGB" setting) and for the screen, and pictures for the
// display. The screen's working space is sRGB: frame, line and text colours
// are sRGB values, so the windows render from the photo in sRGB and only
// then convert to the display's profile.

#include "colour/colour_profile.h"
#include "image/bitmap32.h"

namespace bordalys {

// The display's profile (empty: sRGB), as the program found it at start.
QByteArray displayProfile();
void setDisplayProfile(const QByteArray& icc);

// The photo's pixels in sRGB: the same pixels, shared, when the profile is
// sRGB or one that cannot be used.
Bitmap32 convertedToSrgb(const Bitmap32& photo, const ColourProfile& profile);

// A picture in `space` as the display shows it: the same picture when the
// display's profile is that space.
QImage forDisplay(const QImage& picture, const ColourProfile& space);

// One pixel of a picture in `space`, in sRGB (alpha kept).
TColor32 pixelInSrgb(TColor32 pixel, const ColourProfile& space);
// An sRGB colour (a frame or line colour) as the display shows it.
TColor32 srgbForDisplay(TColor32 colour);

// The profile a photo converted into sRGB carries: a compact sRGB profile
// when its source had one, none when it had none.
QByteArray convertedPhotoProfile(const ColourProfile& source);

} // namespace bordalys
