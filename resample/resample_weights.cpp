#include "resample/resample_weights.h"

#include "resample/resampler.h"

#include <algorithm>
#include <cmath>

namespace bordalys {
namespace {

// Normalised real weights of every output, before fixed-point conversion.
struct RealWeights {
    std::vector<int32_t> start, count;
    std::vector<double> weights; // outputs one after the other
};

// The largest precision at which every weight of one output fits an int16
// (the multiply-add takes int16 pairs) and its accumulator cannot overflow an
// int32 even with negative lobes: sum |w| * 255 < 2^31.
int precisionFor(const double* w, int count) {
    double maxAbs = 0.0, sumAbs = 0.0;
    for (int k = 0; k < count; ++k) {
        maxAbs = std::max(maxAbs, std::fabs(w[k]));
        sumAbs += std::fabs(w[k]);
    }
    int bits = 22;
    while (bits > 1) {
        const double one = std::ldexp(1.0, bits);
        // Quantisation moves each weight by at most 1, hence the + 1 and + count.
        const bool fitsInt16 = maxAbs * one + 1.0 <= 32767.0;
        const bool fitsSum = (sumAbs * one + count) * 255.0 + one < 2147483647.0;
        if (fitsInt16 && fitsSum)
            break;
        --bits;
    }
    return bits;
}

// Rounds the running sum rather than each weight, so the weights of an output
// add up to exactly 1 << bits whatever the rounding errors; the zero weights
// left at either end are then dropped.
AxisWeights quantise(const RealWeights& r) {
    AxisWeights out;
    const int n = int(r.start.size());
    out.bits.resize(n);
    out.start.resize(n);
    out.count.resize(n);
    out.offset.resize(n);
    out.weights.reserve(r.weights.size());
    std::vector<int32_t> q;
    size_t at = 0;
    for (int i = 0; i < n; ++i) {
        const int c = r.count[i];
        const double* w = r.weights.data() + at;
        at += c;
        out.bits[i] = precisionFor(w, c);
        const double one = std::ldexp(1.0, out.bits[i]);
        q.assign(c, 0);
        double running = 0.0;
        int64_t previous = 0;
        for (int k = 0; k < c; ++k) {
            running += w[k];
            const int64_t rounded = k == c - 1 ? int64_t(one) : std::llround(running * one);
            q[k] = int32_t(rounded - previous);
            previous = rounded;
        }
        int first = 0, last = c - 1;
        while (first < last && q[first] == 0)
            ++first;
        while (last > first && q[last] == 0)
            --last;
        out.start[i] = r.start[i] + first;
        out.count[i] = last - first + 1;
        out.offset[i] = int32_t(out.weights.size());
        for (int k = first; k <= last; ++k)
            out.weights.push_back(int16_t(q[k]));
    }
    return out;
}

// Appends one output's weights, normalised; a degenerate set (no weight, or
// positive and negative weights cancelling out) falls back to the nearest pixel.
void appendNormalised(RealWeights& r, int start, std::vector<double>& w, int nearest) {
    double sum = 0.0, sumAbs = 0.0;
    for (double v : w) {
        sum += v;
        sumAbs += std::fabs(v);
    }
    if (!(sum > 0.1 * sumAbs) || !std::isfinite(sum)) {
        std::fill(w.begin(), w.end(), 0.0);
        w[std::clamp(nearest - start, 0, int(w.size()) - 1)] = 1.0;
        sum = 1.0;
    }
    r.start.push_back(start);
    r.count.push_back(int32_t(w.size()));
    for (double v : w)
        r.weights.push_back(v / sum);
}

} // namespace

int AxisWeights::sourceBegin() const {
    int b = start.empty() ? 0 : start[0];
    for (int s : start)
        b = std::min(b, s);
    return b;
}

int AxisWeights::sourceEnd() const {
    int e = 0;
    for (size_t i = 0; i < start.size(); ++i)
        e = std::max(e, start[i] + count[i]);
    return e;
}

WeightFunction kernelFunction(const TCustomKernel& kernel, KernelMode mode, int tableSize) {
    const double width = kernel.GetWidth();
    if (mode == KernelMode::Default)
        return {[&kernel](double x) { return kernel.Filter(x); }, width};

    // The table outlives this call inside the closures; a silly size is brought
    // back to something that neither degenerates nor exhausts memory.
    const int perUnit = std::clamp(tableSize, 1, 1 << 16);
    const int entries = int(std::ceil(std::max(width, 0.0) * perUnit)) + 2;
    auto table = std::make_shared<std::vector<double>>(entries);
    for (int i = 0; i < entries; ++i)
        (*table)[i] = kernel.Filter(double(i) / perUnit);
    const int lastEntry = entries - 1;
    if (mode == KernelMode::TableNearest)
        return {[table, perUnit, lastEntry](double x) {
                    const double at = std::fabs(x) * perUnit;
                    return at >= lastEntry ? 0.0 : (*table)[size_t(at)];
                },
                width};
    return {[table, perUnit, lastEntry](double x) {
                const double at = std::fabs(x) * perUnit;
                if (at >= lastEntry)
                    return 0.0;
                const size_t i = size_t(at);
                const double t = at - double(i);
                return (*table)[i] * (1.0 - t) + (*table)[i + 1] * t;
            },
            width};
}

AxisWeights kernelWeights(const WeightFunction& f, int srcSize, int dstSize, int first, int n) {
    RealWeights r;
    const double ratio = double(srcSize) / double(dstSize);
    const bool shrinking = ratio > 1.0;
    const double support = std::max(shrinking ? f.width * ratio : f.width, 0.0);
    const double step = shrinking ? 1.0 / ratio : 1.0;
    std::vector<double> w;
    for (int k = 0; k < n; ++k) {
        const double centre = (double(first + k) + 0.5) * ratio - 0.5;
        const int nearest = std::clamp(int(std::floor(centre + 0.5)), 0, srcSize - 1);
        const int lo = int(std::clamp(std::floor(centre - support), 0.0, double(srcSize - 1)));
        const int hi = int(std::clamp(std::ceil(centre + support), 0.0, double(srcSize - 1)));
        w.resize(size_t(hi - lo + 1));
        for (int j = lo; j <= hi; ++j)
            w[j - lo] = f.value((double(j) - centre) * step);
        appendNormalised(r, lo, w, nearest);
    }
    return quantise(r);
}

AxisWeights boxAverageWeights(int srcSize, int dstSize, int first, int n) {
    RealWeights r;
    std::vector<double> w;
    for (int k = 0; k < n; ++k) {
        const int64_t i = first + k;
        const int lo = int(i * srcSize / dstSize);
        const int hi = std::max(lo + 1, int((i + 1) * srcSize / dstSize));
        w.assign(size_t(hi - lo), 1.0);
        appendNormalised(r, lo, w, lo);
    }
    return quantise(r);
}

} // namespace bordalys
