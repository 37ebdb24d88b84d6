// The frame editor's re-rendering on a 24-megapixel photo at taillemax 750:
// the first render, then re-renders after changing the frame colour, a line
// width, the shadow colour, the shadow size and a title, each as a ratio to
// the first (the scaled photo is kept while its size and the resampler stay);
// then, in the window on the offscreen platform, the time from a control
// change to the repainted preview. Medians of REPEATS runs (default 7).

#include "bench/synthetic_photo.h"
#include "editor/window/editor_window.h"
#include "render/dessine.h"
#include "session/session.h"
#include "widgets/color_combo_widget.h"

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace bordalys;

namespace {

int repeats() {
    const char* r = std::getenv("REPEATS");
    return r && std::atoi(r) > 0 ? std::atoi(r) : 7;
}

double medianMs(const std::function<void(int)>& run) {
    std::vector<double> times;
    for (int i = 0; i < repeats(); ++i) {
        const auto start = std::chrono::steady_clock::now();
        run(i);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

struct Change {
    const char* name;
    void (*apply)(FrameSettings&, int i);
};

const Change changes[] = {
    {"frame colour", [](FrameSettings& s, int i) { s.couleurcadre32 = i % 2 ? 0xFF203040 : 0xFF405060; }},
    {"line width", [](FrameSettings& s, int i) { s.lis1 = 1 + i % 2 * 3; }},
    {"shadow colour", [](FrameSettings& s, int i) { s.ombrecolor = i % 2 ? 0x404040 : 0x808080; }},
    {"title", [](FrameSettings& s, int i) { s.titre = i % 2 ? "Coucher de soleil" : "Lever du jour"; }},
    {"shadow size (resamples)", [](FrameSettings& s, int i) { s.tailleombre = 11 + i; }},
};

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const Bitmap32 photo = makePhoto(6000, 4000);

    FrameSettings base;
    base.tailleombre = 10;
    base.supl = 40;
    RenderInputs in;
    in.photosource = photo;
    in.photoorigSize = photo.size();
    const double first = medianMs([&](int) { dessine(base, in); });
    std::printf("render of a 6000x4000 photo at taillemax 750, median of %d runs\n", repeats());
    std::printf("%-28s %9s %9s\n", "", "ms", "x first");
    std::printf("%-28s %9.1f %9.3f\n", "first render", first, 1.0);
    for (const Change& c : changes) {
        ScaledPhotoCache cache;
        in.cache = &cache;
        dessine(base, in);
        const double t = medianMs([&](int i) {
            FrameSettings s = base;
            c.apply(s, i);
            dessine(s, in);
        });
        std::printf("%-28s %9.1f %9.3f\n", c.name, t, t / first);
    }

    // The window: a colour chosen in lis1color renders and repaints the preview.
    Session session;
    session.setPhotosource(photo);
    EditorWindow editor(session);
    editor.show();
    editor.activateWindow();
    QTest::qWaitForWindowActive(&editor);
    editor.dessine();
    auto* lis1color = editor.findChild<ColorCombo*>("lis1color");
    QWidget* preview = editor.findChild<QWidget*>("ImgView321");
    const double window = medianMs([&](int i) {
        lis1color->setColor(i % 2 ? 0x00FF00 : 0x0000FF);
        preview->repaint();
    });
    std::printf("%-28s %9.1f %9.3f\n", "window: change to repaint", window, window / first);
    return 0;
}
