#pragma once
// The x87 80-bit extended real, the form in which the mask rectangle has
// always been stored: 64-bit mantissa with an explicit integer bit, then the
// sign bit and a 15-bit exponent (bias 16383), little-endian. Converted by
// hand so that the result is the same bit for bit on every compiler and CPU
// (long double is 64-bit on some, 128-bit on others).

#include <array>
#include <cstdint>

namespace bordalys {

using Extended80 = std::array<uint8_t, 10>;

// Exact: every double has an extended form.
Extended80 toExtended80(double value);

// Rounded once, to nearest with ties to even, as the FPU stores an extended
// into a single; overflow gives an infinity, underflow a denormal or zero.
float extended80ToFloat(const Extended80& bytes);

} // namespace bordalys
