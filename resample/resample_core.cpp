#include "resample/resample_core.h"

#include "resample/resample_rows.h"
#include "util/parallel.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace bordalys {

std::optional<QRect> stretchClip(const Bitmap32& dst, const QRect& dstRect, const Bitmap32& src) {
    if (src.empty() || dst.empty() || dstRect.width() <= 0 || dstRect.height() <= 0)
        return std::nullopt;
    const QRect clip = dstRect.intersected(dst.boundsRect());
    if (clip.isEmpty())
        return std::nullopt;
    return clip;
}

int threadsFor(double work, int requested) {
    // A thread costs tens of microseconds to start; below a few hundred
    // thousand multiply-adds per thread it does not pay.
    constexpr double perThread = 256.0 * 1024.0;
    const int limit = requested > 0 ? requested : hardwareThreads();
    return int(std::clamp(work / perThread, 1.0, double(limit)));
}

namespace {

double workOf(const AxisWeights& w) {
    double taps = 0.0;
    for (int c : w.count)
        taps += c;
    return taps;
}

} // namespace

void separableStretch(Bitmap32& dst, const QRect& clip, const Bitmap32& src, const AxisWeights& horizontal,
                      const AxisWeights& vertical, int threads) {
    const int width = clip.width();
    const int rowBegin = vertical.sourceBegin();
    const int rows = vertical.sourceEnd() - rowBegin;
    if (width <= 0 || rows <= 0 || clip.height() <= 0)
        return;

    // Row pointers are taken here, on the calling thread: the first write
    // access may detach dst's pixels from a shared copy, which must not race.
    // Holding src keeps its pixels alive and unchanged even when dst and src
    // share them (or are the same bitmap): dst then detaches before writing.
    const Bitmap32 source = src;
    std::vector<const TColor32*> sourceRows(rows);
    for (int r = 0; r < rows; ++r)
        sourceRows[r] = source.scanLine(rowBegin + r);
    std::vector<TColor32*> dstRows(clip.height());
    for (int y = 0; y < clip.height(); ++y)
        dstRows[y] = dst.scanLine(clip.top() + y) + clip.left();

    const size_t stride = size_t(width);
    const auto middle = std::make_unique_for_overwrite<TColor32[]>(stride * size_t(rows));

    const double horizontalWork = workOf(horizontal) * rows;
    parallelChunks(rows, threadsFor(horizontalWork, threads), [&](int begin, int end) {
        for (int r = begin; r < end; ++r)
            resampleRowHorizontal(sourceRows[r], middle.get() + size_t(r) * stride, horizontal);
    });

    const double verticalWork = workOf(vertical) * width;
    parallelChunks(clip.height(), threadsFor(verticalWork, threads), [&](int begin, int end) {
        for (int y = begin; y < end; ++y)
            resampleRowVertical(middle.get() + size_t(vertical.start[y] - rowBegin) * stride, stride,
                                vertical.weightsOf(y), vertical.count[y], vertical.bits[y], dstRows[y],
                                width);
    });
}

} // namespace bordalys
