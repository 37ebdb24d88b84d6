#include "crop/crop_data.h"

#include "image/numeric.h"

namespace bordalys {

CropData cropDataFor(const Bitmap32& photo) {
    CropData d;
    d.imgrecadree = photo;
    const int W = photo.width(), H = photo.height();
    if (W > 0 && H > 0) d.rapportorig = W > H ? double(W) / H : double(H) / W;
    d.rapportsel = d.rapportorig;
    d.fmtsel = 0;
    return d;
}

QSize cropViewSize(int W, int H, double zoom) {
    if (W <= 0 || H <= 0) return {};
    if (W > H) {
        const double rapport = double(W) / H;
        const int h = roundHalfEven(zoom * H);
        return {roundHalfEven(h * rapport), h};
    }
    const double rapport = double(H) / W;
    const int w = roundHalfEven(zoom * W);
    return {w, roundHalfEven(w * rapport)};
}

} // namespace bordalys
