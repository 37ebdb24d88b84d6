/*
 * Converts FontSettings to a QFont and back. On the way out a positive Size in points wins over
 * Height, which is used in pixels without its sign; on the way back both are written from one
 * point size.
 */
#include "editor/font_choice.h"

#include "image/numeric.h"

namespace bordalys {

QFont fontForDialog(const FontSettings& f) {
    QFont font(f.Name);
    if (f.Size > 0)
        font.setPointSize(f.Size);
    else if (f.Height != 0)
        font.setPixelSize(std::abs(f.Height));
    font.setBold(f.fsBold);
    font.setItalic(f.fsItalic);
    font.setUnderline(f.fsUnderline);
    font.setStrikeOut(f.fsStrikeOut);
    if (f.Pitch == fpFixed)
        font.setFixedPitch(true);
    return font;
}

FontSettings fontFromDialog(const FontSettings& f, const QFont& chosen) {
    FontSettings out = f;
    out.Name = chosen.family();
    // pointSize() is -1 for a font sized in pixels: 16 pixels then give 16 * 72 / 96 = 12 points,
    // and Height becomes -16.
    const int points =
        chosen.pointSize() > 0 ? chosen.pointSize() : roundHalfEven(chosen.pixelSize() * 72.0 / 96.0);
    out.Size = std::max(1, points);
    out.Height = -roundHalfEven(out.Size * 96.0 / 72.0);
    out.fsBold = chosen.bold();
    out.fsItalic = chosen.italic();
    out.fsUnderline = chosen.underline();
    out.fsStrikeOut = chosen.strikeOut();
    if (chosen.fixedPitch())
        out.Pitch = fpFixed;
    else if (out.Pitch == fpFixed)
        out.Pitch = fpDefault;
    return out;
}

} // namespace bordalys
