/*
 * Turns a Qt font into font settings through the setters that keep height and size in step.
 */
#include "settings/font_qt.h"

#include "image/numeric.h"
#include "settings/font_storage.h"

namespace bordalys {

FontSettings fromQFont(const QFont& chosen, TColor color, int charset) {
    FontSettings f;
    f.Name = chosen.family();
    // Qt reports -1 points for a font set in pixels; its pixel size then becomes a negative
    // height.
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
