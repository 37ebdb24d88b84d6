#include "crop/adapt_taillemax.h"

#include "image/numeric.h"

#include <optional>

namespace bordalys {
namespace {

struct Photo {
    int64_t W, H;
    int64_t C, O, S;
};

// The framed picture's long over short side at maximum size T, as the
// renderer lays it out; nothing when the scaled photo has no pixel left (the
// frame alone fills T), since no smaller size can bring one back.
std::optional<double> framedRatio(const Photo& p, int64_t T, bool enlargeToFit) {
    const bool landscape = p.H < p.W;
    const int64_t longSide = landscape ? p.W : p.H;
    float s = 1.0f;
    if (!enlargeToFit)
        s = float(double(T - 2 * p.C - p.O) / double(longSide));
    const double q = landscape ? double(p.W) / double(p.H) : double(p.H) / double(p.W);
    const int64_t wl = roundHalfEven64(double(p.W) * s), hl = roundHalfEven64(double(p.H) * s);
    int64_t w, h;
    if (hl < wl) {
        w = wl;
        h = roundHalfEven64(double(w) / q);
    } else {
        h = hl;
        w = roundHalfEven64(double(h) / q);
    }
    if (w <= 0 || h <= 0)
        return std::nullopt;
    const int64_t X = w + 2 * p.C + p.O, Y = h + 2 * p.C + p.S + p.O;
    return Y < X ? double(X) / double(Y) : double(Y) / double(X);
}

} // namespace

int adapttaillemax(double x, QSize photo, const FrameValues& frame, int taillemaxuser) {
    if (photo.isEmpty())
        return frame.taillemax;
    const Photo p{photo.width(), photo.height(), frame.taillecadre, frame.tailleombre, frame.supl};
    const int64_t longSide = std::max(p.W, p.H);
    int64_t T = frame.taillemax;
    // A photo that fits whole is framed at its own size, never enlarged.
    const bool fits = longSide + 2 * p.C + p.O < T;
    if (fits)
        T = longSide + 2 * p.C + p.O;
    const int64_t target = roundHalfEven64(x * 1000.0);
    std::optional<double> r = framedRatio(p, T, fits);
    // The renderer never frames below 100 pixels of photo side plus the frame:
    // a size under that floor would be raised again and lose the ratio.
    const int64_t floor = 100 + 2 * p.C;
    while (!r || roundHalfEven64(*r * 1000.0) != target) {
        --T;
        if (T <= 0 || T < floor || !r)
            return taillemaxuser;
        r = framedRatio(p, T, false);
    }
    return int(T);
}

} // namespace bordalys
