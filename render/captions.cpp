#include "render/captions.h"

namespace bordalys {

CaptionLayout placeCaptions(const FrameLayout&, const FrameSettings&) { return {}; }

void drawCaptions(Bitmap32&, const CaptionLayout&, const FrameSettings&) {}

Bitmap32 assembleResult(const Bitmap32& image, int W, int H, const FrameSettings& s, const Bitmap32& notes) {
    const QRect composition(0, 0, W, H);
    Bitmap32 assembly;
    if (s.infosexifs) {
        const int nw = notes.width(), nh = notes.height();
        if (s.posexif == 0) {
            assembly.setSize(nw + W + 10, H + 1);
            assembly.clear(0xFFFFFFFF);
            assembly.draw(nw + 10, 0, composition, image);
            assembly.draw(0, 0, notes);
        } else if (s.posexif == 1) {
            assembly.setSize(nw + W + 10, H + 1);
            assembly.clear(0xFFFFFFFF);
            assembly.draw(0, 0, composition, image);
            assembly.draw(W + 10, 0, notes);
        } else {
            assembly.setSize(W, H + nh + 11);
            assembly.clear(0xFFFFFFFF);
            assembly.draw(0, 0, composition, image);
            assembly.draw(0, H + 10, notes);
        }
    } else {
        assembly.setSize(W, H + 1);
        assembly.clear(0xFFFFFFFF);
        assembly.draw(0, 0, composition, image);
    }
    return assembly;
}

} // namespace bordalys
