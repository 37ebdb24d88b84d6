// Opening a JPEG photo through the picture loader (file read, decode into the
// ARGB32 bitmap), timed so bench/decode.sh can set it beside djpeg.
// The photo is named by BORDALYS_BENCH_JPEG.

#include "codecs/picture_loader.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

void BM_LoadJpeg(benchmark::State& state) {
    const char* path = std::getenv("BORDALYS_BENCH_JPEG");
    if (!path) {
        state.SkipWithError("BORDALYS_BENCH_JPEG is not set");
        return;
    }
    bordalys::initDecoders();
    for (auto _ : state) {
        bordalys::Bitmap32 picture = bordalys::loadPicture(QString::fromLocal8Bit(path));
        benchmark::DoNotOptimize(picture.scanLine(picture.height() - 1));
    }
}
BENCHMARK(BM_LoadJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
