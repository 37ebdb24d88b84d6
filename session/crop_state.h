#pragma once
// The crop: the crop window's picture, selection and formats, and whether
// the photo to frame came from a "Cadre entier" crop. The crop window and
// "Encadrer la Photo" work on it; the session fills it anew for every photo.

#include "crop/crop_data.h"

#include <QObject>

namespace bordalys {

class CropState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const CropData& crop() const { return crop_; }
    void setCrop(const CropData& crop);
    // The photo to frame came from a "Cadre entier" crop, already at its
    // ratio: it renders without the final format (until another photo is
    // opened).
    bool framesWholeFrameCrop() const { return wholeFrameCrop_; }
    void setFramesWholeFrameCrop(bool on) { wholeFrameCrop_ = on; }

signals:
    void cropChanged();

private:
    // The session takes a new photo's crop data over before it tells the
    // photo's change, then tells this one.
    friend class Session;

    CropData crop_;
    bool wholeFrameCrop_ = false;
};

} // namespace bordalys
