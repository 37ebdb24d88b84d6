// Cropping a 24-megapixel photo (6000 x 4000) and handing it to the editor,
// and the selection arithmetic around it.
//   bench_crop --memory               one crop and hand-over, with the pixel
//                                     memory it made against the photo's size
//   bench_crop --process IN OUT F     read IN, apply format F to the whole
//                                     picture, crop, write OUT (PPM): a process
//                                     to time beside ImageMagick's -crop
//   bench_crop --plan W H F           prints the crop geometry (WxH+X+Y)
//   bench_crop [benchmark flags]      the in-memory timings
// bench/crop.sh runs these side by side with ImageMagick.

#include "crop/adapt_taillemax.h"
#include "crop/crop_data.h"
#include "crop/crop_picture.h"
#include "session/session.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <malloc.h>

using namespace bordalys;

namespace {

const FrameValues kFrame{750, 40, 10, 40};

Bitmap32 photo24() {
    Bitmap32 b(6000, 4000);
    for (int y = 0; y < b.height(); ++y) {
        TColor32* line = b.scanLine(y);
        for (int x = 0; x < b.width(); ++x)
            line[x] =
                0xFF000000u | uint32_t(x & 255) << 16 | uint32_t(y & 255) << 8 | uint32_t((x + y) & 255);
    }
    return b;
}

const Bitmap32& photo() {
    static const Bitmap32 p = photo24();
    return p;
}

// A session holding the photo as opened, with format `format` applied.
void prepare(Session& session, int format) {
    FrameSettings s = session.settings();
    s.taillemax = kFrame.taillemax, s.taillecadre = kFrame.taillecadre;
    s.tailleombre = kFrame.tailleombre, s.supl = kFrame.supl;
    session.setSettings(s);
    session.setTaillemaxuser(s.taillemax);
    CropData c = cropDataFor(photo());
    c.fmtsel = format;
    c.selectAll(kFrame);
    session.setCrop(c);
}

void BM_FmtselClick(benchmark::State& state) {
    CropData c = cropDataFor(photo());
    c.fmtsel = int(state.range(0));
    for (auto _ : state) {
        c.selectAll(kFrame);
        benchmark::DoNotOptimize(c.location);
    }
}
BENCHMARK(BM_FmtselClick)->DenseRange(0, kSelectionFormatCount - 1);

// The longest search: no size reaches the ratio, every size down to the
// renderer's floor is tried.
void BM_AdapttaillemaxAllRounds(benchmark::State& state) {
    const FrameValues frame{int(state.range(0)), 0, 0, 0};
    for (auto _ : state)
        benchmark::DoNotOptimize(adapttaillemax(50.0, QSize(6000, 3999), frame, 1));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AdapttaillemaxAllRounds)->Arg(1000)->Arg(6000);

// "Encadrer la Photo" without the render: the crop of the 24 MP photo
// (item 4 "Carré": a plain copy; item 8 "Cadre entier 4/3": a stretch by a row)
// handed to the editor.
void BM_CropAndHandOver(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Session session;
        prepare(session, int(state.range(0)));
        state.ResumeTiming();
        session.frameCrop();
        benchmark::DoNotOptimize(session.photosource().image().constBits());
    }
}
BENCHMARK(BM_CropAndHandOver)->Arg(FormatCarre)->Arg(FormatCadre4x3)->Unit(benchmark::kMillisecond);

size_t heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

int reportMemory() {
    const size_t photoBytes = size_t(photo().image().sizeInBytes());
    for (int format : {int(FormatCarre), int(FormatCadre4x3)}) {
        Session session;
        prepare(session, format);
        const size_t before = heapInUse();
        session.frameCrop();
        const size_t made = heapInUse() - before;
        const bool shared =
            session.photosource().image().constBits() == session.crop().imgrecadree.image().constBits();
        std::printf(
            "format %d: crop %dx%d, pixel memory made %.1f MB for a %.1f MB photo (%.2f of one copy), "
            "editor and crop window share it: %s\n",
            format, session.photosource().width(), session.photosource().height(), made / 1e6,
            photoBytes / 1e6, double(made) / double(photoBytes), shared ? "yes" : "no");
    }
    return 0;
}

std::optional<CropPlan> planFor(QSize size, int format) {
    CropSelection s;
    s.picture = size;
    s.rapportorig = size.width() > size.height() ? double(size.width()) / size.height()
                                                 : double(size.height()) / size.width();
    s.fmtsel = format;
    s.selectAll(kFrame);
    return cropPlan(s.selrect, size);
}

int printPlan(int w, int h, int format) {
    const auto plan = planFor(QSize(w, h), format);
    if (!plan)
        return 1;
    std::printf("%dx%d+%d+%d\n", plan->source.width(), plan->source.height(), plan->source.left(),
                plan->source.top());
    return 0;
}

int cropAsProcess(const char* in, const char* out, int format) {
    const Bitmap32 picture{QImage(QString::fromLocal8Bit(in))};
    const auto plan = planFor(picture.size(), format);
    if (picture.empty() || !plan)
        return 1;
    return cropPicture(picture, *plan).image().convertToFormat(QImage::Format_RGB888).save(out, "PPM") ? 0
                                                                                                       : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "--memory") == 0)
        return reportMemory();
    if (argc == 5 && std::strcmp(argv[1], "--plan") == 0)
        return printPlan(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    if (argc == 5 && std::strcmp(argv[1], "--process") == 0)
        return cropAsProcess(argv[2], argv[3], std::atoi(argv[4]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
