// Opening a photo through the picture loader (file read, decode into the
// ARGB32 bitmap), timed so bench/decode.sh can set it beside each library's
// own tool: a JPEG named by BORDALYS_BENCH_JPEG (beside djpeg), a HEIC named
// by BORDALYS_BENCH_HEIC (beside heif-convert), a DNG named by
// BORDALYS_BENCH_RAW (beside dcraw_emu).

#include "codecs/picture_loader.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

void BM_LoadPicture(benchmark::State& state, const char* variable) {
    const char* path = std::getenv(variable);
    if (!path) {
        state.SkipWithError((std::string(variable) + " is not set").c_str());
        return;
    }
    bordalys::initDecoders();
    for (auto _ : state) {
        bordalys::Bitmap32 picture = bordalys::loadPicture(QString::fromLocal8Bit(path));
        benchmark::DoNotOptimize(picture.scanLine(picture.height() - 1));
    }
}
BENCHMARK_CAPTURE(BM_LoadPicture, jpeg, "BORDALYS_BENCH_JPEG")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LoadPicture, heic, "BORDALYS_BENCH_HEIC")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LoadPicture, raw, "BORDALYS_BENCH_RAW")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
