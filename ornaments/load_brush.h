#pragma once
// The pattern picture of the "Motif" frame.

#include "image/bitmap32.h"
#include "settings/frame_settings.h"

#include <QString>

namespace bordalys {

// Reads the picture at `path` as 32-bit ARGB. A read error propagates as
// Error with the reader's message; the caller keeps its previous picture
// then, since it only assigns a successful result.
Bitmap32 DoLoadBrush(const QString& path);

// The pattern picture a set names: read for "Motif" when motifpath names a
// file, `current` otherwise. A read error propagates.
Bitmap32 patternPictureFor(const FrameSettings& s, const Bitmap32& current);

} // namespace bordalys
