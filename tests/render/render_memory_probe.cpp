// One render of a 24-megapixel photo in a process of its own, for the memory
// check and the render benchmark:
//   render_memory_probe TYPECADRE TAILLEMAX [RESAMPLER]
// prints "photo OUTPUTS PEAK": the photo's bytes, those of the images the
// render hands back (the result image, and the fill tile it made for
// "Motif" and "Image Flou  "), and how much the process's resident memory
// grew from before the photo existed to the render's peak.

#include "image/photo_memory.h"
#include "render/dessine.h"
#include "util/peak_memory.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

using namespace bordalys;

namespace {

// Photo-like enough for every step (gradients and noise); what matters here
// is that every pixel is written, as a decoder writes them.
Bitmap32 makePhoto(int w, int h) {
    Bitmap32 photo(allocatePhotoImage(w, h, DecodeLimits{}));
    uint32_t noise = 12345;
    for (int y = 0; y < h; ++y) {
        TColor32* line = photo.scanLine(y);
        for (int x = 0; x < w; ++x) {
            noise = noise * 1103515245u + 12345u;
            line[x] = 0xFF000000u | uint32_t(x * 255 / w) << 16 | uint32_t(y * 255 / h) << 8 | (noise >> 24);
        }
    }
    return photo;
}

Bitmap32 checkerboard(int w, int h) {
    Bitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, ((x / 16 + y / 16) & 1) ? 0xFF000000u : 0xFFFFFFFFu);
    return b;
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: render_memory_probe TYPECADRE TAILLEMAX [RESAMPLER]\n");
        return 2;
    }
    FrameSettings s;
    s.typecadre = std::atoi(argv[1]);
    s.taillemax = std::atoi(argv[2]);
    if (argc == 4)
        s.ResamplerClassNamesList = std::atoi(argv[3]);
    s.tailleombre = 10;
    if (s.isType(ImageFlou) || s.isType(Interne))
        s.ombreexterne = true; // as the editor locks it for these types
    RenderInputs in;
    QImage tile(8, 8, QImage::Format_RGB32);
    tile.fill(s.couleurcadre32);
    in.motifremp = tile;
    if (s.isType(Motif)) {
        s.motifpath = "motif.png";
        in.motifimage = checkerboard(256, 256);
    }
    if (s.isType(Masque)) {
        in.masklayer.bitmap = checkerboard(1500, 1000);
        in.masklayer.drawMode = MaskDrawMode::Opaque;
    }

    const int64_t before = residentBytes();
    in.photosource = makePhoto(6000, 4000);
    in.photoorigSize = in.photosource.size();
    resetPeakResident();
    const RenderResult r = dessine(s, in);
    const int64_t peak = peakResidentBytes();

    int64_t outputs = r.result.image().sizeInBytes();
    if (r.motifremp.constBits() != in.motifremp.constBits())
        outputs += r.motifremp.sizeInBytes();
    std::printf("%lld %lld %lld\n", static_cast<long long>(in.photosource.image().sizeInBytes()),
                static_cast<long long>(outputs), static_cast<long long>(peak - before));
    return r.rendered ? 0 : 1;
}
