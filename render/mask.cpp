#include "render/mask.h"

namespace bordalys {

void CreeCadremask(MaskLayer&, const TRect&, const FrameSettings&) {}
void flatenmask(Bitmap32&, MaskLayer& layer, const FrameSettings&) { layer.visible = false; }

} // namespace bordalys
