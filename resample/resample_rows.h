#pragma once
// The inner loops of the separable stretch, on ARGB32 pixels with the four
// channels filtered independently. All paths (scalar, SSE2, AVX2) compute the
// same exact integer sums, so the result does not depend on the processor.

#include "image/color.h"
#include "resample/resample_weights.h"

#include <cstddef>

namespace bordalys {

// Best: the widest vector unit the processor has. The others exist so that
// the paths can be checked against each other.
enum class RowPath { Best, Scalar, Sse2 };

// out[i] for every output i of `h`, from one source row.
void resampleRowHorizontal(const TColor32* src, TColor32* out, const AxisWeights& h,
                           RowPath path = RowPath::Best);

// One output row of `width` pixels from `count` consecutive rows of `stride`
// pixels starting at `first`, weighted by `weights` at precision `bits`.
void resampleRowVertical(const TColor32* first, size_t stride, const int16_t* weights, int count, int bits,
                         TColor32* out, int width, RowPath path = RowPath::Best);

} // namespace bordalys
