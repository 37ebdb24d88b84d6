#pragma once
// A settings font as Qt draws it, and back from a font dialog. Heights are
// pixels (a negative Height is the character height, as the settings hold it),
// so a font draws the same whatever the screen's resolution.

#include "settings/frame_settings.h"

#include <QFont>

namespace bordalys {

QFont toQFont(const FontSettings& font);

// Name, size and style from `chosen`; the colour and character set are the
// caller's, as a font dialog gives them apart.
FontSettings fromQFont(const QFont& chosen, TColor color, int charset);

} // namespace bordalys
