#include "render/scaled_photo_cache.h"

#include "colour/colour_conversion.h"
#include "ornaments/gauss.h"
#include "render/layout.h"
#include "resample/resampler.h"
#include "settings/frame_types.h"

#include <algorithm>

namespace bordalys {

QSize scaledPhotoNeeds(QSize photo, const FrameSettings& s) {
    if (photo.isEmpty())
        return {};
    // Nearest, draft and the box kernel take the photo's own pixels, picked
    // or averaged over a box, without the filtering that would make a
    // smaller decode look the same: on real photos they draw it some 32 to
    // 38 dB apart from the whole photo. They get every pixel.
    const bool picksPixels = s.ResamplerClassNamesList == 0 || s.ResamplerClassNamesList == 2 ||
                             (s.ResamplerClassNamesList == 3 && s.KernelClassNamesList == 0);
    if (picksPixels)
        return photo;
    const FrameLayout l = computeLayout(photo, s);
    QSize needs(l.pw, l.ph);
    if (frameType(s).photoUnderBand)
        needs = needs.expandedTo(QSize(l.W - l.E, l.H - l.E));
    return needs;
}

Bitmap32 ScaledPhotoCache::stretched(const Bitmap32& photo, QSize size, const TCustomResampler& resampler,
                                     const int choice[3]) {
    const qint64 key = photo.image().cacheKey();
    auto same = [&](const Stretched& e) {
        return e.photo == key && e.size == size && std::equal(choice, choice + 3, e.choice);
    };
    const auto hit = std::find_if(stretched_.begin(), stretched_.end(), same);
    if (hit != stretched_.end()) {
        // Most recent last.
        std::rotate(hit, hit + 1, stretched_.end());
        return stretched_.back().pixels;
    }
    Bitmap32 out(size.width(), size.height());
    resampler.stretch(out, out.boundsRect(), photo);
    ++stretchesMade_;
    // The front entry is the least recently used, so after requests A, B, A a new C drops B.
    if (stretched_.size() == kept)
        stretched_.erase(stretched_.begin());
    stretched_.push_back({key, size, {choice[0], choice[1], choice[2]}, out});
    return out;
}

QImage ScaledPhotoCache::blurred(const Bitmap32& photo, QSize size) {
    const qint64 key = photo.image().cacheKey();
    // A null picture marks the slot as empty, whatever its key.
    if (blurred_.photo != key || blurred_.size != size || blurred_.pixels.isNull()) {
        QImage blur = plainStretchTo24(photo, size);
        GBlur(blur, 4.0);
        blurred_ = {key, size, blur};
    }
    return blurred_.pixels;
}

Bitmap32 ScaledPhotoCache::inSrgb(const Bitmap32& photo, const ColourProfile& profile) {
    const qint64 key = photo.image().cacheKey();
    if (converted_.photo == key && converted_.profile == profile && !converted_.pixels.empty())
        return converted_.pixels;
    const Bitmap32 converted = convertedToSrgb(photo, profile);
    // Nothing converted: the photo itself, which the cache does not hold.
    converted_ = converted.image().cacheKey() == key ? Converted() : Converted{key, profile, converted};
    return converted;
}

void ScaledPhotoCache::clear() {
    stretched_.clear();
    blurred_ = Blurred();
    converted_ = Converted();
}

} // namespace bordalys
