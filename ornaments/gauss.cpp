#include "ornaments/gauss.h"

#include "util/error.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <system_error>
#include <thread>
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

uint8_t toByte(double s) {
    if (s >= 255.0)
        return 255;
    if (s < 0.0)
        return 0;
    return uint8_t(int(s));
}

// acc[j] = sum over taps t = 0..2n of w[t - n] x source[t][j], in tap order.
// source[t] points at the values read by tap t.
void sumTaps(const GaussKernel& kernel, const double* const* source, int count, double* acc) {
    const int n = kernel.n;
    for (int begin = 0; begin < count; begin += kBlock) {
        const int end = std::min(count, begin + kBlock);
        std::fill(acc + begin, acc + end, 0.0);
        for (int t = 0; t <= 2 * n; ++t) {
            const double w = kernel.at(t - n);
            const double* in = source[t];
            for (int j = begin; j < end; ++j)
                acc[j] += w * in[j];
        }
    }
}

struct Planes {
    uint8_t* bits;
    qsizetype stride;
    int width, height;
    uint8_t* row(int y) const { return bits + stride * y; }
};

// Rows [from, to) of `in` blurred along x into the same rows of `out`.
void rowPass(const Planes& in, const Planes& out, const GaussKernel& kernel, int from, int to) {
    const int n = kernel.n, m = in.width, count = 3 * m;
    std::vector<double> padded(size_t(3) * size_t(m + 2 * n));
    std::vector<double> acc(static_cast<size_t>(count));
    std::vector<const double*> taps(static_cast<size_t>(2 * n + 1));
    // Output i reads v[clamp(i - k)], that is padded[i - k + n]: tap k starts 3 (n - k) values in.
    for (int t = 0; t <= 2 * n; ++t)
        taps[size_t(t)] = padded.data() + 3 * (2 * n - t);
    for (int y = from; y < to; ++y) {
        const uint8_t* line = in.row(y);
        for (int i = -n; i < m + n; ++i) {
            const uint8_t* px = line + 3 * std::clamp(i, 0, m - 1);
            double* p = padded.data() + 3 * (i + n);
            p[0] = px[0];
            p[1] = px[1];
            p[2] = px[2];
        }
        sumTaps(kernel, taps.data(), count, acc.data());
        uint8_t* target = out.row(y);
        for (int j = 0; j < count; ++j)
            target[j] = toByte(acc[j]);
    }
}

// Rows [from, to) of the result, blurred along y from `in`. Each source row
// is converted to doubles once, into a ring of the 2n + 1 rows in reach.
void columnPass(const Planes& in, const Planes& out, const GaussKernel& kernel, int from, int to) {
    const int n = kernel.n, h = in.height, count = 3 * in.width, span = 2 * n + 1;
    std::vector<double> ring(size_t(span) * size_t(count));
    std::vector<int> held(size_t(span), -1);
    std::vector<double> acc(static_cast<size_t>(count));
    std::vector<const double*> taps(static_cast<size_t>(span));
    auto sourceRow = [&](int r) -> const double* {
        double* slot = ring.data() + size_t(r % span) * size_t(count);
        if (held[size_t(r % span)] != r) {
            const uint8_t* line = in.row(r);
            for (int j = 0; j < count; ++j)
                slot[j] = line[j];
            held[size_t(r % span)] = r;
        }
        return slot;
    };
    for (int i = from; i < to; ++i) {
        for (int t = 0; t <= 2 * n; ++t)
            taps[size_t(t)] = sourceRow(std::clamp(i - (t - n), 0, h - 1));
        sumTaps(kernel, taps.data(), count, acc.data());
        uint8_t* target = out.row(i);
        for (int j = 0; j < count; ++j)
            target[j] = toByte(acc[j]);
    }
}

// Splits rows [0, rows) into `threads` ranges run side by side.
// A failure in any range (an allocation) is raised once all have stopped.
template <class Work> void inParallel(int rows, int threads, Work work) {
    threads = std::clamp(threads, 1, std::max(rows, 1));
    std::vector<std::exception_ptr> failures(static_cast<size_t>(threads));
    auto guarded = [&](int index) {
        try {
            work(int(int64_t(rows) * index / threads), int(int64_t(rows) * (index + 1) / threads));
        } catch (...) {
            failures[size_t(index)] = std::current_exception();
        }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) {
        try {
            pool.emplace_back(guarded, t);
        } catch (const std::system_error&) { // no thread to be had: do it here
            guarded(t);
        }
    }
    guarded(0);
    for (std::thread& thread : pool)
        thread.join();
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

int defaultThreads(const QImage& picture) {
    // Below this, starting threads costs more than it saves.
    constexpr qint64 kPixelsPerThread = 64 * 1024;
    const qint64 pixels = qint64(picture.width()) * picture.height();
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    return int(std::clamp<qint64>(pixels / kPixelsPerThread, 1, std::min(cores, 8)));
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

    const int width = picture.width(), height = picture.height();
    const Planes image{picture.bits(), picture.bytesPerLine(), width, height}; // bits() detaches once, here
    std::vector<uint8_t> rows(size_t(3) * size_t(width) * size_t(height));
    const Planes blurredRows{rows.data(), qsizetype(3) * width, width, height};

    inParallel(height, threads, [&](int from, int to) { rowPass(image, blurredRows, kernel, from, to); });
    inParallel(height, threads, [&](int from, int to) { columnPass(blurredRows, image, kernel, from, to); });
}

} // namespace bordalys
