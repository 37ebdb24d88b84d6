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

FrameLayout computeLayout(QSize photo, const FrameSettings& s) {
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

    const double r = h0 < w0 ? double(w0) / h0 : double(h0) / w0;
    const int a = roundHalfEven(w0 * k);
    const int b = roundHalfEven(h0 * k);
    if (b < a) {
        l.pw = a;
        l.ph = roundHalfEven(a / r);
    } else {
        l.ph = b;
        l.pw = roundHalfEven(b / r);
    }
    // A shadow or frame wider than the maximum leaves no room for the photo;
    // it keeps at least one pixel rather than a zero or negative size.
    l.pw = std::max(l.pw, 1);
    l.ph = std::max(l.ph, 1);
    l.W = l.pw + 2 * T + E;
    l.H = l.ph + 2 * T + S + E;
    const int W = l.W, H = l.H;

    const bool right = s.ombredroite;
    const bool fullFrameType = frameType(s).photoUnderBand;
    int left = T;
    switch (l.shadow) {
    case ShadowConfig::Internal:
        left = right ? T : T + E;
        break;
    case ShadowConfig::ExternalRight:
        left = T;
        break;
    case ShadowConfig::ExternalLeft:
        left = fullFrameType ? T : T + E;
        break;
    }
    l.rectphoto = {left, T, left + l.pw, T + l.ph};

    switch (l.shadow) {
    case ShadowConfig::Internal:
        l.shadowRect = right ? TRect{T + E, T + E, W - T, H - T - S} : TRect{T, T + E, W - T - E, H - T - S};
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
