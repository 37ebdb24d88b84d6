#pragma once
// A font in a settings file: the section named by the font's path holds
// "Charset", "Color", "Height", "Name", "Pitch" and "Size", and the section
// path + "\Style" the four style flags.

#include "settings/frame_settings.h"
#include "settings/ini_storage.h"

namespace bordalys {

// Sizes are points at 96 dots per inch: Height = -round(Size * 96 / 72).
constexpr int fontDpi = 96;
// Sizes beyond any picture the program can make are held to this many pixels
// or points, so that a hostile file cannot ask for a giant font.
constexpr int maxFontMagnitude = 9999;

void setFontHeight(FontSettings& font, int height);
void setFontSize(FontSettings& font, int size);

void writeFont(IniStorage& storage, const QString& path, const FontSettings& font);
// A missing key leaves its property as it is. Charsets and colours are read
// by name or by number; "Size" is applied after "Height", so it decides when
// both are present.
void readFont(const IniStorage& storage, const QString& path, FontSettings& font);

} // namespace bordalys
