#pragma once
// Resamplers and kernels, in the registration order the settings store as
// indexes ("filtre", "algorithme", "mode"): the order is part of the file format.

#include "image/bitmap32.h"
#include "resample/kernels.h"

#include <QStringList>
#include <memory>

namespace bordalys {

enum class KernelMode { Default = 0, TableNearest = 1, TableLinear = 2 };

class TCustomResampler {
public:
    virtual ~TCustomResampler() = default;
    // Stretches the whole of src into dstRect of dst (dstRect may lie partly
    // outside dst; only the part inside is written, sampled as if the whole
    // rectangle were). Nothing happens for an empty source, destination or rectangle.
    void stretch(Bitmap32& dst, const QRect& dstRect, const Bitmap32& src) const {
        stretchPart(dst, dstRect, src, dst.boundsRect());
    }
    // The same, writing only the pixels of dstRect that lie inside `part` as
    // well: what a stretch of src to the whole of dstRect has there, without
    // the rest of it ever being made.
    virtual void stretchPart(Bitmap32& dst, const QRect& dstRect, const Bitmap32& src,
                             const QRect& part) const = 0;

    // Threads a stretch may use; 0 (the default) means as many as the work is
    // worth on this machine. The pixels do not depend on it.
    void setThreadCount(int count) { threads_ = count; }
    int threadCount() const { return threads_; }

protected:
    int threads_ = 0;
};

// Each output pixel takes the source pixel under its centre.
class TNearestResampler : public TCustomResampler {
public:
    void stretchPart(Bitmap32& dst, const QRect& dstRect, const Bitmap32& src,
                     const QRect& part) const override;
};

// Bilinear when enlarging; when shrinking the triangle is widened by the
// shrink factor, so every source pixel counts (no aliasing).
class TLinearResampler : public TCustomResampler {
public:
    void stretchPart(Bitmap32& dst, const QRect& dstRect, const Bitmap32& src,
                     const QRect& part) const override;
};

// Fast: per axis, an equal-weight average of the source pixels each output
// covers when shrinking, bilinear when enlarging.
class TDraftResampler : public TCustomResampler {
public:
    void stretchPart(Bitmap32& dst, const QRect& dstRect, const Bitmap32& src,
                     const QRect& part) const override;
};

// Separable filtering with the kernel, widened by the shrink factor when
// shrinking (area-correct), at unit width when enlarging. The table modes look
// the kernel up in tableSize entries per unit of distance (brought into
// 1..65536), built at each stretch.
class TKernelResampler : public TCustomResampler {
public:
    TKernelResampler(); // box kernel
    // A null kernel stands for the box kernel.
    void setKernel(std::unique_ptr<TCustomKernel> kernel);
    const TCustomKernel& kernel() const { return *kernel_; }
    void setKernelMode(KernelMode mode) { mode_ = mode; }
    KernelMode kernelMode() const { return mode_; }
    void setTableSize(int size) { tableSize_ = size; }
    int tableSize() const { return tableSize_; }
    void stretchPart(Bitmap32& dst, const QRect& dstRect, const Bitmap32& src,
                     const QRect& part) const override;

private:
    std::unique_ptr<TCustomKernel> kernel_;
    KernelMode mode_ = KernelMode::Default;
    int tableSize_ = 100;
};

// "TNearestResampler", "TLinearResampler", "TDraftResampler", "TKernelResampler".
const QStringList& ResamplerClassNames();
// "Default (precise, slow)", "Table Nearest (truncated, fastest)", "Table Linear (interpolated, fast)".
const QStringList& KernelModeNames();

// A new resampler of the class at resamplerIndex; a kernel resampler also gets
// the kernel at kernelIndex, the mode at modeIndex and a table of 100 entries.
// Throws std::out_of_range for an index outside its list.
std::unique_ptr<TCustomResampler> createResampler(int resamplerIndex, int kernelIndex, int modeIndex);

} // namespace bordalys
