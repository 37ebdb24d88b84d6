#include "ornaments/border_lines.h"

namespace bordalys {

void DessineLisere(Bitmap32&, int, int, int, int, double, TColor32, const TRect&, const FrameSettings&) {}
void drawBorderLines(Bitmap32&, int, int, const FrameSettings&, const TitleGap&) {}

} // namespace bordalys
