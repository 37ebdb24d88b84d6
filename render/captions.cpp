#include "render/captions.h"

#include "image/numeric.h"

namespace bordalys {
namespace {

enum class Align { None, Left, Centre, Right };

Align alignment(bool left, bool centre, bool right) {
    if (left)
        return Align::Left;
    if (centre)
        return Align::Centre;
    if (right)
        return Align::Right;
    return Align::None;
}

// A title that does not fit between the frame's sides (or, centred, between
// the shadow and a small margin) is left out rather than drawn over the edge.
bool dropped(Align a, int tw, int W, const FrameBand& band, int E) {
    switch (a) {
    case Align::Centre:
        return truncDiv(W - tw, 2) - E - 6 <= 0;
    case Align::Left:
    case Align::Right:
        return tw + band.left + E > W - band.right;
    case Align::None:
        break;
    }
    return false;
}

// The external shadow moves the frame: to the left of the composition when it
// falls right, so the texts move with it; falling left, the centre and the
// right side stay where they are without shadow.
int titleX(Align a, int tw, int W, const FrameBand& band, int E, ShadowConfig shadow) {
    const int shift = shadow == ShadowConfig::ExternalRight ? -E : 0;
    const int L = band.left;
    switch (a) {
    case Align::Left:
        return shadow == ShadowConfig::Internal ? L : shadow == ShadowConfig::ExternalRight ? L - E : L + E;
    case Align::Centre:
        return truncDiv(W - tw, 2) + shift;
    case Align::Right:
        return W - tw - band.right + shift;
    case Align::None:
        break;
    }
    return 0;
}

// A text that would pass the bottom of the composition is raised above it.
int raised(int y, int th, int H, int L1) {
    return y + th > H ? H - th - L1 : y;
}

} // namespace

CaptionExtents measureCaptions(const QImage& device, const FrameSettings& s) {
    // No text, nothing to place or draw: no font is looked up (the first
    // lookup reads the system's whole font configuration).
    if (s.titre.isEmpty() && s.titre2.isEmpty() && s.signature.isEmpty())
        return {};
    return {textExtent(device, s.fonttitre, s.titre), textExtent(device, s.fonttitre2, s.titre2),
            textExtent(device, s.fontsignature, s.signature)};
}

CaptionLayout placeCaptions(const FrameLayout& l, const FrameSettings& s, const CaptionExtents& e) {
    CaptionLayout c;
    // The bottom texts keep to the bottom band and the side bands, as wide
    // as a final format made them.
    const int W = l.W, H = l.H, E = l.E, S = l.S;
    const FrameBand& band = l.band;
    const int T = band.bottom;
    const int p = s.lis2pos, L1 = s.lis1, L2 = s.lis2, L3 = s.lis3;
    const int Ex = s.ombreexterne ? E : 0;

    c.tw1 = e.titre.width;
    c.th1 = e.titre.height;
    c.tw2 = e.titre2.width;
    c.th2 = e.titre2.height;
    c.sw = e.signature.width;
    c.sh = e.signature.height;

    const Align a1 = alignment(s.texteg, s.textec, s.texted);
    const Align a2 = alignment(s.texte2g, s.texte2c, s.texte2d);
    if (dropped(a1, c.tw1, W, band, E))
        c.tw1 = 0;
    if (dropped(a2, c.tw2, W, band, E))
        c.tw2 = 0;
    c.g = c.tw1 != 0 ? 3 : 0;

    c.x1 = titleX(a1, c.tw1, W, band, E, l.shadow);
    c.x2 = titleX(a2, c.tw2, W, band, E, l.shadow);
    // Ten pixels inside the photo's right edge.
    c.xs = W - c.sw - band.right - 10 - (s.ombredroite ? E : 0);
    // Its bottom lies L3 above the bottom of the photo.
    c.ys = H - c.sh - T - E - L3 - S;

    if (s.textelis && p != 0)
        c.y1 = roundHalfEven(H - c.th1 / 2.0 - p - L1 - S - Ex);
    else if (s.textelis)
        c.y1 = roundHalfEven(H - c.th1 / 2.0 - truncDiv(T, 2) - L1 - L2 - S - Ex);
    else
        c.y1 = H - truncDiv(c.th1, 2) - truncDiv(T, 2) - L1 - S - Ex;
    c.y1 = raised(c.y1, c.th1, H, L1);

    const int wholeBottom = H - truncDiv(c.th2, 2) - L1 - Ex - truncDiv(T + S, 2);
    switch (s.aligntxt2) {
    case 0:
        c.y2 = H - truncDiv(c.th2, 2) - L1 - Ex - truncDiv(S, 2);
        break;
    case 1:
        c.y2 = wholeBottom;
        break;
    case 2:
        c.y2 = c.tw1 != 0 ? c.y1 + truncDiv(c.th1, 2) + truncDiv(c.th2, 2) : wholeBottom;
        break;
    case 3:
        c.y2 = H - s.postxt2 - truncDiv(c.th2, 2) - L1;
        break;
    default:
        c.y2 = 0;
        break;
    }
    c.y2 = raised(c.y2, c.th2, H, L1);
    return c;
}

void drawCaptions(Bitmap32& image, const CaptionLayout& c, const FrameSettings& s) {
    drawCaptionText(image.image(), c.xs, c.ys, s.fontsignature, s.signature);
    if (c.tw1 != 0)
        drawCaptionText(image.image(), c.x1, c.y1, s.fonttitre, s.titre);
    if (c.tw2 != 0)
        drawCaptionText(image.image(), c.x2, c.y2, s.fonttitre2, s.titre2);
}

Bitmap32 assembleResult(const Bitmap32& image, int W, int H, const FrameSettings& s, const Bitmap32& notes) {
    const QRect composition(0, 0, W, H);
    Bitmap32 assembly;
    if (s.infosexifs) {
        const int nw = notes.width(), nh = notes.height();
        if (s.posexif == 0) {
            assembly.setSize(nw + W + 10, H + 1);
            assembly.clear(0xFFFFFFFF);
            assembly.draw(nw + 10, 0, composition, image);
            assembly.draw(0, 0, notes);
        } else if (s.posexif == 1) {
            assembly.setSize(nw + W + 10, H + 1);
            assembly.clear(0xFFFFFFFF);
            assembly.draw(0, 0, composition, image);
            assembly.draw(W + 10, 0, notes);
        } else {
            assembly.setSize(W, H + nh + 11);
            assembly.clear(0xFFFFFFFF);
            assembly.draw(0, 0, composition, image);
            assembly.draw(0, H + 10, notes);
        }
    } else {
        assembly.setSize(W, H + 1);
        assembly.clear(0xFFFFFFFF);
        assembly.draw(0, 0, composition, image);
    }
    return assembly;
}

} // namespace bordalys
