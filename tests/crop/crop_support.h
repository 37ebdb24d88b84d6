#pragma once
// Printing selections in failure messages, and the frame values of the
// worked examples.

#include "crop/selection_geometry.h"

#include <ostream>

namespace bordalys {
inline void PrintTo(const SelRect& r, std::ostream* os) {
    *os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}
} // namespace bordalys

// taillemax 750, frame 40, shadow 10, extra margin 40.
inline const bordalys::FrameValues kExampleFrame{750, 40, 10, 40};
