// The weight search on a 750 x 570 framed result (a 3000 x 2000 photo with
// taillemax 750, frame 40, shadow 10, extra 40), for a limit the step
// sequence meets at 55.
//   bench_save --export DIR       writes DIR/result.ppm (the saved pixels) and
//                                 prints "tailleko: N" and "quality: 55"
//   bench_save --save PPM N OUT   one save as a process: read, search, write
//   bench_save [benchmark flags]  the in-memory timings
// bench/save.sh runs these side by side with ImageMagick's jpeg:extent.

#include "output/jpeg_encoder.h"
#include "output/quality_search.h"
#include "output/save_framed.h"
#include "render/dessine.h"

#include <QDir>
#include <QImage>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

using namespace bordalys;

namespace {

// Smooth shading, hard edges and sensor-like noise: weighs like a photo.
Bitmap32 syntheticPhoto(int w, int h) {
    Bitmap32 b(w, h);
    std::mt19937 rng(42);
    std::normal_distribution<double> noise(0.0, 3.0);
    for (int y = 0; y < h; ++y) {
        TColor32* line = b.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const double u = double(x) / w, v = double(y) / h;
            double r = 120 + 80 * std::sin(6.0 * u + 2.0 * v) + 30 * std::sin(40.0 * u * v);
            double g = 110 + 70 * std::cos(5.0 * v - 3.0 * u) + 25 * std::sin(90.0 * u);
            double bl = 100 + 60 * std::sin(9.0 * (u + v)) + 20 * std::cos(150.0 * v);
            if ((x / 150 + y / 120) % 7 == 0)
                r = 230, g = 220, bl = 200; // flat bright patches
            if (std::abs(std::sin(30.0 * u) * std::cos(20.0 * v)) > 0.97)
                r = g = bl = 20; // edges
            const auto c = [&](double d) {
                return uint32_t(std::clamp(int(std::lround(d + noise(rng))), 0, 255));
            };
            line[x] = 0xFF000000u | c(r) << 16 | c(g) << 8 | c(bl);
        }
    }
    return b;
}

Bitmap32 framedResult() {
    FrameSettings s;
    s.taillemax = 750;
    s.taillecadre = 40;
    s.tailleombre = 10;
    s.supl = 40;
    RenderInputs in;
    in.photosource = syntheticPhoto(3000, 2000);
    in.photoorigSize = in.photosource.size();
    return dessine(s, in).result;
}

// The smallest limit in KB that the step sequence meets at 55, found by the
// one-by-one walk itself.
int limitMetAt55(const Bitmap32& result) {
    const int rows = result.height() - 1;
    const qint64 at55 = encodeJpeg(result, 55, rows).size();
    const int tailleko = int((at55 + 1023) / 1024);
    const QualityChoice c = chooseQuality(result, rows, qint64(tailleko) * 1024, MetadataSplice(), 1);
    if (c.quality != 55) {
        std::fprintf(stderr, "no limit in whole KB lands on 55 for this picture (got %d)\n", c.quality);
        std::exit(1);
    }
    return tailleko;
}

const Bitmap32& result() {
    static const Bitmap32 r = framedResult();
    return r;
}

void BM_WeightSearch(benchmark::State& state) {
    const Bitmap32& r = result();
    const qint64 limit = qint64(limitMetAt55(r)) * 1024;
    for (auto _ : state) {
        const QualityChoice c =
            chooseQuality(r, r.height() - 1, limit, MetadataSplice(), int(state.range(0)));
        benchmark::DoNotOptimize(c.file.data());
        if (c.quality != 55)
            state.SkipWithError("wrong quality");
    }
}
BENCHMARK(BM_WeightSearch)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EncodeOnce(benchmark::State& state) {
    const Bitmap32& r = result();
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeJpeg(r, int(state.range(0)), r.height() - 1).data());
}
BENCHMARK(BM_EncodeOnce)->Arg(95)->Arg(55)->Unit(benchmark::kMillisecond);

int exportPixels(const QString& dir) {
    const Bitmap32& r = result();
    const QImage pixels =
        r.image().copy(0, 0, r.width(), r.height() - 1).convertToFormat(QImage::Format_RGB888);
    if (!pixels.save(QDir(dir).filePath("result.ppm"), "PPM"))
        return 1;
    std::printf("pixels: %dx%d\ntailleko: %d\nquality: 55\n", pixels.width(), pixels.height(),
                limitMetAt55(r));
    return 0;
}

int saveAsProcess(const QString& ppm, int tailleko, const QString& out) {
    const QImage pixels(ppm);
    if (pixels.isNull())
        return 1;
    Bitmap32 r(pixels.width(), pixels.height() + 1); // and the spare row the renderer leaves
    r.clear(0xFFFFFFFF);
    r.draw(0, 0, Bitmap32(pixels));
    const SaveOutcome o = saveFramed(r, tailleko, ppm, out, SaveMode::Plain);
    std::printf("quality: %d\nbytes: %lld\n", o.quality, static_cast<long long>(o.bytes));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--export") == 0)
        return exportPixels(QString::fromLocal8Bit(argv[2]));
    if (argc == 5 && std::strcmp(argv[1], "--save") == 0)
        return saveAsProcess(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]),
                             QString::fromLocal8Bit(argv[4]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
