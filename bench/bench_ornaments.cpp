// The frame ornaments on their own and inside a whole render.
//
// GBlur_750x570 is the picture the renderer blurs for a 750-pixel output;
// bench/ornaments.sh runs GraphicsMagick on the same picture beside it
// (BORDALYS_BENCH_PICTURE names a file to blur instead of noise).
//
// Scene/* renders a 6000 x 4000 photo at full size (and at the default 750),
// then times each ornament call of that render alone, on the same sizes, so
// the split per step can be read off.

#include "codecs/picture_loader.h"
#include "ornaments/border_lines.h"
#include "ornaments/frames.h"
#include "ornaments/gauss.h"
#include "ornaments/shadow.h"
#include "render/dessine.h"
#include "render/layout.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>

using namespace bordalys;

namespace {

// The fixed seed gives the same pixels on every run, which keeps timings comparable. The generator
// wraps modulo 2^32; its low bits repeat quickly, so the shift drops eight of them, and the 24
// bits left cannot reach the alpha byte.
Bitmap32 noise(int w, int h) {
    Bitmap32 b(w, h);
    uint32_t v = 12345;
    for (int y = 0; y < h; ++y) {
        TColor32* line = b.scanLine(y);
        for (int x = 0; x < w; ++x) {
            v = v * 1664525u + 1013904223u;
            line[x] = 0xFF000000u | (v >> 8);
        }
    }
    return b;
}

// A file named by the variable is blurred at its own size; only the noise is sure to be 750 x 570.
QImage benchPicture() {
    if (const char* path = std::getenv("BORDALYS_BENCH_PICTURE"))
        return loadPicture(QString::fromLocal8Bit(path)).image().convertToFormat(QImage::Format_RGB888);
    return noise(750, 570).image().convertToFormat(QImage::Format_RGB888);
}

void GBlur_750x570(benchmark::State& state) {
    const QImage source = benchPicture();
    const int threads = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // GBlur works in place, so each iteration needs a deep copy, or it would blur the previous
        // result again.
        QImage picture = source.copy();
        state.ResumeTiming();
        // The argument 0 stands for calling GBlur without a thread count, which leaves the choice
        // to its default; 1 is passed on as it is.
        if (threads == 0)
            GBlur(picture, 4.0);
        else
            GBlur(picture, 4.0, threads);
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(GBlur_750x570)->Arg(0)->Arg(1)->ArgName("threads")->Unit(benchmark::kMillisecond);

// The benchmark arguments are cast to this enum, so its order fixes what 0, 1 and 2 mean in
// sceneArgs and blurArgs.
enum class Scene { Moulded3DInternalShadow, Moulded3DExternalShadow, BlurredFrame };

FrameSettings sceneSettings(Scene scene, int taillemax) {
    FrameSettings s;
    s.taillemax = taillemax;
    s.taillecadre = 40;
    s.tailleombre = 10;
    s.supl = 40;
    s.lis1 = s.lis2 = s.lis3 = 2;
    s.couleurcadre32 = 0xFFD0C8B0;
    s.troisd = true;
    s.repet = 3;
    s.ombreexterne = scene != Scene::Moulded3DInternalShadow;
    if (scene == Scene::BlurredFrame) {
        s.typecadre = ImageFlou;
        s.supl = 0;
    }
    return s;
}

// Built on the first call and then shared, so a filtered run that needs no photo skips filling
// 6000 * 4000 * 4 = 96 million bytes.
const Bitmap32& photo() {
    static const Bitmap32 p = noise(6000, 4000);
    return p;
}

// taillemax for a full-size render of the photo: the photo is not scaled.
int fullSize(const FrameSettings& s) {
    // With the scenes' taillecadre of 40 and tailleombre of 10 this gives 6000 + 80 + 10 = 6090.
    return 6000 + 2 * s.taillecadre + s.tailleombre;
}

// The order matters: fullSize reads the frame and shadow sizes from s, and the layout must be
// computed after taillemax has its final value. W and H are reported beside the timings.
void prepare(benchmark::State& state, FrameSettings& s, FrameLayout& l) {
    s = sceneSettings(Scene(state.range(0)), 750);
    if (state.range(1) != 0)
        s.taillemax = fullSize(s);
    l = computeLayout(photo().size(), s);
    state.counters["W"] = l.W;
    state.counters["H"] = l.H;
}

void Dessine(benchmark::State& state) {
    FrameSettings s;
    FrameLayout l;
    prepare(state, s, l);
    for (auto _ : state) {
        // New inputs without a cache on each iteration, so they carry no scaled photo over from
        // the previous render.
        RenderInputs in;
        in.photosource = photo();
        const RenderResult r = dessine(s, in);
        benchmark::DoNotOptimize(r.result.image().constBits());
    }
}

void Frame(benchmark::State& state) {
    FrameSettings s;
    FrameLayout l;
    prepare(state, s, l);
    // An external shadow takes E off the width and height of the tile; with an internal one the
    // tile would cover the whole picture.
    const int E = s.ombreexterne ? l.E : 0;
    const QImage tile = s.isType(ImageFlou)
                            ? noise(l.W - E, l.H - E).image().convertToFormat(QImage::Format_RGB888)
                            : QImage();
    Bitmap32 image(l.W, l.H);
    for (auto _ : state) {
        if (s.troisd)
            CreeCadre3D(image, l.W, l.H, s, tile);
        else
            CreeCadreRemp(image, l.W, l.H, s, tile);
        benchmark::DoNotOptimize(image.image().constBits());
    }
}

void Shadow(benchmark::State& state) {
    FrameSettings s;
    FrameLayout l;
    prepare(state, s, l);
    Bitmap32 image(l.W, l.H);
    for (auto _ : state) {
        PaintOmbre(image, l.shadowRect, s);
        benchmark::DoNotOptimize(image.image().constBits());
    }
}

void BorderLines(benchmark::State& state) {
    FrameSettings s;
    FrameLayout l;
    prepare(state, s, l);
    Bitmap32 image(l.W, l.H);
    for (auto _ : state) {
        // For a W of 750 the first value is 325, and 325 + 100 = 425 leaves 325 on the other side,
        // so the gap sits in the middle.
        drawBorderLines(image, l.W, l.H, s, TitleGap{l.W / 2 - 50, 100, 3});
        benchmark::DoNotOptimize(image.image().constBits());
    }
}

// The blur of the frame area, for the blurred frame only.
void FrameBlur(benchmark::State& state) {
    FrameSettings s;
    FrameLayout l;
    prepare(state, s, l);
    // E is subtracted without a test because blurArgs runs only scene 2, whose shadow is external;
    // the size then matches the tile in Frame.
    const QImage source = noise(l.W - l.E, l.H - l.E).image().convertToFormat(QImage::Format_RGB888);
    for (auto _ : state) {
        state.PauseTiming();
        QImage picture = source.copy();
        state.ResumeTiming();
        GBlur(picture, 4.0);
        benchmark::DoNotOptimize(picture.constBits());
    }
}

void sceneArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"scene", "full"});
    for (int full : {1, 0})
        for (int scene = 0; scene < 3; ++scene)
            b->Args({scene, full});
    b->Unit(benchmark::kMillisecond);
}

void blurArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"scene", "full"})->Args({2, 1})->Args({2, 0})->Unit(benchmark::kMillisecond);
}

BENCHMARK(Dessine)->Apply(sceneArgs);
BENCHMARK(Frame)->Apply(sceneArgs);
BENCHMARK(Shadow)->Apply(sceneArgs);
BENCHMARK(BorderLines)->Apply(sceneArgs);
BENCHMARK(FrameBlur)->Apply(blurArgs);

} // namespace

int main(int argc, char** argv) {
    // Must come before the QGuiApplication, which picks its platform when constructed. A value
    // already in the environment is kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
