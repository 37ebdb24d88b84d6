// Turning a 24-megapixel photo upright, against Qt's own rotation of the same
// picture (the peer), side by side in one run.
#include "exif/orientation.h"

#include <QTransform>
#include <benchmark/benchmark.h>

using namespace bordalys;

namespace {

// The largest value added is 5999 * 7 + 3999 * 13 = 93980, which stays below 2^24, so the sum
// never carries into the alpha byte and each pixel remains opaque.
Bitmap32 photo24mp() {
    Bitmap32 b(6000, 4000);
    for (int y = 0; y < b.height(); ++y) {
        TColor32* line = b.scanLine(y);
        for (int x = 0; x < b.width(); ++x)
            line[x] = 0xFF000000u | TColor32(x * 7 + y * 13);
    }
    return b;
}

// turnPhoto changes the bitmap it is given, so each iteration starts from a new copy; otherwise
// the second one would turn an already turned photo. The copy is made while the clock is paused.
void ours(benchmark::State& state, PhotoTurn turn) {
    const Bitmap32 source = photo24mp();
    for (auto _ : state) {
        state.PauseTiming();
        Bitmap32 photo(source.image().copy()); // unshared, as a freshly decoded photo
        state.ResumeTiming();
        turnPhoto(photo, turn);
        benchmark::DoNotOptimize(photo.image().constBits());
    }
}

// transformed() leaves source untouched and returns a new image, so no copy is needed, and
// allocating the result counts in the time.
void qtPeer(benchmark::State& state, int degrees) {
    const Bitmap32 source = photo24mp();
    for (auto _ : state) {
        QImage turned = source.image().transformed(QTransform().rotate(degrees));
        benchmark::DoNotOptimize(turned.constBits());
    }
}

} // namespace

BENCHMARK_CAPTURE(ours, clockwise90, PhotoTurn::Clockwise90)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(qtPeer, clockwise90, 90)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ours, counterClockwise90, PhotoTurn::CounterClockwise90)->Unit(benchmark::kMillisecond);
// Positive degrees turn clockwise in Qt's y-down coordinates, so a quarter turn counter-clockwise
// is 360 - 90 = 270.
BENCHMARK_CAPTURE(qtPeer, counterClockwise90, 270)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ours, half, PhotoTurn::Half)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(qtPeer, half, 180)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
