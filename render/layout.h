#pragma once
// The geometry of one render, before any pixel: output size from the maximum
// size, the scaled photo, the composition, where the photo and the shadow lie.

#include "image/geometry.h"
#include "ornaments/frames.h"
#include "settings/frame_settings.h"

#include <QSize>

namespace bordalys {

enum class ShadowConfig { Internal, ExternalRight, ExternalLeft };

ShadowConfig shadowConfig(const FrameSettings& s);

struct FrameLayout {
    int taillemax = 0;  // after the two write-back adjustments
    double k = 1.0;     // scale of the photo
    int pw = 0, ph = 0; // scaled photo
    int W = 0, H = 0;   // composition, shadow included, EXIF block excluded
    int T = 0, E = 0, S = 0;
    // The band on each side: T all round, unless a final format widened it.
    FrameBand band;
    ShadowConfig shadow = ShadowConfig::Internal;
    TRect rectphoto;
    TRect shadowRect;
};

// photo is the size of photosource (w0 x h0, both > 0). notes is the EXIF
// block's size, which a final format counts in the picture it brings to its
// ratio (only read when infosexifs is checked).
FrameLayout computeLayout(QSize photo, const FrameSettings& s, QSize notes = {});

} // namespace bordalys
