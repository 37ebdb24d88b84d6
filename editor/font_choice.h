#pragma once
// The caption fonts handed to the font dialog and taken back from it.

#include "settings/frame_settings.h"

#include <QFont>

namespace bordalys {

// The font the dialog starts from: face, size in points, styles.
QFont fontForDialog(const FontSettings& font);

// The dialog's choice written over `font`: face, size (Height follows at the
// screen's 96 dots per inch, as a character height), styles and pitch; the
// colour and the charset stay, as the dialog does not offer them.
FontSettings fontFromDialog(const FontSettings& font, const QFont& chosen);

} // namespace bordalys
