#pragma once
// The photo as a render scaled it, kept for the next render: a change that
// keeps the scaled size and the resampler (a colour, a line, the shadow, a
// text, another type of the same photo size) draws the same scaled pixels
// again instead of resampling the full-resolution photo. A memo only: what a
// render draws does not depend on whether the cache had the pixels.

#include "colour/colour_profile.h"
#include "image/bitmap32.h"

#include <QImage>
#include <QSize>
#include <cstdint>
#include <vector>

namespace bordalys {

class TCustomResampler;
struct FrameSettings;

// The largest stretch a render of a photo of `photo` pixels makes of it with
// these settings: the photo's rectangle, or the frame area for the types
// whose photo lies under the band, stretched to the whole frame; the whole
// photo for the resamplers that do not filter. A photo shrunk on load must
// keep at least that (twice it, see jpegScaleEighths).
QSize scaledPhotoNeeds(QSize photo, const FrameSettings& s);

class ScaledPhotoCache {
public:
    // The whole photo stretched to `size` by `resampler`, built by (resampler,
    // kernel, mode) = `choice`. The photo is known by its pixels' identity
    // (QImage::cacheKey, never given twice in a run, and new at every write),
    // so a photo changed in any way is a new one; the photo itself is not held.
    Bitmap32 stretched(const Bitmap32& photo, QSize size, const TCustomResampler& resampler,
                       const int choice[3]);
    // The blurred band of "Image Flou  ": the photo's plain stretch to `size`,
    // blurred with radius 4.
    QImage blurred(const Bitmap32& photo, QSize size);

    // The photo converted from its profile into sRGB (the photo itself when
    // there is nothing to convert, not kept): the one full-size picture
    // kept, so that the next render finds the scaled photo of the same
    // converted pixels.
    Bitmap32 inSrgb(const Bitmap32& photo, const ColourProfile& profile);

    // Resamplings done, for tests and the benchmark.
    int stretchesMade() const { return stretchesMade_; }
    void clear();

private:
    struct Stretched {
        qint64 photo;
        QSize size;
        int choice[3];
        Bitmap32 pixels;
    };
    // The photo's size and the full-frame size of the last two renders.
    static constexpr size_t kept = 2;
    std::vector<Stretched> stretched_;
    struct Blurred {
        qint64 photo = 0;
        QSize size;
        QImage pixels;
    } blurred_;
    struct Converted {
        qint64 photo = 0;
        ColourProfile profile;
        Bitmap32 pixels;
    } converted_;
    int stretchesMade_ = 0;
};

} // namespace bordalys
