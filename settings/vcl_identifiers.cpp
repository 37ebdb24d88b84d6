/*
 * Translates font charset numbers and colours to their Windows identifiers and back. Two constant
 * tables hold the pairs, and the public functions each hand one table to a shared template that
 * scans it from the top: nameOf searches by value, valueOf by name. There is no changing state and
 * nothing is thrown: a miss comes back as an empty string or nullopt, and the caller decides what
 * to do then.
 */
#include "settings/vcl_identifiers.h"

namespace bordalys {
namespace {

template <typename T> struct Named {
    const char* name;
    T value;
};

constexpr Named<int> charsets[] = {
    {"ANSI_CHARSET", 0},          {"DEFAULT_CHARSET", 1},   {"SYMBOL_CHARSET", 2},    {"MAC_CHARSET", 77},
    {"SHIFTJIS_CHARSET", 128},    {"HANGEUL_CHARSET", 129}, {"JOHAB_CHARSET", 130},   {"GB2312_CHARSET", 134},
    {"CHINESEBIG5_CHARSET", 136}, {"GREEK_CHARSET", 161},   {"TURKISH_CHARSET", 162}, {"HEBREW_CHARSET", 177},
    {"ARABIC_CHARSET", 178},      {"BALTIC_CHARSET", 186},  {"RUSSIAN_CHARSET", 204}, {"THAI_CHARSET", 222},
    {"EASTEUROPE_CHARSET", 238},  {"OEM_CHARSET", 255},
};

// Values keep red in the low byte and blue in the high one, so clRed is 0x0000FF and clBlue
// 0xFF0000. Because nameOf returns the first match, a second name for a value already listed would
// be readable but never written.
constexpr Named<TColor> colors[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clDefault", clDefault},
    {"clNone", clNone},
    {"clScrollBar", systemColor(0)},
    {"clBackground", systemColor(1)},
    {"clActiveCaption", systemColor(2)},
    {"clInactiveCaption", systemColor(3)},
    {"clMenu", systemColor(4)},
    {"clWindow", systemColor(5)},
    {"clWindowFrame", systemColor(6)},
    {"clMenuText", systemColor(7)},
    {"clWindowText", systemColor(8)},
    {"clCaptionText", systemColor(9)},
    {"clActiveBorder", systemColor(10)},
    {"clInactiveBorder", systemColor(11)},
    {"clAppWorkSpace", systemColor(12)},
    {"clHighlight", systemColor(13)},
    {"clHighlightText", systemColor(14)},
    {"clBtnFace", systemColor(15)},
    {"clBtnShadow", systemColor(16)},
    {"clGrayText", systemColor(17)},
    {"clBtnText", systemColor(18)},
    {"clInactiveCaptionText", systemColor(19)},
    {"clBtnHighlight", systemColor(20)},
    {"cl3DDkShadow", systemColor(21)},
    {"cl3DLight", systemColor(22)},
    {"clInfoText", systemColor(23)},
    {"clInfoBk", systemColor(24)},
    {"clHotLight", systemColor(26)},
    {"clGradientActiveCaption", systemColor(27)},
    {"clGradientInactiveCaption", systemColor(28)},
    {"clMenuHighlight", systemColor(29)},
    {"clMenuBar", systemColor(30)},
};
// There are 22 fixed entries and 30 system ones; system index 25 has no entry, so the list jumps
// from 24 to 26. Adding or dropping a colour means changing this count.
static_assert(std::size(colors) == 52);

template <typename T, size_t N> QString nameOf(const Named<T> (&table)[N], T value) {
    for (const auto& entry : table)
        if (entry.value == value)
            return QString::fromLatin1(entry.name);
    return {};
}

// Ignoring case lets "CLWHITE" find clWhite. The whole name has to match, so surrounding blanks
// give nullopt.
template <typename T, size_t N> std::optional<T> valueOf(const Named<T> (&table)[N], const QString& name) {
    for (const auto& entry : table)
        if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return entry.value;
    return std::nullopt;
}

} // namespace

QString charsetIdentifier(int charset) {
    return nameOf(charsets, charset);
}
std::optional<int> charsetFromIdentifier(const QString& name) {
    return valueOf(charsets, name);
}
QString colorIdentifier(TColor color) {
    return nameOf(colors, color);
}
std::optional<TColor> colorFromIdentifier(const QString& name) {
    return valueOf(colors, name);
}

} // namespace bordalys
