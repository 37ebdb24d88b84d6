#include "resample/resample_core.h"

#include "resample/resample_rows.h"
#include "util/parallel.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace bordalys {

std::optional<QRect> stretchClip(const Bitmap32& dst, const QRect& dstRect, const Bitmap32& src,
                                 const QRect& part) {
    if (src.empty() || dst.empty() || dstRect.width() <= 0 || dstRect.height() <= 0)
        return std::nullopt;
    const QRect clip = dstRect.intersected(dst.boundsRect()).intersected(part);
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

namespace {

// The intermediate holds at most this much (or the source rows of one output
// row, when they take more): the stretch goes through the destination in
// bands of rows, so its memory does not grow with the picture.
constexpr size_t kMiddleBudget = size_t(16) << 20;

struct Band {
    int firstRow, endRow;       // outputs [firstRow, endRow) of the clip
    int sourceBegin, sourceEnd; // the source rows they read
};

// Consecutive outputs as long as the source rows they read together fit the budget.
std::vector<Band> bandsOf(const AxisWeights& vertical, int rows, size_t budgetRows) {
    std::vector<Band> bands;
    for (int y0 = 0; y0 < rows;) {
        Band b{y0, y0 + 1, vertical.start[y0], vertical.start[y0] + vertical.count[y0]};
        while (b.endRow < rows) {
            const int y = b.endRow;
            const int lo = std::min(b.sourceBegin, vertical.start[y]);
            const int hi = std::max(b.sourceEnd, vertical.start[y] + vertical.count[y]);
            if (size_t(hi - lo) > budgetRows)
                break;
            b.sourceBegin = lo, b.sourceEnd = hi, ++b.endRow;
        }
        bands.push_back(b);
        y0 = b.endRow;
    }
    return bands;
}

} // namespace

void separableStretch(Bitmap32& dst, const QRect& clip, const Bitmap32& src, const AxisWeights& horizontal,
                      const AxisWeights& vertical, int threads) {
    const int width = clip.width();
    if (width <= 0 || clip.height() <= 0 || vertical.sourceEnd() <= vertical.sourceBegin())
        return;

    // Row pointers are taken here, on the calling thread: the first write
    // access may detach dst's pixels from a shared copy, which must not race.
    // Holding src keeps its pixels alive and unchanged even when dst and src
    // share them (or are the same bitmap): dst then detaches before writing.
    const Bitmap32 source = src;
    std::vector<TColor32*> dstRows(clip.height());
    for (int y = 0; y < clip.height(); ++y)
        dstRows[y] = dst.scanLine(clip.top() + y) + clip.left();

    const size_t stride = size_t(width);
    const std::vector<Band> bands =
        bandsOf(vertical, clip.height(), std::max<size_t>(1, kMiddleBudget / (stride * sizeof(TColor32))));
    int middleRows = 0;
    for (const Band& b : bands)
        middleRows = std::max(middleRows, b.sourceEnd - b.sourceBegin);
    const auto middle = std::make_unique_for_overwrite<TColor32[]>(stride * size_t(middleRows));

    const double tapsPerRow = workOf(horizontal);
    for (const Band& band : bands) {
        // A source row read by two bands is filtered twice, the same way each time.
        const int rows = band.sourceEnd - band.sourceBegin;
        parallelChunks(rows, threadsFor(tapsPerRow * rows, threads), [&](int begin, int end) {
            for (int r = begin; r < end; ++r)
                resampleRowHorizontal(source.scanLine(band.sourceBegin + r),
                                      middle.get() + size_t(r) * stride, horizontal);
        });
        double verticalTaps = 0.0;
        for (int y = band.firstRow; y < band.endRow; ++y)
            verticalTaps += vertical.count[y];
        parallelChunks(
            band.endRow - band.firstRow, threadsFor(verticalTaps * width, threads), [&](int begin, int end) {
                for (int y = band.firstRow + begin; y < band.firstRow + end; ++y)
                    resampleRowVertical(middle.get() + size_t(vertical.start[y] - band.sourceBegin) * stride,
                                        stride, vertical.weightsOf(y), vertical.count[y], vertical.bits[y],
                                        dstRows[y], width);
            });
    }
}

} // namespace bordalys
