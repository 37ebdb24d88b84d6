// The weight search on a 750 x 570 framed result (a 3000 x 2000 photo with
// taillemax 750, frame 40, shadow 10, extra 40), for a limit the step
// sequence meets at 55.
//   bench_save --export DIR       writes DIR/result.ppm (the saved pixels) and
//                                 prints "tailleko: N" and "quality: 55"
//   bench_save --save PPM N OUT   one save as a process: read, search, write
//   bench_save --sizes PPM        "Q standard fitted": the bytes at each step
//                                 with the standard and the fitted tables
//   bench_save --table [PHOTO...] the quality chosen under limits around each
//                                 step, standard tables against fitted ones,
//                                 for the framed results and the photos given
//   bench_save [benchmark flags]  the in-memory timings
// bench/save.sh runs these side by side with ImageMagick's jpeg:extent.

#include "codecs/picture_loader.h"
#include "output/jpeg_encoder.h"
#include "output/quality_search.h"
#include "output/save_framed.h"
#include "render/dessine.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

Bitmap32 framedResult(int taillemax = 750) {
    FrameSettings s;
    s.taillemax = taillemax;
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

void BM_EncodeStandardTables(benchmark::State& state) {
    const Bitmap32& r = result();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            encodeJpeg(r, int(state.range(0)), r.height() - 1, HuffmanCoding::Standard).data());
}
BENCHMARK(BM_EncodeStandardTables)->Arg(95)->Arg(55)->Unit(benchmark::kMillisecond);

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

int printSizes(const QString& ppm) {
    const QImage pixels(ppm);
    if (pixels.isNull())
        return 1;
    const Bitmap32 image(pixels.convertToFormat(QImage::Format_ARGB32));
    for (const int q : kQualitySteps)
        std::printf("%d %lld %lld\n", q,
                    static_cast<long long>(encodeJpeg(image, q, -1, HuffmanCoding::Standard).size()),
                    static_cast<long long>(encodeJpeg(image, q).size()));
    return 0;
}

// Limits at the standard tables' weight of several steps: the walk with them
// lands on that step; the search with fitted tables on it or higher.
void printTableRows(const QString& name, const Bitmap32& picture) {
    const int rows = picture.height() - 1;
    std::vector<qint64> standard;
    for (const int q : kQualitySteps)
        standard.push_back(encodeJpeg(picture, q, rows, HuffmanCoding::Standard).size());
    int previous = 0;
    for (size_t i = 0; i < standard.size(); i += 2) {
        const int tailleko = int((standard[i] + 1023) / 1024);
        if (tailleko == previous)
            continue; // small pictures: several steps in the same kilobyte
        previous = tailleko;
        size_t walk = 0;
        while (walk + 1 < standard.size() && standard[walk] > qint64(tailleko) * 1024)
            ++walk;
        const QualityChoice fitted = chooseQuality(picture, rows, qint64(tailleko) * 1024, MetadataSplice());
        std::printf("%-28s %5dx%-5d %8d %7d %6d %13lld %12lld\n", name.toUtf8().constData(), picture.width(),
                    rows, tailleko, kQualitySteps[walk], fitted.quality,
                    static_cast<long long>(standard[walk]), static_cast<long long>(fitted.file.size()));
    }
}

int printTable(int argc, char** argv) {
    std::printf("%-28s %11s %8s %7s %6s %13s %12s\n", "picture", "size", "limit KB", "before", "after",
                "bytes before", "bytes after");
    printTableRows("framed, taillemax 750", result());
    printTableRows("framed, taillemax 2000", framedResult(2000));
    for (int i = 2; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        try {
            const Bitmap32 photo = loadPicture(path);
            Bitmap32 r(photo.width(), photo.height() + 1);
            r.clear(0xFFFFFFFF);
            r.draw(0, 0, photo);
            printTableRows(QFileInfo(path).fileName(), r);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", argv[i], e.what());
        }
    }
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
    // The renderer measures its texts' fonts: a GUI application, no display.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--sizes") == 0)
        return printSizes(QString::fromLocal8Bit(argv[2]));
    if (argc >= 2 && std::strcmp(argv[1], "--table") == 0)
        return printTable(argc, argv);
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
