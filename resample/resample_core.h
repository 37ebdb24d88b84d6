#pragma once
// The two-pass separable stretch shared by the filtering resamplers: a
// horizontal pass from each needed source row into an intermediate buffer of
// (clipped destination width) x (source rows read), then a vertical pass from
// it into the destination. The destination is done in bands of rows whose
// source rows fit 16 MB, so the intermediate stays that small whatever the
// size. Each pass is split by rows across threads; every output value is
// computed by the same code whatever the split or the bands, so the result
// depends on neither.

#include "image/bitmap32.h"
#include "resample/resample_weights.h"

#include <QRect>
#include <optional>

namespace bordalys {

// The part of dstRect inside dst and `part`, or nothing when there is
// nothing to draw (empty source, destination or rectangle).
std::optional<QRect> stretchClip(const Bitmap32& dst, const QRect& dstRect, const Bitmap32& src,
                                 const QRect& part);

// Offsets of a clipped rectangle within the whole one: outputs [first, first + n)
// of each axis, as the weight builders take them.
struct ClipSpan {
    int first, n;
};
inline ClipSpan columnsOf(const QRect& clip, const QRect& whole) {
    return {clip.left() - whole.left(), clip.width()};
}
inline ClipSpan rowsOf(const QRect& clip, const QRect& whole) {
    return {clip.top() - whole.top(), clip.height()};
}

// Writes clip of dst; `horizontal` has one output per column of clip, `vertical`
// one per row. threads <= 0: as many as the work is worth on this machine.
void separableStretch(Bitmap32& dst, const QRect& clip, const Bitmap32& src, const AxisWeights& horizontal,
                      const AxisWeights& vertical, int threads);

// The thread count for `work` multiply-adds: one thread per slice worth the
// cost of starting it, at most `requested` (all cores when requested <= 0).
int threadsFor(double work, int requested);

} // namespace bordalys
