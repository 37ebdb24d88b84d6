/*
 * Stretches a bitmap into a rectangle of another, either by copying one source pixel per output or
 * by separable filtering. Each stretchPart first reduces the work to a clip and stops if there is
 * none. It then derives per-axis indexes or weights for the clipped outputs only, but from the
 * full size of dstRect, so a partial stretch gives the same pixels as a whole one. The filtering
 * classes differ only in the weights they hand to separableStretch. createResampler turns stored
 * indexes into configured objects.
 */
#include "resample/resampler.h"

#include "resample/resample_core.h"
#include "resample/resample_weights.h"
#include "util/parallel.h"

#include <stdexcept>
#include <vector>

namespace bordalys {
namespace {

// The source pixel under the centre of output i of n: floor((i + 0.5) * src / n),
// exact in integers (i, src and n below 2^31 keep the product below 2^63).
int centreIndex(int64_t i, int src, int n) {
    // Doubling both sides keeps the half pixel in integers. With src 10 and n 4, outputs 0 to 3
    // read pixels 1, 3, 6 and 8; for i below n the result stays below src.
    return int((2 * i + 1) * src / (2 * int64_t(n)));
}

// span.first counts from the edge of the whole rectangle, not of the clip, and n is the whole
// rectangle's size.
std::vector<int> centreIndexes(ClipSpan span, int src, int n) {
    std::vector<int> at(span.n);
    for (int k = 0; k < span.n; ++k)
        at[k] = centreIndex(span.first + k, src, n);
    return at;
}

const TLinearKernel triangle;

WeightFunction triangleFunction() {
    return {[](double x) { return triangle.Filter(x); }, triangle.GetWidth()};
}

} // namespace

void TNearestResampler::stretchPart(Bitmap32& dst, const QRect& dstRect, const Bitmap32& src,
                                    const QRect& part) const {
    const auto clip = stretchClip(dst, dstRect, src, part);
    if (!clip)
        return;
    const std::vector<int> xs = centreIndexes(columnsOf(*clip, dstRect), src.width(), dstRect.width());
    const std::vector<int> ys = centreIndexes(rowsOf(*clip, dstRect), src.height(), dstRect.height());
    // As in the separable stretch: pointers taken before any thread starts, and
    // the source held so that writing dst cannot change what is read.
    const Bitmap32 source = src;
    std::vector<TColor32*> dstRows(clip->height());
    // Shifted by the clip's left edge so that d[x] and xs[x] refer to the same output column.
    for (int y = 0; y < clip->height(); ++y)
        dstRows[y] = dst.scanLine(clip->top() + y) + clip->left();
    const double work = double(clip->width()) * clip->height();
    parallelChunks(clip->height(), threadsFor(work, threads_), [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const TColor32* s = source.scanLine(ys[y]);
            TColor32* d = dstRows[y];
            for (size_t x = 0; x < xs.size(); ++x)
                d[x] = s[xs[x]];
        }
    });
}

void TLinearResampler::stretchPart(Bitmap32& dst, const QRect& dstRect, const Bitmap32& src,
                                   const QRect& part) const {
    const auto clip = stretchClip(dst, dstRect, src, part);
    if (!clip)
        return;
    const WeightFunction f = triangleFunction();
    const ClipSpan cols = columnsOf(*clip, dstRect), rows = rowsOf(*clip, dstRect);
    separableStretch(dst, *clip, src, kernelWeights(f, src.width(), dstRect.width(), cols.first, cols.n),
                     kernelWeights(f, src.height(), dstRect.height(), rows.first, rows.n), threads_);
}

void TDraftResampler::stretchPart(Bitmap32& dst, const QRect& dstRect, const Bitmap32& src,
                                  const QRect& part) const {
    const auto clip = stretchClip(dst, dstRect, src, part);
    if (!clip)
        return;
    auto axis = [](int srcSize, int dstSize, ClipSpan span) {
        // Chosen per axis, so one may average while the other interpolates. Averaging 5 pixels
        // into 2 gives output 0 pixels 0 and 1, and output 1 pixels 2 to 4. Equal sizes take the
        // kernel branch, with every centre exactly on a source pixel.
        return srcSize > dstSize ? boxAverageWeights(srcSize, dstSize, span.first, span.n)
                                 : kernelWeights(triangleFunction(), srcSize, dstSize, span.first, span.n);
    };
    separableStretch(dst, *clip, src, axis(src.width(), dstRect.width(), columnsOf(*clip, dstRect)),
                     axis(src.height(), dstRect.height(), rowsOf(*clip, dstRect)), threads_);
}

TKernelResampler::TKernelResampler() : kernel_(std::make_unique<TBoxKernel>()) {}

void TKernelResampler::setKernel(std::unique_ptr<TCustomKernel> kernel) {
    // Keeps kernel_ non-null, which kernel() and stretchPart rely on when they dereference it.
    kernel_ = kernel ? std::move(kernel) : std::make_unique<TBoxKernel>();
}

void TKernelResampler::stretchPart(Bitmap32& dst, const QRect& dstRect, const Bitmap32& src,
                                   const QRect& part) const {
    const auto clip = stretchClip(dst, dstRect, src, part);
    if (!clip)
        return;
    // In Default mode f refers to *kernel_ itself, so the kernel must not be replaced while f is
    // in use; the table modes own their samples, and one table serves both axes.
    const WeightFunction f = kernelFunction(*kernel_, mode_, tableSize_);
    const ClipSpan cols = columnsOf(*clip, dstRect), rows = rowsOf(*clip, dstRect);
    separableStretch(dst, *clip, src, kernelWeights(f, src.width(), dstRect.width(), cols.first, cols.n),
                     kernelWeights(f, src.height(), dstRect.height(), rows.first, rows.n), threads_);
}

const QStringList& ResamplerClassNames() {
    // The order must match the cases of createResampler.
    static const QStringList names{"TNearestResampler", "TLinearResampler", "TDraftResampler",
                                   "TKernelResampler"};
    return names;
}

const QStringList& KernelModeNames() {
    // The order must match the values of KernelMode, because createResampler casts the index
    // straight to it.
    static const QStringList names{"Default (precise, slow)", "Table Nearest (truncated, fastest)",
                                   "Table Linear (interpolated, fast)"};
    return names;
}

std::unique_ptr<TCustomResampler> createResampler(int resamplerIndex, int kernelIndex, int modeIndex) {
    switch (resamplerIndex) {
    case 0:
        return std::make_unique<TNearestResampler>();
    case 1:
        return std::make_unique<TLinearResampler>();
    case 2:
        return std::make_unique<TDraftResampler>();
    case 3: {
        // Checked before the cast below; the other resamplers ignore both kernelIndex and
        // modeIndex.
        if (modeIndex < 0 || modeIndex >= KernelModeNames().size())
            throw std::out_of_range("kernel mode index");
        auto k = std::make_unique<TKernelResampler>();
        k->setKernel(createKernel(kernelIndex));
        k->setKernelMode(static_cast<KernelMode>(modeIndex));
        // At 100 entries per unit, distance 0.257 falls at 25.7: the nearest mode reads entry 25,
        // the linear mode mixes 0.3 of entry 25 with 0.7 of entry 26.
        k->setTableSize(100);
        return k;
    }
    default:
        throw std::out_of_range("resampler index");
    }
}

} // namespace bordalys
