/*
 * Turns a selection into whole pixels, cuts them out of the picture and writes a crop picture as a
 * JPEG. cropPlan does the clipping and rounding, and cropPicture relies on it: it reads pixel
 * memory at the plan's source rectangle without checking bounds again. Saving is a separate step
 * that takes the picture as it stands.
 */
#include "crop/crop_picture.h"

#include "image/numeric.h"
#include "output/jpeg_encoder.h"
#include "output/metadata_splice.h"
#include "output/save_framed.h"
#include "resample/resampler.h"
#include "util/error.h"
#include "util/file_identity.h"
#include "util/strings.h"

#include <algorithm>

namespace bordalys {

std::optional<CropPlan> cropPlan(const SelRect& selection, QSize picture) {
    if (selection.empty() || picture.isEmpty())
        return std::nullopt;
    const SelRect s{std::max(selection.Left, 0.0f), std::max(selection.Top, 0.0f),
                    std::min(selection.Right, float(picture.width())),
                    std::min(selection.Bottom, float(picture.height()))};
    // A selection wholly beside the picture passes the first test but leaves the cut with crossed
    // edges: 120 to 150 on a width of 100 becomes 120 to 100.
    if (s.empty())
        return std::nullopt;
    // Rounded, the edges of a selection thinner than a pixel may meet (0.5 to
    // 1.5 both give 1): the crop then takes the pixel at the rounded edge, at
    // least 1 x 1, rather than nothing.
    const auto span = [](float from, float to, int limit) {
        // The first pixel stops at limit - 1 so that first + 1 still lies inside the picture.
        int64_t first = std::clamp<int64_t>(roundHalfEven64(from), 0, limit - 1);
        int64_t last = std::clamp<int64_t>(roundHalfEven64(to), 0, limit);
        if (last <= first)
            last = first + 1;
        return std::pair(first, last - first);
    };
    const auto [left, w] = span(s.Left, s.Right, picture.width());
    const auto [top, h] = span(s.Top, s.Bottom, picture.height());
    // Taken from the unrounded edges, so it can differ from the source: 10.4 to 20.6 reads pixels
    // 10 to 21, 11 wide, for an output 10 wide.
    const int64_t cw = std::max<int64_t>(1, roundHalfEven64(s.width()));
    const int64_t ch = std::max<int64_t>(1, roundHalfEven64(s.height()));
    return CropPlan{QRect(int(left), int(top), int(w), int(h)), QSize(int(cw), int(ch))};
}

Bitmap32 cropPicture(const Bitmap32& picture, const CropPlan& plan) {
    Bitmap32 out(plan.size.width(), plan.size.height());
    if (plan.source.size() == plan.size) {
        out.draw(0, 0, plan.source, picture);
        return out;
    }
    // The source rectangle is read where it lies: no copy of it is made.
    const QImage& whole = picture.image();
    // Four bytes per pixel. The view built on this address keeps the whole picture's line length,
    // so each of its rows starts one full picture line after the last.
    const uchar* first = whole.constBits() + qsizetype(plan.source.top()) * whole.bytesPerLine() +
                         qsizetype(plan.source.left()) * 4;
    const Bitmap32 source(QImage(first, plan.source.width(), plan.source.height(), whole.bytesPerLine(),
                                 QImage::Format_ARGB32));
    TDraftResampler().stretch(out, QRect(QPoint(0, 0), plan.size), source);
    return out;
}

QString proposedCropName(const QString& photoPath) {
    return changeFileExt(photoPath, "_1.jpg");
}

void saveCroppedPhoto(const Bitmap32& picture, const QString& sourcePath, const QString& outputPath) {
    enforce(!picture.empty(), QString::fromUtf8("Il n'y a pas de photo recadrée à enregistrer."));
    refuseOverwritingSource(sourcePath, outputPath);
    // The file is written last, so an error while encoding or reading the metadata comes before
    // any output.
    const QByteArray encoded = encodeJpeg(picture, 95);
    const MetadataSplice splice(readSourceMetadataFile(sourcePath), picture.size());
    writeWholeFile(outputPath, splice.apply(encoded));
}

} // namespace bordalys
