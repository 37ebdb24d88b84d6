#pragma once
// A font chosen in a font dialog as the settings hold it (the captions' own
// conversion the other way is render/text_measure's captionFont).

#include "settings/frame_settings.h"

#include <QFont>

namespace bordalys {

// Name, size and style from `chosen`; the colour and character set are the
// caller's, as a font dialog gives them apart.
FontSettings fromQFont(const QFont& chosen, TColor color, int charset);

} // namespace bordalys
