#pragma once
// Per-axis contributions of a separable stretch: for each output pixel of the
// axis, the run of source pixels it reads and their fixed-point weights.
// Weights are int16 so that the row loops can multiply-add pixel pairs; each
// output's weights sum exactly to 1 << bits, so a uniform picture stays
// uniform and an exact identity stays exact. The precision is chosen per
// output from its own weights only, so an output's value never depends on
// which other outputs are computed with it (clipping, threads).

#include <cstdint>
#include <functional>
#include <vector>

namespace bordalys {

class TCustomKernel;
enum class KernelMode;

struct AxisWeights {
    std::vector<int32_t> bits;   // fixed-point precision of each output
    std::vector<int32_t> start;  // first source index of each output
    std::vector<int32_t> count;  // number of source pixels read, at least 1
    std::vector<int32_t> offset; // position of the output's first weight in `weights`
    std::vector<int16_t> weights;

    int size() const { return int(start.size()); }
    const int16_t* weightsOf(int i) const { return weights.data() + offset[i]; }
    // The source range [sourceBegin, sourceEnd) the outputs read together.
    int sourceBegin() const;
    int sourceEnd() const;
};

// A kernel as the weight builder sees it: its value at a distance and its half-width.
struct WeightFunction {
    std::function<double(double)> value;
    double width = 0.5;
};

// The kernel, evaluated exactly or looked up in a table of `tableSize` entries
// per unit of distance (nearest entry by truncation, or linear interpolation).
WeightFunction kernelFunction(const TCustomKernel& kernel, KernelMode mode, int tableSize);

// Outputs [first, first + n) of an axis of dstSize pixels covering srcSize
// source pixels. Output i samples the source at (i + 0.5) * srcSize / dstSize
// - 0.5 (pixel centres onto pixel centres). When shrinking, the kernel is
// widened by srcSize / dstSize so every source pixel is averaged in; when
// enlarging it is used at unit width. Taps falling outside the source are
// dropped and the remaining weights renormalised.
AxisWeights kernelWeights(const WeightFunction& f, int srcSize, int dstSize, int first, int n);

// Shrinking only (srcSize >= dstSize): output i averages, with equal weights,
// the source pixels [i * srcSize / dstSize, (i + 1) * srcSize / dstSize).
AxisWeights boxAverageWeights(int srcSize, int dstSize, int first, int n);

} // namespace bordalys
