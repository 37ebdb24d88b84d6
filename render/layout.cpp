#include "render/layout.h"

#include "image/numeric.h"
#include "settings/frame_types.h"

#include <algorithm>

namespace bordalys {

ShadowConfig shadowConfig(const FrameSettings& s) {
    if (!s.ombreexterne)
        return ShadowConfig::Internal;
    return s.ombredroite ? ShadowConfig::ExternalRight : ShadowConfig::ExternalLeft;
}

namespace {

// The scaled photo of scale k, its sides rounded from the long one.
QSize scaledPhoto(int w0, int h0, double k) {
    const double r = h0 < w0 ? double(w0) / h0 : double(h0) / w0;
    const int a = roundHalfEven(w0 * k);
    const int b = roundHalfEven(h0 * k);
    int pw, ph;
    if (b < a) {
        pw = a;
        ph = roundHalfEven(a / r);
    } else {
        ph = b;
        pw = roundHalfEven(b / r);
    }
    // A shadow or frame wider than the maximum leaves no room for the photo;
    // it keeps at least one pixel rather than a zero or negative size.
    return {std::max(pw, 1), std::max(ph, 1)};
}

// The EXIF block's share of the assembled picture: beside the composition
// with its 10-pixel gap, or under it.
QSize blockExtent(const FrameSettings& s, QSize notes) {
    if (!s.infosexifs)
        return {0, 0};
    notes = notes.expandedTo(QSize(0, 0)); // the gap stays without a notes image
    if (s.posexif == 0 || s.posexif == 1)
        return {notes.width() + 10, 0};
    return {0, notes.height() + 10};
}

// With a final format: the whole picture (composition, shadow, margin and
// EXIF block) is taillemax on its long side and has the format's ratio; the
// photo is as large as fits inside the frame, never enlarged, and the band
// grows on the two sides left short, equally (the odd pixel on the right or
// at the bottom).
void layoutForFormat(FrameLayout& l, int w0, int h0, double ratio, int taillemax, QSize block) {
    const int T = l.T, E = l.E, S = l.S;
    const int64_t fixedW = 2 * int64_t(T) + E + block.width();
    const int64_t fixedH = 2 * int64_t(T) + S + E + block.height();
    int64_t Wt, Ht;
    if (ratio >= 1) {
        Wt = taillemax;
        Ht = std::max<int64_t>(1, roundHalfEven(taillemax / ratio));
    } else {
        Ht = taillemax;
        Wt = std::max<int64_t>(1, roundHalfEven(taillemax * ratio));
    }
    double k = std::min(double(Wt - fixedW) / w0, double(Ht - fixedH) / h0);
    if (k >= 1.0) {
        // A small photo keeps its pixels: the picture shrinks around it.
        k = 1.0;
        const int64_t Wn = w0 + fixedW, Hn = h0 + fixedH;
        if (double(Wn) / double(Hn) < ratio) {
            Ht = Hn;
            Wt = std::max<int64_t>(Wn, roundHalfEven(Hn * ratio));
        } else {
            Wt = Wn;
            Ht = std::max<int64_t>(Hn, roundHalfEven(Wn / ratio));
        }
        l.taillemax = int(std::max(Wt, Ht));
    }
    l.k = std::max(k, 0.0);
    const int64_t availW = std::max<int64_t>(1, Wt - fixedW), availH = std::max<int64_t>(1, Ht - fixedH);
    const QSize p = scaledPhoto(w0, h0, l.k);
    l.pw = int(std::min<int64_t>(p.width(), availW));
    l.ph = int(std::min<int64_t>(p.height(), availH));
    const int dx = int(availW - l.pw), dy = int(availH - l.ph);
    l.band = {T + dx / 2, T + dy / 2, T + dx - dx / 2, T + dy - dy / 2};
}

} // namespace

FrameLayout computeLayout(QSize photo, const FrameSettings& s, QSize notes) {
    FrameLayout l;
    l.T = s.taillecadre;
    l.E = s.tailleombre;
    l.S = s.supl;
    l.shadow = shadowConfig(s);
    const int T = l.T, E = l.E, S = l.S;
    const int w0 = photo.width(), h0 = photo.height();

    // The maximum size counts frame and shadow but not the bottom margin.
    int taillemax = s.taillemax;
    if (taillemax - 2 * T < 100)
        taillemax = 100 + 2 * T;
    l.band = FrameBand::uniform(T);
    if (const double ratio = formatfinalRatio(s.formatfinal); ratio > 0) {
        l.taillemax = taillemax;
        layoutForFormat(l, w0, h0, ratio, taillemax, blockExtent(s, notes));
    } else {
        const int L0 = h0 < w0 ? w0 : h0; // a square photo counts as upright
        double k;
        if (L0 + 2 * T + E < taillemax) {
            taillemax = L0 + 2 * T + E; // never enlarge the photo
            k = 1.0;
        } else {
            k = double(taillemax - 2 * T - E) / L0;
        }
        l.taillemax = taillemax;
        l.k = k;
        const QSize p = scaledPhoto(w0, h0, k);
        l.pw = p.width();
        l.ph = p.height();
    }
    const FrameBand& b = l.band;
    l.W = l.pw + b.left + b.right + E;
    l.H = l.ph + b.top + b.bottom + S + E;
    const int W = l.W, H = l.H;

    const bool right = s.ombredroite;
    const bool fullFrameType = frameType(s).photoUnderBand;
    int left = b.left;
    switch (l.shadow) {
    case ShadowConfig::Internal:
        left = right ? b.left : b.left + E;
        break;
    case ShadowConfig::ExternalRight:
        left = b.left;
        break;
    case ShadowConfig::ExternalLeft:
        left = fullFrameType ? b.left : b.left + E;
        break;
    }
    l.rectphoto = {left, b.top, left + l.pw, b.top + l.ph};

    switch (l.shadow) {
    case ShadowConfig::Internal:
        l.shadowRect = right ? TRect{b.left + E, b.top + E, W - b.right, H - b.bottom - S}
                             : TRect{b.left, b.top + E, W - b.right - E, H - b.bottom - S};
        break;
    case ShadowConfig::ExternalRight:
        l.shadowRect = {E, E, W, H};
        break;
    case ShadowConfig::ExternalLeft:
        l.shadowRect = {0, E, W - E, H};
        break;
    }
    return l;
}

} // namespace bordalys
