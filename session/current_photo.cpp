/*
 * Changes the photo's pixels and its opening options, the options signalling only a real change.
 * photoSize_ is kept apart from the pixels, so a shrunk photo shows as a mismatch between the two.
 */
#include "session/current_photo.h"

#include "codecs/picture_loader.h"
#include "exif/orientation.h"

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

bool CurrentPhoto::decodeFullSize() {
    try {
        Bitmap32 photo = loadPicture(path_);
        orientPhoto(photo, donneesexif_, autoorient_);
        // Stored size 6000 x 4000 against a decoded 4000 x 6000 gives false here, before
        // photosource_ is touched, as layouts count with photoSize_.
        if (photo.size() != photoSize_)
            return false; // the file changed meanwhile
        photosource_ = std::move(photo);
    } catch (...) {
        return false;
    }
    return true;
}

void CurrentPhoto::keepAsOriginal() {
    photoorig_ = photosource_;
    photoorigSize_ = photoSize_;
}

void CurrentPhoto::forgetPictures() {
    photoorig_ = Bitmap32();
    rowsRead_ = -1;
    photosource_ = Bitmap32();
    photoSize_ = photoorigSize_ = QSize();
}

} // namespace bordalys
