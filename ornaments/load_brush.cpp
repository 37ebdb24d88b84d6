#include "ornaments/load_brush.h"

#include "platform/picture_loader.h"

namespace bordalys {

Bitmap32 DoLoadBrush(const QString& path) {
    return loadPicture(path);
}

} // namespace bordalys
