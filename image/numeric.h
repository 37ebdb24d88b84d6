#pragma once
// The program's three number rules, in one place each: integers obtained from
// reals round half to even, integer division truncates toward zero, and ratios
// are compared at three decimals.

#include <cmath>
#include <cstdint>

namespace bordalys {

// Round to nearest, halves to the even neighbour, whatever the FPU mode is.
inline int64_t roundHalfEven64(double v) {
    double r = std::round(v); // halves away from zero
    if (std::fabs(v - std::trunc(v)) == 0.5)
        r = 2.0 * std::round(v / 2.0);
    return static_cast<int64_t>(r);
}

inline int roundHalfEven(double v) {
    return static_cast<int>(roundHalfEven64(v));
}

// Integer division toward zero (C++ already truncates; the helper names the rule).
inline int truncDiv(int a, int b) {
    return a / b;
}

// Ratios are compared at three decimals: round(ratio x 1000).
inline int ratioKey(double ratio) {
    return roundHalfEven(ratio * 1000.0);
}

} // namespace bordalys
