#include "session/current_photo.h"

namespace bordalys {

void CurrentPhoto::setAutoorient(bool on) {
    if (autoorient_ == on)
        return;
    autoorient_ = on;
    emit autoorientChanged(on);
}

void CurrentPhoto::setUsesPhotoParameters(bool on) {
    if (usesPhotoParameters_ == on)
        return;
    usesPhotoParameters_ = on;
    emit usesPhotoParametersChanged(on);
}

void CurrentPhoto::setPhotosource(const Bitmap32& photo) {
    photosource_ = photo;
    photoSize_ = photo.size();
    emit photosourceChanged();
}

} // namespace bordalys
