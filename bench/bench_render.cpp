// The render's one costly step measured: shrinking a 6000 x 4000 photo with
// the default Lanczos kernel, inside a whole render at taillemax 750 (with and
// without the texts and the EXIF block) and as a bare stretch to 750 x 500. `--export DIR` writes the
// synthetic photo and our 750 x 500 result as PPM, so bench/render.sh can run peers on the same pixels.

#include "bench/synthetic_photo.h"
#include "render/dessine.h"
#include "render/mask.h"
#include "resample/resampler.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace bordalys;

namespace {

const Bitmap32& photo() {
    static const Bitmap32 p = makePhoto(6000, 4000);
    return p;
}

Bitmap32 stretchLanczos(int threads) {
    Bitmap32 out(750, 500);
    const auto r = createResampler(3, 6, 0);
    r->setThreadCount(threads);
    r->stretch(out, out.boundsRect(), photo());
    return out;
}

// Argument: 1 to draw the three texts and the EXIF block, 0 without them.
void BM_RenderDessine(benchmark::State& state) {
    FrameSettings settings; // Lanczos, default mode, taillemax 750
    RenderInputs in;
    in.photosource = photo();
    in.photoorigSize = photo().size();
    if (state.range(0) != 0) {
        settings.titre = "Les Calanques";
        settings.titre2 = "Marseille, juin 2024";
        settings.signature = "Jean Dupont";
        settings.fonttitre.Height = -24;
        settings.infosexifs = true;
        settings.posexif = 1;
        Bitmap32 notes(240, 320); // about the main window's notes image
        notes.clear(0xFFFFFFE0);
        in.creenote = [notes] { return notes; };
    }
    for (auto _ : state) {
        RenderResult r = dessine(settings, in);
        benchmark::DoNotOptimize(r.result.image().constBits());
    }
}
BENCHMARK(BM_RenderDessine)->ArgName("texts")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The mask picture of a "Masque" frame, 3000 x 2000: made two-level once per
// load, then only placed and merged by each render.
Bitmap32 maskPicture() {
    Bitmap32 b(3000, 2000);
    b.clear(0xFFFFFFFF);
    b.fillRect(QRect(0, 0, 3000, 150), 0xFF604020);
    b.fillRect(QRect(0, 1850, 3000, 150), 0xFF604020);
    return b;
}

void BM_MaskLoad(benchmark::State& state) {
    const Bitmap32 picture = maskPicture();
    for (auto _ : state) {
        Bitmap32 mask = maskFromPicture(picture, clWhite);
        benchmark::DoNotOptimize(mask.image().constBits());
    }
}
BENCHMARK(BM_MaskLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderMask(benchmark::State& state) {
    FrameSettings settings;
    settings.typecadre = Masque;
    settings.motifpath = "mask.png";
    RenderInputs in;
    in.photosource = photo();
    in.photoorigSize = photo().size();
    in.masklayer.bitmap = maskFromPicture(maskPicture(), clWhite);
    for (auto _ : state) {
        RenderResult r = dessine(settings, in);
        benchmark::DoNotOptimize(r.result.image().constBits());
    }
}
BENCHMARK(BM_RenderMask)->Unit(benchmark::kMillisecond)->UseRealTime();

// Argument: thread count, 0 for all cores.
void BM_StretchLanczos(benchmark::State& state) {
    photo();
    for (auto _ : state) {
        Bitmap32 out = stretchLanczos(int(state.range(0)));
        benchmark::DoNotOptimize(out.image().constBits());
    }
}
BENCHMARK(BM_StretchLanczos)
    ->ArgName("threads")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Binary PPM (P6), written beside its final name and renamed into place.
bool writePpm(const Bitmap32& b, const std::string& path) {
    const std::string tmp = path + ".part";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f)
        return false;
    std::fprintf(f, "P6\n%d %d\n255\n", b.width(), b.height());
    std::vector<unsigned char> line(size_t(b.width()) * 3);
    bool ok = true;
    for (int y = 0; y < b.height() && ok; ++y) {
        const TColor32* s = b.scanLine(y);
        for (int x = 0; x < b.width(); ++x) {
            line[3 * x] = redOf(s[x]);
            line[3 * x + 1] = greenOf(s[x]);
            line[3 * x + 2] = blueOf(s[x]);
        }
        ok = std::fwrite(line.data(), 1, line.size(), f) == line.size();
    }
    ok = std::fclose(f) == 0 && ok;
    if (ok)
        ok = std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok)
        std::remove(tmp.c_str());
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    // The texts' fonts need a GUI application; none needs a display.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--export") == 0) {
        const std::string dir = argv[2];
        if (!writePpm(photo(), dir + "/source.ppm") || !writePpm(stretchLanczos(0), dir + "/ours.ppm")) {
            std::fprintf(stderr, "cannot write into %s\n", dir.c_str());
            return 1;
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
