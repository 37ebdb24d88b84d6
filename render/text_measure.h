#pragma once
// Measuring and drawing a text in one of the three caption fonts. Both go
// through the same QFont resolved against the same picture, so a face missing
// on this system falls back (through fontconfig) to the same present face for
// the measure and for the ink, and placement never disagrees with drawing.

#include "settings/frame_settings.h"

#include <QFont>
#include <QImage>
#include <QString>

namespace bordalys {

struct TextExtent {
    int width = 0;  // advance of the whole text; 0 for an empty text
    int height = 0; // the font's line height (ascent + descent)
    bool operator==(const TextExtent&) const = default;
};

// The font as the settings describe it. A negative Height is the character
// height in pixels, a positive one the cell height (internal leading included);
// 0 falls back on the size in points, then on the default height.
QFont captionFont(const FontSettings& font, const QImage& device);

// The one text measure: what placement reads and what drawing covers.
TextExtent textExtent(const QImage& device, const FontSettings& font, const QString& text);

// Draws `text` with its top-left corner at (x, y), antialiased, in the font's
// colour, without background, clipped to the image.
void drawCaptionText(QImage& image, int x, int y, const FontSettings& font, const QString& text);

} // namespace bordalys
