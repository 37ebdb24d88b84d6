#pragma once
// The weight search: the first quality of 95, 90, 85, ..., 15 whose complete
// file (metadata included) is no larger than the limit, or 15 when none is.
// File size is not strictly monotonic in quality, so the answer is defined by
// that sequence and found by walking it; the walk runs in memory, several
// qualities at a time on the available cores, and returns exactly what the
// one-by-one walk returns.

#include "image/bitmap32.h"
#include "output/metadata_splice.h"

#include <QByteArray>
#include <array>

namespace bordalys {

constexpr std::array<int, 17> kQualitySteps{95, 90, 85, 80, 75, 70, 65, 60, 55,
                                            50, 45, 40, 35, 30, 25, 20, 15};

struct QualityChoice {
    int quality = 0;
    QByteArray file; // the complete file at that quality
};

// Searches over the top `rows` rows of `image`; limitBytes <= 0 means no
// limit (one encode at 95). `threads` 0 uses every core. Throws Error when
// encoding fails.
QualityChoice chooseQuality(const Bitmap32& image, int rows, qint64 limitBytes, const MetadataSplice& splice,
                            int threads = 0);

} // namespace bordalys
