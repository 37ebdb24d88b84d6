/*
 * Keeps a picture in step with its size, ratios and rectangle through a crop, and works out its
 * scaled size for a zoom.
 */
#include "crop/crop_data.h"

#include "crop/crop_picture.h"
#include "image/numeric.h"

namespace bordalys {

void CropData::setPicture(const Bitmap32& p) {
    imgrecadree = p;
    picture = p.size();
}

bool CropData::recadrer() {
    const std::optional<CropPlan> plan = cropPlan(selrect, picture);
    if (!plan)
        return false;
    // A selection of the whole picture keeps it as it is: no copy.
    if (plan->source != QRect(QPoint(0, 0), picture) || plan->size != picture)
        setPicture(cropPicture(imgrecadree, *plan));
    // Done even when the picture was kept as it is.
    if (const auto full = ruberrect())
        location = *full;
    return true;
}

CropData cropDataFor(const Bitmap32& photo) {
    CropData d;
    d.setPicture(photo);
    const int W = photo.width(), H = photo.height();
    // Long side over short, so never below 1: 3000 × 2000 and 2000 × 3000 both give 1.5.
    if (W > 0 && H > 0)
        d.rapportorig = W > H ? double(W) / H : double(H) / W;
    d.rapportsel = d.rapportorig;
    d.fmtsel = 0;
    if (const auto full = d.ruberrect())
        d.location = *full;
    return d;
}

QSize cropViewSize(int W, int H, double zoom) {
    if (W <= 0 || H <= 0)
        return {};
    if (W > H) {
        const double rapport = double(W) / H;
        // The long side follows from the rounded short one, to hold the ratio: 400 × 200 at 0.333
        // gives 67, then 134, not 133.
        const int h = roundHalfEven(zoom * H);
        return {roundHalfEven(h * rapport), h};
    }
    const double rapport = double(H) / W;
    const int w = roundHalfEven(zoom * W);
    return {w, roundHalfEven(w * rapport)};
}

} // namespace bordalys
