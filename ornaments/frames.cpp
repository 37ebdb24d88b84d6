#include "ornaments/frames.h"

namespace bordalys {

void CreeCadreRemp(Bitmap32&, int, int, const FrameSettings&, const QImage&) {}
void CreeCadre3D(Bitmap32&, int, int, const FrameSettings&, const QImage&) {}
void PaintBar(Bitmap32&, const TRect&, const FrameSettings&) {}

} // namespace bordalys
