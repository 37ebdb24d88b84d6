#pragma once
// What any decoder may allocate. A photo's declared size is checked against
// the pixel budget, with overflow-checked arithmetic, before a single pixel
// is allocated: a lying header must cost nothing.

#include <QImage>
#include <cstdint>
#include <functional>

namespace bordalys {

struct DecodeLimits {
    int64_t maxPixels = 400'000'000; // 400 megapixels
    // The smallest picture the caller can use, when it knows (the size a
    // frame scales the photo to); empty: the whole picture. A decoder that
    // can develop at half the size for much less work (LibRaw's half size)
    // may then return a picture of half the size on each side, never one
    // smaller than this on either side.
    QSize neededSize = {};
    // The same asked once the picture's own size is known, when the caller
    // knows it only as a function of that size (a frame's need): given the
    // developed size, the smallest picture it can use. Set, it is asked
    // instead of neededSize.
    std::function<QSize(QSize full)> neededFor = {};
};

// The limits in force for the picture loader (settable, e.g. by tests or a setting).
DecodeLimits& pictureLimits();

// Throws Error (French) when w x h is not positive, overflows, or exceeds the budget.
void checkImageSize(int64_t width, int64_t height, const DecodeLimits& limits);

// A new image of that size and format, after checkImageSize; throws when the
// allocation fails.
QImage allocateImage(int64_t width, int64_t height, QImage::Format format, const DecodeLimits& limits);

} // namespace bordalys
