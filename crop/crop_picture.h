#pragma once
// "Recadrer" and "Enregistrer la Photo Recadrée" on the crop picture, without
// the window.

#include "crop/selection_geometry.h"
#include "image/bitmap32.h"

#include <QRect>
#include <optional>

namespace bordalys {

// What a crop takes and what it gives: the source rectangle is the selection
// with each corner rounded, the size the selection's own width and height
// rounded; the two may differ by a pixel, and the source is then stretched.
// A selection reaching outside the picture (possible with "Libre") is first
// cut to the picture: a crop holds only the photo's own pixels.
struct CropPlan {
    QRect source;
    QSize size;
};
// Nothing for an empty selection or one that leaves no pixel of the picture.
std::optional<CropPlan> cropPlan(const SelRect& selection, QSize picture);

// The cropped picture: one new buffer of plan.size, a plain copy when the
// sizes agree, otherwise the draft resampler's stretch of the source
// rectangle read in place.
Bitmap32 cropPicture(const Bitmap32& picture, const CropPlan& plan);

// The photo path with its extension replaced by "_1.jpg": vacances.JPG
// proposes vacances_1.jpg.
QString proposedCropName(const QString& photoPath);

// Writes the whole crop picture as a JPEG of quality 95 carrying the metadata
// of the opened photo `sourcePath` (EXIF patched for the new size), through a
// temporary file renamed over `outputPath`. Throws Error; the target is then
// untouched. `outputPath` naming the source file itself is such an error.
void saveCroppedPhoto(const Bitmap32& picture, const QString& sourcePath, const QString& outputPath);

} // namespace bordalys
