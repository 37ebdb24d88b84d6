/*
 * Translates a font between FontSettings and the keys of a settings file, and keeps its Height and
 * Size in step. Each of the two setters derives the other property from the one it is given, so
 * the last one called decides both. Charsets and colours are written by name when they have one
 * and by number otherwise, and the readers accept either form.
 */
#include "settings/font_storage.h"

#include "image/numeric.h"
#include "settings/value_forms.h"
#include "settings/vcl_identifiers.h"
#include "util/error.h"

#include <algorithm>
#include <optional>

namespace bordalys {
namespace {

const QStringList& pitchNames() {
    static const QStringList names{"fpDefault", "fpVariable", "fpFixed"};
    return names;
}

// Takes 64 bits so that a large product is bounded before it is narrowed to int.
int clampMagnitude(int64_t v) {
    return int(std::clamp<int64_t>(v, -maxFontMagnitude, maxFontMagnitude));
}

// Names are tried first; other text must parse as a number. 300 becomes 255 and -5 becomes 0.
int readCharset(const QString& text) {
    if (const auto named = charsetFromIdentifier(text))
        return *named;
    return std::clamp(parseInteger(text), 0, 255); // a charset is one byte
}

TColor readColor(const QString& text) {
    if (const auto named = colorFromIdentifier(text))
        return *named;
    return parseInteger(text);
}

// The position in pitchNames is the stored value. A number outside 0 to 2 falls back to fpDefault,
// while text that is neither name nor number fails in parseInteger.
int readPitch(const QString& text) {
    for (int i = 0; i < pitchNames().size(); ++i)
        if (text.compare(pitchNames()[i], Qt::CaseInsensitive) == 0)
            return i;
    const int n = parseInteger(text);
    return n >= 0 && n < pitchNames().size() ? n : fpDefault;
}

} // namespace

// The size comes from the height after clamping and has the opposite sign: -16 gives 12 points,
// since 16 * 72 / 96 = 12.
void setFontHeight(FontSettings& font, int height) {
    font.Height = clampMagnitude(height);
    font.Size = -roundHalfEven(double(font.Height) * 72.0 / fontDpi);
}

void setFontSize(FontSettings& font, int size) {
    // Bounded so that the height it gives stays within the height's bound.
    constexpr int maxSize = maxFontMagnitude * 72 / fontDpi;
    // maxSize is 7499 (719928 / 96, truncated), whose height rounds to -9999, just within the
    // bound. A size of 12 gives -16.
    font.Size = std::clamp(size, -maxSize, maxSize);
    font.Height = clampMagnitude(-roundHalfEven64(double(font.Size) * fontDpi / 72.0));
}

void writeFont(IniStorage& storage, const QString& path, const FontSettings& font) {
    const QString p = path + '\\';
    const QString charset = charsetIdentifier(font.Charset);
    storage.setRawValue(p + "Charset", charset.isEmpty() ? QString::number(font.Charset) : charset);
    const QString color = colorIdentifier(font.Color);
    storage.setRawValue(p + "Color", color.isEmpty() ? QString::number(font.Color) : color);
    storage.writeInteger(p + "Height", font.Height);
    storage.writeString(p + "Name", font.Name);
    // An index outside the list is written as fpDefault, which also keeps the lookup below in
    // range.
    const int pitch = font.Pitch >= 0 && font.Pitch < pitchNames().size() ? font.Pitch : fpDefault;
    storage.setRawValue(p + "Pitch", pitchNames()[pitch]);
    storage.writeInteger(p + "Size", font.Size);
    const QString style = p + "Style\\";
    storage.writeBoolean(style + "fsBold", font.fsBold);
    storage.writeBoolean(style + "fsItalic", font.fsItalic);
    storage.writeBoolean(style + "fsUnderline", font.fsUnderline);
    storage.writeBoolean(style + "fsStrikeOut", font.fsStrikeOut);
}

void readFont(const IniStorage& storage, const QString& path, FontSettings& font) {
    const QString p = path + '\\';
    // Each key's text through `read`; one in the wrong form stops the load.
    const auto value = [&](const char* key, auto read) -> std::optional<int> {
        // Keys are applied to the font as they are read, so a bad value leaves the earlier ones
        // already changed.
        const auto v = storage.rawValue(p + key);
        if (!v)
            return std::nullopt;
        try {
            return read(*v);
        } catch (const Error&) {
            storage.throwBadValue(p + key, *v, "un nombre entier valide");
        }
    };
    if (const auto v = value("Charset", readCharset))
        font.Charset = *v;
    if (const auto v = value("Color", readColor))
        font.Color = *v;
    if (const auto v = value("Height", parseInteger))
        setFontHeight(font, *v);
    if (storage.valueExists(p + "Name"))
        font.Name = storage.readString(p + "Name");
    if (const auto v = value("Pitch", readPitch))
        font.Pitch = *v;
    // With Height -40 and Size 12 in the file, the font ends at Height -16.
    if (const auto v = value("Size", parseInteger))
        setFontSize(font, *v);
    const QString style = p + "Style\\";
    font.fsBold = storage.readBoolean(style + "fsBold", font.fsBold);
    font.fsItalic = storage.readBoolean(style + "fsItalic", font.fsItalic);
    font.fsUnderline = storage.readBoolean(style + "fsUnderline", font.fsUnderline);
    font.fsStrikeOut = storage.readBoolean(style + "fsStrikeOut", font.fsStrikeOut);
}

} // namespace bordalys
