/*
 * Builds resamplers from stored indexes and lists the names those indexes refer to.
 * createResampler picks the class and, for a kernel resampler, sets its kernel, mode and table
 * size. Every stretch method ends in nearestStretch, which consults none of those three settings.
 */
#include "platform/resampler.h"

#include <stdexcept>

namespace bordalys {
namespace {

// Placeholder sampling until the real resamplers land: nearest neighbour for all.
void nearestStretch(Bitmap32& dst, const QRect& dstRect, const Bitmap32& src) {
    // An empty dstRect must stop here, since its width and height are divisors below.
    if (src.empty() || dst.empty() || dstRect.isEmpty()) return;
    const QRect clip = dstRect.intersected(dst.boundsRect());
    for (int y = clip.top(); y <= clip.bottom(); ++y) {
        // Measured from dstRect, not from clip, so a partly hidden picture keeps its scale. For 4
        // source rows over 10, offset 9 gives 9 * 4 / 10 = 3, the last row. The 64-bit product
        // avoids overflow.
        const int sy = int((int64_t(y - dstRect.top()) * src.height()) / dstRect.height());
        const TColor32* s = src.scanLine(sy);
        TColor32* d = dst.scanLine(y);
        for (int x = clip.left(); x <= clip.right(); ++x)
            d[x] = s[(int64_t(x - dstRect.left()) * src.width()) / dstRect.width()];
    }
}

class BoxKernel : public TCustomKernel {
public:
    double Filter(double x) const override { return (x >= -0.5 && x <= 0.5) ? 1.0 : 0.0; }
    double GetWidth() const override { return 0.5; }
};

} // namespace

void TNearestResampler::stretch(Bitmap32& dst, const QRect& r, const Bitmap32& src) const { nearestStretch(dst, r, src); }
void TLinearResampler::stretch(Bitmap32& dst, const QRect& r, const Bitmap32& src) const { nearestStretch(dst, r, src); }
void TDraftResampler::stretch(Bitmap32& dst, const QRect& r, const Bitmap32& src) const { nearestStretch(dst, r, src); }

// kernel() dereferences the pointer unchecked, so one is installed from the start; setKernel must
// not be given null.
TKernelResampler::TKernelResampler() : kernel_(std::make_unique<BoxKernel>()) {}
void TKernelResampler::setKernel(std::unique_ptr<TCustomKernel> kernel) { kernel_ = std::move(kernel); }
void TKernelResampler::stretch(Bitmap32& dst, const QRect& r, const Bitmap32& src) const { nearestStretch(dst, r, src); }

// The order must match the cases of createResampler.
const QStringList& ResamplerClassNames() {
    static const QStringList names{"TNearestResampler", "TLinearResampler", "TDraftResampler", "TKernelResampler"};
    return names;
}

const QStringList& KernelClassNames() {
    static const QStringList names{"TBoxKernel",      "TLinearKernel",  "TCosineKernel",  "TSplineKernel",
                                   "TCubicKernel",    "TMitchellKernel", "TLanczosKernel", "TGaussianKernel",
                                   "TBlackmanKernel", "THannKernel",    "THammingKernel", "TSinshKernel",
                                   "THermiteKernel"};
    return names;
}

// Positions equal the KernelMode values, as createResampler casts the index directly.
const QStringList& KernelModeNames() {
    static const QStringList names{"Default (precise, slow)", "Table Nearest (truncated, fastest)",
                                   "Table Linear (interpolated, fast)"};
    return names;
}

std::unique_ptr<TCustomKernel> createKernel(int) { return std::make_unique<BoxKernel>(); }

// kernelIndex and modeIndex are used for index 3 only.
std::unique_ptr<TCustomResampler> createResampler(int resamplerIndex, int kernelIndex, int modeIndex) {
    switch (resamplerIndex) {
    case 0: return std::make_unique<TNearestResampler>();
    case 1: return std::make_unique<TLinearResampler>();
    case 2: return std::make_unique<TDraftResampler>();
    case 3: {
        auto k = std::make_unique<TKernelResampler>();
        k->setKernel(createKernel(kernelIndex));
        // The cast checks no range: modeIndex must be 0 to 2.
        k->setKernelMode(static_cast<KernelMode>(modeIndex));
        k->setTableSize(100);
        return k;
    }
    // Negative indexes land here too; this is a standard exception, not Error.
    default: throw std::out_of_range("resampler index");
    }
}

} // namespace bordalys
