/*
 * Stores new crop data and signals it, even when nothing differs.
 */
#include "session/crop_state.h"

namespace bordalys {

void CropState::setCrop(const CropData& crop) {
    crop_ = crop;
    emit cropChanged();
}

} // namespace bordalys
