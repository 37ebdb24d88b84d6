/*
 * Weighs and sums source pixels into one output row, for the horizontal and the vertical pass of a
 * stretch. Each public function picks the widest path that the build, the processor and the
 * requested RowPath allow, and the wide loops hand leftover taps or columns to narrower code. All
 * paths use the same integer arithmetic: signed 16-bit weights, 32-bit sums per channel, half
 * added, a right shift by `bits`, a clamp to 0..255. A change to the rounding in one path must be
 * made in all of them, or the picture would depend on the machine.
 */
#include "resample/resample_rows.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#define BORDALYS_SSE2 1
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// Nested in the SSE2 test because the AVX2 functions finish with SSE2 helpers. They carry their
// own target attribute, so the rest of the file needs no AVX2 and the choice is made at run time.
#define BORDALYS_AVX2 1
#endif
#endif

namespace bordalys {
namespace {

inline uint32_t channel(int32_t acc, int bits) {
    // Adding half the divisor rounds to nearest: with bits = 8, a sum of 384 gives 512 >> 8 = 2
    // and 383 gives 1. Negative weights can push a sum below 0 or above 255, hence the clamp; bits
    // must be at least 1.
    return uint32_t(std::clamp((acc + (int32_t(1) << (bits - 1))) >> bits, 0, 255));
}

inline TColor32 pack(const int32_t acc[4], int bits) {
    return channel(acc[0], bits) | channel(acc[1], bits) << 8 | channel(acc[2], bits) << 16 |
           channel(acc[3], bits) << 24;
}

inline void accumulate(int32_t acc[4], TColor32 p, int32_t w) {
    // Alpha is weighted like the colours, which are not multiplied by it.
    acc[0] += w * int32_t(p & 0xFF);
    acc[1] += w * int32_t((p >> 8) & 0xFF);
    acc[2] += w * int32_t((p >> 16) & 0xFF);
    acc[3] += w * int32_t(p >> 24);
}

void horizontalScalar(const TColor32* src, TColor32* out, const AxisWeights& h) {
    for (int i = 0; i < h.size(); ++i) {
        // start[i] counts from the beginning of the source row, and each output has its own tap
        // count, weights and shift.
        const TColor32* s = src + h.start[i];
        const int16_t* w = h.weightsOf(i);
        int32_t acc[4] = {0, 0, 0, 0};
        for (int k = 0; k < h.count[i]; ++k)
            accumulate(acc, s[k], w[k]);
        out[i] = pack(acc, h.bits[i]);
    }
}

void verticalPixelsScalar(const TColor32* first, size_t stride, const int16_t* w, int n, int bits,
                          TColor32* out, int from, int to) {
    // The range lets verticalSse2 finish its last columns here; x indexes the source rows and
    // `out` alike.
    for (int x = from; x < to; ++x) {
        int32_t acc[4] = {0, 0, 0, 0};
        for (int k = 0; k < n; ++k)
            accumulate(acc, first[size_t(k) * stride + x], w[k]);
        out[x] = pack(acc, bits);
    }
}

#if BORDALYS_SSE2
// The multiply-add takes int16 pairs: a pair of weights (w0, w1) broadcast to
// every 32-bit lane meets pixel channels laid out as (c0, c1) pairs.
inline __m128i pairWeights(const int16_t* w) {
    int32_t v;
    // memcpy reads the two weights without assuming alignment; on this little-endian target w[0]
    // lands in the low half, facing the first tap's channel.
    std::memcpy(&v, w, sizeof v);
    return _mm_set1_epi32(v);
}

inline __m128i singleWeight(int16_t w) {
    // The cast through uint16_t stops sign extension: a weight of -5 would otherwise put -1 in the
    // high half, which must be 0 for the missing partner.
    return _mm_set1_epi32(int32_t(uint16_t(w)));
}

inline __m128i rounded(__m128i acc, int bits) {
    acc = _mm_add_epi32(acc, _mm_set1_epi32(int32_t(1) << (bits - 1)));
    // The shift is arithmetic, so a negative sum stays negative and is later clamped to 0.
    return _mm_sra_epi32(acc, _mm_cvtsi32_si128(bits));
}

inline TColor32 finishPixel(__m128i acc, int bits) {
    acc = rounded(acc, bits);
    acc = _mm_packs_epi32(acc, acc); // saturating packs clamp to 0..255
    acc = _mm_packus_epi16(acc, acc);
    return TColor32(_mm_cvtsi128_si32(acc));
}

// Taps k.. of one output, two pixels per step, then the odd one.
inline __m128i horizontalTail(const TColor32* s, const int16_t* w, int n, int k, __m128i acc) {
    const __m128i zero = _mm_setzero_si128();
    for (; k + 2 <= n; k += 2) {
        // Loads exactly eight bytes, two pixels, so nothing past the last tap is read.
        const __m128i px = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + k));
        const __m128i paired = _mm_unpacklo_epi8(px, _mm_srli_si128(px, 4)); // c0 of p0, c0 of p1, ...
        // The multiply-add leaves c of p0 * w0 + c of p1 * w1 in one 32-bit lane per channel.
        acc = _mm_add_epi32(acc, _mm_madd_epi16(_mm_unpacklo_epi8(paired, zero), pairWeights(w + k)));
    }
    if (k < n) {
        __m128i px = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int32_t(s[k])), zero);
        // A second widening puts 0 beside each channel, matching the empty half of singleWeight.
        px = _mm_unpacklo_epi16(px, zero);
        acc = _mm_add_epi32(acc, _mm_madd_epi16(px, singleWeight(w[k])));
    }
    return acc;
}

void horizontalSse2(const TColor32* src, TColor32* out, const AxisWeights& h) {
    for (int i = 0; i < h.size(); ++i)
        out[i] = finishPixel(
            horizontalTail(src + h.start[i], h.weightsOf(i), h.count[i], 0, _mm_setzero_si128()), h.bits[i]);
}

// Four output pixels from rows weighted in pairs; the odd row pairs with zeros.
inline void verticalStep(__m128i a, __m128i b, __m128i weights, __m128i acc[4]) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = _mm_unpacklo_epi8(a, b), hi = _mm_unpackhi_epi8(a, b);
    // acc[0] to acc[3] each hold the four channel sums of one output pixel, in column order; the
    // packing in the callers relies on it.
    acc[0] = _mm_add_epi32(acc[0], _mm_madd_epi16(_mm_unpacklo_epi8(lo, zero), weights));
    acc[1] = _mm_add_epi32(acc[1], _mm_madd_epi16(_mm_unpackhi_epi8(lo, zero), weights));
    acc[2] = _mm_add_epi32(acc[2], _mm_madd_epi16(_mm_unpacklo_epi8(hi, zero), weights));
    acc[3] = _mm_add_epi32(acc[3], _mm_madd_epi16(_mm_unpackhi_epi8(hi, zero), weights));
}

void verticalSse2(const TColor32* first, size_t stride, const int16_t* w, int n, int bits, TColor32* out,
                  int width) {
    int x = 0;
    // Each block of four columns runs down all n rows before moving right, so only four sums are
    // kept at a time.
    for (; x + 4 <= width; x += 4) {
        __m128i acc[4] = {_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128()};
        const TColor32* column = first + x;
        int k = 0;
        for (; k + 2 <= n; k += 2) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(column + size_t(k) * stride));
            const __m128i b =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(column + size_t(k + 1) * stride));
            verticalStep(a, b, pairWeights(w + k), acc);
        }
        if (k < n) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(column + size_t(k) * stride));
            verticalStep(a, _mm_setzero_si128(), singleWeight(w[k]), acc);
        }
        // Sixteen 32-bit sums narrow to sixteen bytes in pixel order, and the saturation of the
        // two packs does the clamping.
        const __m128i p01 = _mm_packs_epi32(rounded(acc[0], bits), rounded(acc[1], bits));
        const __m128i p23 = _mm_packs_epi32(rounded(acc[2], bits), rounded(acc[3], bits));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(p01, p23));
    }
    // With a width of 10, the loop above covers columns 0 to 7 and this call 8 and 9.
    verticalPixelsScalar(first, stride, w, n, bits, out, x, width);
}
#endif

#if BORDALYS_AVX2
bool hasAvx2() {
    // The processor is asked once; initialising a static local is thread-safe, so rows done on
    // several threads may call this.
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}

__attribute__((target("avx2"))) void horizontalAvx2(const TColor32* src, TColor32* out,
                                                    const AxisWeights& h) {
    // Spreads pixels p0 p1 (low half) or p2 p3 (high half) of each 128-bit lane
    // into (c of p0, c of p1) int16 pairs, channel by channel.
    const __m128i lo128 = _mm_setr_epi8(0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1);
    // A mask index of -1 writes a zero byte, so one shuffle both pairs the channels and widens
    // them to 16 bits.
    const __m128i hi128 = _mm_setr_epi8(8, -1, 12, -1, 9, -1, 13, -1, 10, -1, 14, -1, 11, -1, 15, -1);
    const __m256i lo = _mm256_broadcastsi128_si256(lo128), hi = _mm256_broadcastsi128_si256(hi128);
    // Weight pairs (w0 w1, w4 w5) for the low halves, (w2 w3, w6 w7) for the high ones.
    const __m256i pickLo = _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2);
    const __m256i pickHi = _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3);
    for (int i = 0; i < h.size(); ++i) {
        const TColor32* s = src + h.start[i];
        const int16_t* w = h.weightsOf(i);
        const int n = h.count[i];
        // Taps go in eights, then fours, then through horizontalTail: 15 taps are taken as 8 + 4 +
        // 2 + 1. Integer sums do not depend on that grouping.
        int k = 0;
        __m256i acc8 = _mm256_setzero_si256();
        for (; k + 8 <= n; k += 8) {
            const __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + k));
            // Eight weights fill 128 bits as four pairs, the 32-bit elements 0 to 3 that pickLo
            // and pickHi choose from.
            const __m256i wv =
                _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(w + k)));
            acc8 = _mm256_add_epi32(acc8, _mm256_madd_epi16(_mm256_shuffle_epi8(px, lo),
                                                            _mm256_permutevar8x32_epi32(wv, pickLo)));
            acc8 = _mm256_add_epi32(acc8, _mm256_madd_epi16(_mm256_shuffle_epi8(px, hi),
                                                            _mm256_permutevar8x32_epi32(wv, pickHi)));
        }
        // Both halves hold partial sums of the same four channels, so they fold into one sum for
        // the shorter steps.
        __m128i acc = _mm_add_epi32(_mm256_castsi256_si128(acc8), _mm256_extracti128_si256(acc8, 1));
        for (; k + 4 <= n; k += 4) {
            const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k));
            acc = _mm_add_epi32(acc, _mm_madd_epi16(_mm_shuffle_epi8(px, lo128), pairWeights(w + k)));
            acc = _mm_add_epi32(acc, _mm_madd_epi16(_mm_shuffle_epi8(px, hi128), pairWeights(w + k + 2)));
        }
        out[i] = finishPixel(horizontalTail(s, w, n, k, acc), h.bits[i]);
    }
}

// Needs the same target attribute as its caller to use AVX2 intrinsics; half and shift are passed
// in because they stay the same for the whole row.
__attribute__((target("avx2"))) inline __m256i rounded8(__m256i acc, __m256i half, __m128i shift) {
    return _mm256_sra_epi32(_mm256_add_epi32(acc, half), shift);
}

__attribute__((target("avx2"))) void verticalAvx2(const TColor32* first, size_t stride, const int16_t* w,
                                                  int n, int bits, TColor32* out, int width) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i half = _mm256_set1_epi32(int32_t(1) << (bits - 1));
    const __m128i shift = _mm_cvtsi32_si128(bits);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        __m256i acc[4] = {zero, zero, zero, zero};
        const TColor32* column = first + x;
        for (int k = 0; k < n; k += 2) {
            const __m256i a =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(column + size_t(k) * stride));
            // On the last tap of an odd count there is no next row or weight: zeros take their
            // place and nothing past the end is read.
            const bool pair = k + 1 < n;
            const __m256i b =
                pair ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(column + size_t(k + 1) * stride))
                     : zero;
            const __m256i weights =
                _mm256_broadcastsi128_si256(pair ? pairWeights(w + k) : singleWeight(w[k]));
            // Within each lane: pixels 0 1 from lo, 2 3 from hi, as in the SSE2 step.
            const __m256i lo = _mm256_unpacklo_epi8(a, b), hi = _mm256_unpackhi_epi8(a, b);
            acc[0] = _mm256_add_epi32(acc[0], _mm256_madd_epi16(_mm256_unpacklo_epi8(lo, zero), weights));
            acc[1] = _mm256_add_epi32(acc[1], _mm256_madd_epi16(_mm256_unpackhi_epi8(lo, zero), weights));
            acc[2] = _mm256_add_epi32(acc[2], _mm256_madd_epi16(_mm256_unpacklo_epi8(hi, zero), weights));
            acc[3] = _mm256_add_epi32(acc[3], _mm256_madd_epi16(_mm256_unpackhi_epi8(hi, zero), weights));
        }
        // Unpacking and packing both stay within 128-bit lanes, so pixels 0 to 3 remain in the low
        // lane and 4 to 7 in the high one, and no reordering is needed.
        const __m256i p01 = _mm256_packs_epi32(rounded8(acc[0], half, shift), rounded8(acc[1], half, shift));
        const __m256i p23 = _mm256_packs_epi32(rounded8(acc[2], half, shift), rounded8(acc[3], half, shift));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_packus_epi16(p01, p23));
    }
    // At most seven columns are left: verticalSse2 takes four if it can and passes the rest to the
    // scalar loop.
    verticalSse2(first + x, stride, w, n, bits, out + x, width - x);
}
#endif

} // namespace

void resampleRowHorizontal(const TColor32* src, TColor32* out, const AxisWeights& h, RowPath path) {
#if BORDALYS_AVX2
    // Best without AVX2 drops to SSE2, and a build without SSE2 uses the scalar loop whatever path
    // is asked for.
    if (path == RowPath::Best && hasAvx2())
        return horizontalAvx2(src, out, h);
#endif
#if BORDALYS_SSE2
    if (path != RowPath::Scalar)
        return horizontalSse2(src, out, h);
#endif
    (void)path;
    horizontalScalar(src, out, h);
}

void resampleRowVertical(const TColor32* first, size_t stride, const int16_t* weights, int count, int bits,
                         TColor32* out, int width, RowPath path) {
#if BORDALYS_AVX2
    if (path == RowPath::Best && hasAvx2())
        return verticalAvx2(first, stride, weights, count, bits, out, width);
#endif
#if BORDALYS_SSE2
    if (path != RowPath::Scalar)
        return verticalSse2(first, stride, weights, count, bits, out, width);
#endif
    (void)path;
    // Unlike the horizontal pass, one set of weights and one shift serve the whole row; tap k is
    // read k * stride pixels after `first`.
    verticalPixelsScalar(first, stride, weights, count, bits, out, 0, width);
}

} // namespace bordalys
