/*
 * Picks the pattern picture for a frame: a path that names no existing file falls back to
 * `current`, while a file that cannot be read throws.
 */
#include "ornaments/load_brush.h"

#include "codecs/picture_loader.h"
#include "settings/frame_types.h"

#include <QFileInfo>

namespace bordalys {

Bitmap32 DoLoadBrush(const QString& path) {
    return loadPictureByContent(path);
}

Bitmap32 patternPictureFor(const FrameSettings& s, const Bitmap32& current) {
    if (frameType(s).picture == BandPicture::Pattern && !s.motifpath.isEmpty() &&
        QFileInfo(s.motifpath).isFile())
        return DoLoadBrush(s.motifpath);
    return current;
}

} // namespace bordalys
