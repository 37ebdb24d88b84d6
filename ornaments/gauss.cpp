#include "ornaments/gauss.h"

#include "util/error.h"
#include "util/parallel.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace bordalys {
namespace {

// Values are summed in double precision in the order k = -n..n for every
// output value, as the plain one-line-at-a-time definition does; the loops
// below only change which values are summed side by side (a whole row at
// once, so the sums vectorise and the column pass walks memory row-wise).
// The products float x byte are exact in double, so the results are the same
// bit for bit whatever the compiler contracts into fused multiply-adds.

constexpr int kBlock = 1024; // doubles per block: a block of sums stays in L1

// The clones are chosen by an ifunc resolver that runs while the program is
// loaded, before ThreadSanitizer's runtime is up; that build takes the default.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define BORDALYS_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define BORDALYS_VECTOR_CLONES
#endif

BORDALYS_VECTOR_CLONES
void toDoubles(const uint8_t* in, double* out, int count) {
    for (int j = 0; j < count; ++j)
        out[j] = in[j];
}

// 255 from 255 on, 0 below 0, truncated in between.
BORDALYS_VECTOR_CLONES
void toBytes(const double* in, uint8_t* out, int count) {
    for (int j = 0; j < count; ++j)
        out[j] = uint8_t(int(std::min(std::max(in[j], 0.0), 255.0)));
}

// Adds taps t0..t0+G-1 to acc[begin..end), one after the other for each j,
// so that the running sum stays in a register for G taps. The first group
// starts the sums from 0.
template <int G, bool First>
[[gnu::always_inline]] inline void addTaps(const GaussKernel& kernel, const double* const* source, int t0,
                                           double* __restrict acc, int begin, int end) {
    double w[G];
    const double* __restrict in[G];
    for (int g = 0; g < G; ++g) {
        w[g] = kernel.at(t0 + g - kernel.n);
        in[g] = source[t0 + g];
    }
    for (int j = begin; j < end; ++j) {
        double v = First ? 0.0 : acc[j];
        for (int g = 0; g < G; ++g)
            v += w[g] * in[g][j];
        acc[j] = v;
    }
}

// acc[j] = sum over taps t = 0..2n of w[t - n] x source[t][j], in tap order;
// source[t] points at the values read by tap t.
BORDALYS_VECTOR_CLONES
void sumTaps(const GaussKernel& kernel, const double* const* source, int count, double* acc) {
    const int taps = 2 * kernel.n + 1;
    for (int begin = 0; begin < count; begin += kBlock) {
        const int end = std::min(count, begin + kBlock);
        int t = 0;
        if (taps >= 4) {
            addTaps<4, true>(kernel, source, 0, acc, begin, end);
            t = 4;
        } else {
            addTaps<1, true>(kernel, source, 0, acc, begin, end);
            t = 1;
        }
        for (; t + 4 <= taps; t += 4)
            addTaps<4, false>(kernel, source, t, acc, begin, end);
        for (; t < taps; ++t)
            addTaps<1, false>(kernel, source, t, acc, begin, end);
    }
}

struct Planes {
    uint8_t* bits;
    qsizetype stride;
    int width, height;
    uint8_t* row(int y) const { return bits + stride * y; }
};

// Rows [from, to) of `in` blurred along x into the same rows of `out`, which
// may be `in`: each row is read whole before it is written.
void rowPass(const Planes& in, const Planes& out, const GaussKernel& kernel, int from, int to) {
    const int n = kernel.n, m = in.width, count = 3 * m;
    std::vector<double> padded(size_t(3) * size_t(m + 2 * n));
    std::vector<double> acc(static_cast<size_t>(count));
    std::vector<const double*> taps(static_cast<size_t>(2 * n + 1));
    // Output i reads v[clamp(i - k)], that is padded[i - k + n]: tap k starts 3 (n - k) values in.
    for (int t = 0; t <= 2 * n; ++t)
        taps[size_t(t)] = padded.data() + 3 * (2 * n - t);
    for (int y = from; y < to; ++y) {
        // Edge pixels repeat n times on each side.
        toDoubles(in.row(y), padded.data() + 3 * n, count);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 3; ++c) {
                padded[size_t(3 * i + c)] = padded[size_t(3 * n + c)];
                padded[size_t(3 * (n + m + i) + c)] = padded[size_t(3 * (n + m - 1) + c)];
            }
        sumTaps(kernel, taps.data(), count, acc.data());
        toBytes(acc.data(), out.row(y), count);
    }
}

// The rows just outside a chunk of the column pass, as the row pass left
// them: the neighbouring chunks overwrite them meanwhile.
struct Halo {
    int from = 0, to = 0;              // the chunk
    std::vector<uint8_t> above, below; // rows [from - n, from) and [to, to + n), within the picture
};

Halo haloOf(const Planes& picture, int n, int from, int to) {
    Halo halo{from, to, {}, {}};
    const size_t line = size_t(3) * size_t(picture.width);
    for (int r = std::max(0, from - n); r < from; ++r)
        halo.above.insert(halo.above.end(), picture.row(r), picture.row(r) + line);
    for (int r = to; r < std::min(picture.height, to + n); ++r)
        halo.below.insert(halo.below.end(), picture.row(r), picture.row(r) + line);
    return halo;
}

// Rows [halo.from, halo.to) blurred along y in place. Each source row is
// converted to doubles once, into a ring of the 2n + 1 rows in reach, before
// the output row of the same index overwrites it: output i reads rows up to
// i + n, and a row leaves the ring only once no later output reads it.
void columnPass(const Planes& picture, const GaussKernel& kernel, const Halo& halo) {
    const int n = kernel.n, h = picture.height, count = 3 * picture.width, span = 2 * n + 1;
    std::vector<double> ring(size_t(span) * size_t(count));
    std::vector<int> held(size_t(span), -1);
    std::vector<double> acc(static_cast<size_t>(count));
    std::vector<const double*> taps(static_cast<size_t>(span));
    const int aboveFirst = std::max(0, halo.from - n);
    auto original = [&](int r) -> const uint8_t* {
        if (r < halo.from)
            return halo.above.data() + size_t(r - aboveFirst) * size_t(count);
        if (r >= halo.to)
            return halo.below.data() + size_t(r - halo.to) * size_t(count);
        return picture.row(r);
    };
    auto sourceRow = [&](int r) -> const double* {
        double* slot = ring.data() + size_t(r % span) * size_t(count);
        if (held[size_t(r % span)] != r) {
            toDoubles(original(r), slot, count);
            held[size_t(r % span)] = r;
        }
        return slot;
    };
    for (int i = halo.from; i < halo.to; ++i) {
        for (int t = 0; t <= 2 * n; ++t)
            taps[size_t(t)] = sourceRow(std::clamp(i - (t - n), 0, h - 1));
        sumTaps(kernel, taps.data(), count, acc.data());
        toBytes(acc.data(), picture.row(i), count);
    }
}

int defaultThreads(const QImage& picture) {
    // Below this, starting threads costs more than it saves.
    constexpr qint64 kPixelsPerThread = 64 * 1024;
    const qint64 pixels = qint64(picture.width()) * picture.height();
    return int(std::clamp<qint64>(pixels / kPixelsPerThread, 1, std::min(hardwareThreads(), 8)));
}

} // namespace

GaussKernel gaussKernel(double radius) {
    GaussKernel kernel;
    auto& w = kernel.weights;
    for (int j = -100; j <= 100; ++j) {
        const double t = j / radius;
        w[size_t(j + 100)] = float(std::exp(-(t * t) / 2.0));
    }
    double sum = 0.0;
    for (float v : w)
        sum += v;
    for (float& v : w)
        v = float(v / sum);

    // Drop the tails while what they add up to stays below half a grey level.
    const double delta = 1.0 / (2.0 * 255.0);
    int n = 100;
    double tail = 0.0;
    while (tail < delta && n > 1) {
        tail += 2.0 * kernel.at(n);
        --n;
    }
    kernel.n = n;
    sum = 0.0;
    for (int k = -n; k <= n; ++k)
        sum += kernel.at(k);
    for (int k = -n; k <= n; ++k)
        w[size_t(k + 100)] = float(kernel.at(k) / sum);
    return kernel;
}

void GBlur(QImage& picture, double radius) {
    GBlur(picture, radius, defaultThreads(picture));
}

void GBlur(QImage& picture, double radius, int threads) {
    if (picture.format() != QImage::Format_RGB888)
        throw Error("GBlur only works for 24-bit bitmaps");
    if (!(radius > 0.0) || !std::isfinite(radius) || picture.width() == 0 || picture.height() == 0)
        return;
    const GaussKernel kernel = gaussKernel(radius);

    // Both passes work in place, so the blur needs no second picture: a row
    // is read whole before it is written, and the column pass keeps the rows
    // in its reach (and its chunk's neighbours) apart.
    const int width = picture.width(), height = picture.height();
    const Planes image{picture.bits(), picture.bytesPerLine(), width, height}; // bits() detaches once, here
    parallelChunks(height, threads, [&](int from, int to) { rowPass(image, image, kernel, from, to); });

    const int chunks = std::clamp(threads, 1, height);
    std::vector<Halo> halos;
    for (int c = 0; c < chunks; ++c)
        halos.push_back(haloOf(image, kernel.n, int(int64_t(height) * c / chunks),
                               int(int64_t(height) * (c + 1) / chunks)));
    runWorkers(chunks, [&](int c) { columnPass(image, kernel, halos[size_t(c)]); });
}

} // namespace bordalys
