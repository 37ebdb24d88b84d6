#include "settings/font_qt.h"

#include "image/numeric.h"
#include "settings/font_storage.h"

#include <cstdlib>

namespace bordalys {

QFont toQFont(const FontSettings& font) {
    QFont f(font.Name);
    // A positive Height is the whole cell; taken as the character height it
    // draws a little larger, never smaller than asked.
    const int pixels = std::abs(font.Height);
    f.setPixelSize(pixels > 0 ? pixels : -FontSettings().Height);
    f.setBold(font.fsBold);
    f.setItalic(font.fsItalic);
    f.setUnderline(font.fsUnderline);
    f.setStrikeOut(font.fsStrikeOut);
    if (font.Pitch == fpFixed) {
        f.setFixedPitch(true);
        f.setStyleHint(QFont::TypeWriter);
    }
    return f;
}

FontSettings fromQFont(const QFont& chosen, TColor color, int charset) {
    FontSettings f;
    f.Name = chosen.family();
    if (chosen.pointSizeF() > 0)
        setFontSize(f, roundHalfEven(chosen.pointSizeF()));
    else
        setFontHeight(f, -chosen.pixelSize());
    f.fsBold = chosen.bold();
    f.fsItalic = chosen.italic();
    f.fsUnderline = chosen.underline();
    f.fsStrikeOut = chosen.strikeOut();
    f.Pitch = chosen.fixedPitch() ? fpFixed : fpDefault;
    f.Color = color;
    f.Charset = charset;
    return f;
}

} // namespace bordalys
