/*
 * Converts between TColor, which may name a system colour, and the TColor32 used for drawing.
 * colorToRGB is where system colours are resolved, from the application palette or a fixed table,
 * and Color32 relies on it before reordering the channels. WinColor yields plain RGB, so a system
 * colour does not survive a round trip.
 */
#include "image/color.h"

#include <QGuiApplication>
#include <QPalette>

namespace bordalys {
namespace {

// The classic Windows scheme, 0x00BBGGRR, for system colours when no palette
// can be asked (the command-line tool, tests without a GUI application).
constexpr TColor classicScheme[] = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xFF9933, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0,
};

TColor fromQColor(const QColor& q) {
    return (q.blue() << 16) | (q.green() << 8) | q.red();
}

// Needs a GUI application and an index inside classicScheme, both checked by colorToRGB; the
// default case indexes the table without a test.
TColor fromPalette(int index) {
    const QPalette pal = QGuiApplication::palette();
    switch (index) {
    case 5:
        return fromQColor(pal.color(QPalette::Active, QPalette::Base));
    case 8:
        return fromQColor(pal.color(QPalette::Active, QPalette::Text));
    case 13:
    case 29:
        return fromQColor(pal.color(QPalette::Active, QPalette::Highlight));
    case 14:
        return fromQColor(pal.color(QPalette::Active, QPalette::HighlightedText));
    case 4:
    case 15:
    case 30:
        return fromQColor(pal.color(QPalette::Active, QPalette::Button));
    case 7:
    case 18:
        return fromQColor(pal.color(QPalette::Active, QPalette::ButtonText));
    case 16:
        return fromQColor(pal.color(QPalette::Active, QPalette::Mid));
    case 17:
        return fromQColor(pal.color(QPalette::Disabled, QPalette::Text));
    case 20:
        return fromQColor(pal.color(QPalette::Active, QPalette::Light));
    case 21:
        return fromQColor(pal.color(QPalette::Active, QPalette::Shadow));
    case 22:
        return fromQColor(pal.color(QPalette::Active, QPalette::Midlight));
    case 23:
        return fromQColor(pal.color(QPalette::Active, QPalette::ToolTipText));
    case 24:
        return fromQColor(pal.color(QPalette::Active, QPalette::ToolTipBase));
    case 26:
        return fromQColor(pal.color(QPalette::Active, QPalette::Link));
    // Indices with no matching palette role keep their classic colour even under a GUI
    // application: 12 (clAppWorkSpace) gives 0xABABAB.
    default:
        return classicScheme[index];
    }
}

} // namespace

TColor colorToRGB(TColor c) {
    // The mask also drops the marker bits of the special values: clNone comes out as white and
    // clDefault as black, so code that treats them apart must test for them first.
    if (!isSystemColor(c))
        return c & 0xFFFFFF;
    // The index is the low byte alone: clBtnFace, 0xFF00000F, gives 15. An index past the table
    // resolves to black.
    const int index = static_cast<int>(static_cast<uint32_t>(c) & 0xFF);
    if (index >= static_cast<int>(std::size(classicScheme)))
        return 0;
    // The cast yields null both without an application and with a plain QCoreApplication, where
    // there is no palette to ask.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return fromPalette(index);
    return classicScheme[index];
}

TColor32 Color32(TColor c) {
    const TColor rgb = colorToRGB(c);
    // TColor keeps red in its low byte, so clMaroon, 0x000080, becomes 0xFF800000.
    return color32(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

TColor WinColor(TColor32 c) {
    return (blueOf(c) << 16) | (greenOf(c) << 8) | redOf(c);
}

} // namespace bordalys
