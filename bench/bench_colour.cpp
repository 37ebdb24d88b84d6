// Converting a 24-megapixel Adobe RGB photo into sRGB before it is framed,
// on all cores and on one, against Qt's own conversion of the same picture
// between the same spaces (the peer), side by side in one run; then the
// preview's conversion of a 1000 x 700 picture for a display.
#include "colour/colour_conversion.h"
#include "synthetic_photo.h"
#include "util/parallel.h"

#include <QColorSpace>
#include <benchmark/benchmark.h>

using namespace bordalys;

namespace {

const ColourProfile& adobe() {
    static const ColourProfile profile{QColorSpace(QColorSpace::AdobeRgb).iccProfile()};
    return profile;
}

void ours(benchmark::State& state, int threads) {
    const Bitmap32 photo = makePhoto(6000, 4000);
    const ThreadBudget budget(threads > 0 ? threads : hardwareThreads());
    for (auto _ : state) {
        const Bitmap32 converted = convertedToSrgb(photo, adobe());
        benchmark::DoNotOptimize(converted.image().constBits());
    }
}

void qtPeer(benchmark::State& state) {
    QImage photo = makePhoto(6000, 4000).image();
    photo.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));
    for (auto _ : state) {
        const QImage converted = photo.convertedToColorSpace(QColorSpace(QColorSpace::SRgb));
        benchmark::DoNotOptimize(converted.constBits());
    }
}

void preview(benchmark::State& state) {
    const QImage shown = makePhoto(1000, 700).image();
    setDisplayProfile(QColorSpace(QColorSpace::DisplayP3).iccProfile());
    for (auto _ : state) {
        const QImage converted = forDisplay(shown, {});
        benchmark::DoNotOptimize(converted.constBits());
    }
    setDisplayProfile({});
}

} // namespace

BENCHMARK_CAPTURE(ours, allCores, 0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ours, oneCore, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(qtPeer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(preview)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
