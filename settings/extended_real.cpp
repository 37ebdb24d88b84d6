#include "settings/extended_real.h"

#include <bit>
#include <cstring>

namespace bordalys {
namespace {

constexpr int extendedBias = 16383;
constexpr uint64_t integerBit = uint64_t(1) << 63;

Extended80 pack(bool negative, int biasedExponent, uint64_t mantissa) {
    Extended80 b{};
    for (int i = 0; i < 8; ++i)
        b[i] = uint8_t(mantissa >> (8 * i));
    const uint16_t top = uint16_t((negative ? 0x8000 : 0) | (biasedExponent & 0x7FFF));
    b[8] = uint8_t(top);
    b[9] = uint8_t(top >> 8);
    return b;
}

// Drops the low `shift` bits of m, rounding to nearest, ties to even.
uint64_t roundedShift(uint64_t m, int shift) {
    if (shift <= 0)
        return m;
    if (shift > 64)
        return 0; // below half of the last place
    const uint64_t kept = shift == 64 ? 0 : m >> shift;
    const uint64_t rest = shift == 64 ? m : m & ((uint64_t(1) << shift) - 1);
    const uint64_t half = uint64_t(1) << (shift - 1);
    return (rest > half || (rest == half && (kept & 1))) ? kept + 1 : kept;
}

} // namespace

Extended80 toExtended80(double value) {
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    const bool negative = bits >> 63;
    const int exponent = int((bits >> 52) & 0x7FF);
    const uint64_t fraction = bits & ((uint64_t(1) << 52) - 1);
    if (exponent == 0x7FF) // infinity, or NaN with its payload and quiet bit kept
        return pack(negative, 0x7FFF, integerBit | (fraction << 11));
    if (exponent == 0) {
        if (fraction == 0)
            return pack(negative, 0, 0);
        // A double denormal is a normal extended: the exponent range is wider.
        const int lz = std::countl_zero(fraction);
        return pack(negative, extendedBias - 1022 - (lz - 11), fraction << lz);
    }
    return pack(negative, exponent - 1023 + extendedBias, integerBit | (fraction << 11));
}

float extended80ToFloat(const Extended80& b) {
    uint64_t m = 0;
    for (int i = 0; i < 8; ++i)
        m |= uint64_t(b[i]) << (8 * i);
    const int top = b[8] | (b[9] << 8);
    const bool negative = top & 0x8000;
    const int e = top & 0x7FFF;
    const uint32_t sign = negative ? 0x80000000u : 0;

    if (e == 0x7FFF) {
        if ((m & ~integerBit) == 0)
            return std::bit_cast<float>(sign | 0x7F800000u);
        return std::bit_cast<float>(sign | 0x7FC00000u | uint32_t((m >> 40) & 0x7FFFFF));
    }
    if (m == 0)
        return std::bit_cast<float>(sign);

    // value = m * 2^(e' - 16383 - 63), with e' = 1 for the extended denormals.
    const int lz = std::countl_zero(m);
    m <<= lz;
    const int unbiased = (e == 0 ? 1 : e) - extendedBias - lz; // value in [2^unbiased, 2^(unbiased+1))
    if (unbiased > 127)
        return std::bit_cast<float>(sign | 0x7F800000u);

    // The last place of the float is 2^(max(unbiased, -126) - 23); m's is 2^(unbiased - 63).
    const int placeExponent = (unbiased < -126 ? -126 : unbiased) - 23;
    const uint64_t kept = roundedShift(m, placeExponent - (unbiased - 63));
    if (unbiased < -126) // denormal; a carry into bit 23 yields the smallest normal by itself
        return std::bit_cast<float>(sign | uint32_t(kept));
    int biased = unbiased + 127;
    uint64_t significand = kept;
    if (significand == (uint64_t(1) << 24)) {
        significand >>= 1;
        ++biased;
    }
    if (biased >= 0xFF)
        return std::bit_cast<float>(sign | 0x7F800000u);
    return std::bit_cast<float>(sign | (uint32_t(biased) << 23) | uint32_t(significand & 0x7FFFFF));
}

} // namespace bordalys
