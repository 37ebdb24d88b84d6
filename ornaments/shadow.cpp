#include "ornaments/shadow.h"

namespace bordalys {

void PaintOmbre(Bitmap32&, const TRect&, const FrameSettings&) {}

} // namespace bordalys
