#pragma once
// Resamplers and kernels, in the registration order the settings store as
// indexes ("filtre", "algorithme", "mode"): the order is part of the file format.

#include "platform/bitmap32.h"

#include <QStringList>
#include <memory>

namespace bordalys {

enum class KernelMode { Default = 0, TableNearest = 1, TableLinear = 2 };

class TCustomKernel {
public:
    virtual ~TCustomKernel() = default;
    // Kernel value at distance x (in source pixels at scale 1).
    virtual double Filter(double x) const = 0;
    // Half-width of the support.
    virtual double GetWidth() const = 0;
};

class TCustomResampler {
public:
    virtual ~TCustomResampler() = default;
    // Stretches the whole of src into dstRect of dst (dstRect may lie partly
    // outside dst; only the part inside is written).
    virtual void stretch(Bitmap32& dst, const QRect& dstRect, const Bitmap32& src) const = 0;
};

class TNearestResampler : public TCustomResampler {
public:
    void stretch(Bitmap32& dst, const QRect& dstRect, const Bitmap32& src) const override;
};

class TLinearResampler : public TCustomResampler {
public:
    void stretch(Bitmap32& dst, const QRect& dstRect, const Bitmap32& src) const override;
};

class TDraftResampler : public TCustomResampler {
public:
    void stretch(Bitmap32& dst, const QRect& dstRect, const Bitmap32& src) const override;
};

class TKernelResampler : public TCustomResampler {
public:
    TKernelResampler();
    void setKernel(std::unique_ptr<TCustomKernel> kernel);
    const TCustomKernel& kernel() const { return *kernel_; }
    void setKernelMode(KernelMode mode) { mode_ = mode; }
    KernelMode kernelMode() const { return mode_; }
    void setTableSize(int size) { tableSize_ = size; }
    int tableSize() const { return tableSize_; }
    void stretch(Bitmap32& dst, const QRect& dstRect, const Bitmap32& src) const override;

private:
    std::unique_ptr<TCustomKernel> kernel_;
    KernelMode mode_ = KernelMode::Default;
    int tableSize_ = 100;
};

// "TNearestResampler", "TLinearResampler", "TDraftResampler", "TKernelResampler".
const QStringList& ResamplerClassNames();
// "TBoxKernel" ... "THermiteKernel", thirteen names.
const QStringList& KernelClassNames();
// "Default (precise, slow)", "Table Nearest (truncated, fastest)", "Table Linear (interpolated, fast)".
const QStringList& KernelModeNames();

std::unique_ptr<TCustomKernel> createKernel(int kernelIndex);
// A new resampler of the class at resamplerIndex; a kernel resampler also gets
// the kernel at kernelIndex, the mode at modeIndex and a table of 100 entries.
std::unique_ptr<TCustomResampler> createResampler(int resamplerIndex, int kernelIndex, int modeIndex);

} // namespace bordalys
