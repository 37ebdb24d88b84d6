/*
 * Runs pixels through the transform looked up for a pair of profiles, an empty one meaning sRGB,
 * and hands them back unchanged when the lookup gives null.
 */
#include "colour/colour_conversion.h"

#include "colour/colour_transform.h"

#include <mutex>

namespace bordalys {

namespace {

std::mutex& displayMutex() {
    static std::mutex m;
    return m;
}

QByteArray& displayIcc() {
    static QByteArray icc;
    return icc;
}

} // namespace

QByteArray displayProfile() {
    std::lock_guard lock(displayMutex());
    // Copied under the lock, so a later setDisplayProfile cannot alter bytes already in use.
    return displayIcc();
}

void setDisplayProfile(const QByteArray& icc) {
    std::lock_guard lock(displayMutex());
    // A grey, CMYK or damaged profile is stored as empty, so later display conversions target
    // sRGB.
    displayIcc() = isUsableRgbProfile(icc) ? icc : QByteArray();
}

Bitmap32 convertedToSrgb(const Bitmap32& photo, const ColourProfile& profile) {
    const auto t = photo.empty() ? nullptr : colourTransform(profile.icc, {});
    if (!t)
        return photo;
    return Bitmap32(t->converted(photo.image()));
}

QImage forDisplay(const QImage& picture, const ColourProfile& space) {
    const auto t = picture.isNull() ? nullptr : colourTransform(space.icc, displayProfile());
    return t ? t->converted(picture) : picture;
}

TColor32 pixelInSrgb(TColor32 pixel, const ColourProfile& space) {
    const auto t = colourTransform(space.icc, {});
    return t ? t->apply(pixel) : pixel;
}

TColor32 srgbForDisplay(TColor32 colour) {
    // With no display profile both sides are empty and the colour returns unchanged.
    const auto t = colourTransform({}, displayProfile());
    return t ? t->apply(colour) : colour;
}

QByteArray convertedPhotoProfile(const ColourProfile& source) {
    return source.isSrgb() ? QByteArray() : compactSrgbProfile();
}

} // namespace bordalys
