#pragma once
// Where a colour was laid down: the bounding box of the pixels near it. Texts
// are found by their ink rather than compared pixel for pixel, so a change of
// font version or antialiasing cannot break a test while a misplaced text does.

#include "image/bitmap32.h"

#include <QRect>
#include <cstdlib>

namespace bordalys::test_ink {

inline bool near(TColor32 a, TColor32 b, int tolerance) {
    return std::abs(int(redOf(a)) - int(redOf(b))) <= tolerance &&
           std::abs(int(greenOf(a)) - int(greenOf(b))) <= tolerance &&
           std::abs(int(blueOf(a)) - int(blueOf(b))) <= tolerance;
}

// Bounding box (inclusive QRect) of the pixels within `tolerance` of `colour`
// per channel, inside `area`; a null rectangle when there are none.
inline QRect inkBox(const Bitmap32& image, TColor32 colour, int tolerance = 40, QRect area = QRect()) {
    if (area.isNull())
        area = image.boundsRect();
    area = area.intersected(image.boundsRect());
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (near(image.pixel(x, y), colour, tolerance))
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace bordalys::test_ink
