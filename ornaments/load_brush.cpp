#include "ornaments/load_brush.h"

#include "codecs/picture_loader.h"

namespace bordalys {

Bitmap32 DoLoadBrush(const QString& path) { return loadPictureByContent(path); }

} // namespace bordalys
