#include "ornaments/gauss.h"

#include "util/error.h"

namespace bordalys {

void GBlur(QImage& picture, double) {
    if (picture.format() != QImage::Format_RGB888) throw Error("GBlur only works for 24-bit bitmaps");
}

} // namespace bordalys
