/*
 * Turns a picture into a two-level mask, works out where it lies over the framed photo and merges
 * it into the image. The MaskLayer carries the state between the steps: DoloadMasque fills its
 * bitmap, CreeCadremask sets its location, blend and opacity and shows it, and flatenmask paints
 * it through paintMaskLayer, then hides it. Each merge therefore needs a placement before it,
 * since a hidden layer paints nothing. The overloads without a band assume a uniform one of
 * taillecadre.
 */
#include "render/mask.h"

#include "codecs/picture_loader.h"
#include "image/blend.h"
#include "image/numeric.h"
#include "util/error.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace bordalys {
namespace {

constexpr TColor32 transparentWhite = 0x00FFFFFF;

// A location may come from a settings file: bounded before it becomes pixels,
// so that a giant or non-finite value cannot overflow the arithmetic.
int pixelEdge(float v) {
    constexpr double bound = 1 << 24;
    // std::clamp would let a NaN through, so this test comes first; an infinite value also gives
    // 0, not the bound.
    if (!std::isfinite(v))
        return 0;
    return roundHalfEven(std::clamp(double(v), -bound, bound));
}

// Most mask pixels are either fully transparent or, at full opacity, fully
// opaque: those need no arithmetic.
TColor32 blendMasked(TColor32 F, TColor32 B, uint32_t masterAlpha) {
    // Adding 127 rounds to the nearest: alpha 255 at master 128 gives 32767 / 255 = 128, alpha 1
    // at master 127 gives 254 / 255 = 0.
    const uint32_t a = (uint32_t(alphaOf(F)) * masterAlpha + 127) / 255;
    if (a == 0)
        return B;
    if (a == 255)
        return F | 0xFF000000u;
    return blendColor32(F, B, a);
}

} // namespace

Bitmap32 maskFromPicture(const Bitmap32& picture, TColor colormasque) {
    const TColor32 key = Color32(colormasque);
    Bitmap32 mask(picture.width(), picture.height());
    for (int y = 0; y < picture.height(); ++y) {
        const TColor32* in = picture.scanLine(y);
        TColor32* out = mask.scanLine(y);
        for (int x = 0; x < picture.width(); ++x)
            out[x] = in[x] == key ? transparentWhite : in[x] | 0xFF000000u;
    }
    return mask;
}

void DoloadMasque(MaskLayer& layer, const QString& path, TColor colormasque) {
    Bitmap32 picture;
    try {
        picture = loadPicture(path);
    } catch (const Error& e) {
        // An error that already names the file passes unchanged, so the path is not told twice.
        if (e.message().contains(path))
            throw;
        throw Error(QString::fromUtf8("Impossible de lire le masque « %1 ».\n%2").arg(path, e.message()));
    }
    // Reading and conversion both finish before the first write to the layer, so a throw keeps the
    // previous mask.
    Bitmap32 mask = maskFromPicture(picture, colormasque);
    layer.bitmap = std::move(mask);
    layer.scaled = false;
    layer.drawMode = MaskDrawMode::Opaque;
}

TRect maskRectangle(const TRect& rectphoto, const FrameSettings& s) {
    return maskRectangle(rectphoto, s, FrameBand::uniform(s.taillecadre));
}

TRect maskRectangle(const TRect& rectphoto, const FrameSettings& s, const FrameBand& band) {
    const int T = s.taillecadre, E = s.tailleombre;
    // Photo (20, 20, 120, 100) in a uniform band of 20 gives (0, 0, 140, 120); an internal shadow
    // of 5 with ombredroite makes it (0, 0, 145, 125).
    TRect R{rectphoto.Left - band.left, rectphoto.Top - band.top, rectphoto.Right + band.right,
            rectphoto.Bottom + band.bottom};
    // An internal shadow lies on the frame band, so the mask covers it too;
    // an external one lies outside the frame and stays uncovered.
    if (T != 0 && !s.ombreexterne) {
        if (s.ombredroite)
            R.Right += E;
        else
            R.Left -= E;
        R.Bottom += E;
    }
    return R;
}

void CreeCadremask(MaskLayer& layer, FloatRect& rectlayer, const TRect& rectphoto, const FrameSettings& s) {
    CreeCadremask(layer, rectlayer, rectphoto, s, FrameBand::uniform(s.taillecadre));
}

void CreeCadremask(MaskLayer& layer, FloatRect& rectlayer, const TRect& rectphoto, const FrameSettings& s,
                   const FrameBand& band) {
    // The layer keeps the visibility it came in with.
    if (s.motifpath.isEmpty())
        return;
    layer.visible = true;
    const bool modulation = s.maskeffect == 1;
    layer.drawMode = modulation ? MaskDrawMode::Custom : MaskDrawMode::Blend;
    layer.masterAlpha = std::clamp(s.alpha, 0, 255);
    if (s.masquescale) {
        const TRect R = maskRectangle(rectphoto, s, band);
        layer.location = {float(R.Left), float(R.Top), float(R.Right), float(R.Bottom)};
        rectlayer = layer.location;
    } else {
        // Manual placement leaves rectlayer alone; RBResizing has already set it during a drag.
        layer.location = layer.rubberband.location;
    }
    layer.scaled = true;
    if (modulation)
        layer.combine = PC_Modulate;
}

void paintMaskLayer(Bitmap32& image, const MaskLayer& layer) {
    if (!layer.visible || layer.bitmap.empty() || image.empty())
        return;
    const int left = pixelEdge(layer.location.Left), top = pixelEdge(layer.location.Top);
    const int right = pixelEdge(layer.location.Right), bottom = pixelEdge(layer.location.Bottom);
    // Taken before clipping, so a mask that overhangs the image is cut off rather than squeezed.
    const int64_t dw = int64_t(right) - left, dh = int64_t(bottom) - top;
    if (dw <= 0 || dh <= 0)
        return;
    const int x0 = std::max(left, 0), x1 = std::min(right, image.width());
    const int y0 = std::max(top, 0), y1 = std::min(bottom, image.height());
    if (x0 >= x1 || y0 >= y1)
        return;

    const Bitmap32& mask = layer.bitmap;
    // Source column for each visible x, worked out once for all rows. With left -10, dw 40 and a
    // mask 20 wide, x = 0 reads column 10 * 20 / 40 = 5. As x - left stays below dw, the index
    // stays below the mask's width.
    std::vector<int> column(size_t(x1 - x0));
    for (int x = x0; x < x1; ++x)
        column[size_t(x - x0)] = int((int64_t(x) - left) * mask.width() / dw);
    // Custom without a combiner falls through to the plain copy below.
    const bool custom = layer.drawMode == MaskDrawMode::Custom && layer.combine;
    const TColor32 M = TColor32(std::clamp(layer.masterAlpha, 0, 255));
    for (int y = y0; y < y1; ++y) {
        const TColor32* F = mask.scanLine(int((int64_t(y) - top) * mask.height() / dh));
        TColor32* B = image.scanLine(y);
        for (int x = x0; x < x1; ++x) {
            const TColor32 f = F[column[size_t(x - x0)]];
            TColor32& b = B[x];
            if (custom) {
                // The framed picture stays opaque: the combiner's alpha is not
                // something a photo can show.
                const TColor32 alpha = b & 0xFF000000u;
                // Under PC_Modulate a transparent pixel counts as white: 200 becomes 255 * 200 >>
                // 8 = 199.
                layer.combine(f, b, M);
                b = (b & 0x00FFFFFFu) | alpha;
            } else if (layer.drawMode == MaskDrawMode::Blend) {
                b = blendMasked(f, b, M);
            } else {
                b = f;
            }
        }
    }
}

void flatenmask(Bitmap32& image, MaskLayer& layer, const FrameSettings& s, bool selectDown) {
    RubberBand& band = layer.rubberband;
    band.active = false;
    paintMaskLayer(image, layer);
    // Hidden only after painting, because paintMaskLayer skips an invisible layer.
    layer.visible = false;
    if (s.masquescale || !selectDown) {
        band.atFront = false;
    } else {
        band.active = true;
        band.atFront = true;
    }
}

void RBResizing(MaskLayer& layer, FloatRect& rectlayer, const FloatRect& newLocation, const TRect& rectphoto,
                const FrameSettings& s) {
    RBResizing(layer, rectlayer, newLocation, rectphoto, s, FrameBand::uniform(s.taillecadre));
}

void RBResizing(MaskLayer& layer, FloatRect& rectlayer, const FloatRect& newLocation, const TRect& rectphoto,
                const FrameSettings& s, const FrameBand& band) {
    // Set before CreeCadremask, which reads it back for manual placement. With masquescale the
    // layer and rectlayer return to the automatic rectangle, and only the rubber band keeps
    // newLocation.
    layer.rubberband.location = newLocation;
    layer.location = newLocation;
    rectlayer = newLocation;
    CreeCadremask(layer, rectlayer, rectphoto, s, band);
}

void LayerMouseDown(RubberBand& band) {
    band.cursor = 8;
}
void LayerMouseUp(RubberBand& band) {
    band.cursor = 7;
}

} // namespace bordalys
