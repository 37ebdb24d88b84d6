#pragma once
// Fields in the caption texts: "{Model} · {Date:dd/MM/yyyy}" filled with one
// photo's values. Pure text work: parsing a template and filling it.
//
// A field the photo lacks leaves nothing, and takes with it the separator
// ("·", ",", "-") it would have left dangling; "{{" and "}}" are literal
// braces; an unknown name in braces stays as it was typed. A text with none
// of these comes back unchanged, character for character.

#include "exif/photo_fields.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <vector>

namespace bordalys {

struct CaptionField {
    QString name;   // as written in braces: "FocalLength"
    QString label;  // the editor's menu entry: "Focale"
    QString insert; // what the menu entry inserts
};

// Every field, in the order of the editor's menu and the tool's list.
const std::vector<CaptionField>& captionFields();

// One piece of a parsed template: literal text, or a field with its name and
// the pattern after a colon ("{Date:dd/MM/yyyy}").
struct TemplatePiece {
    bool field = false;
    QString text; // the literal text, or the field's name
    QString pattern;
    bool operator==(const TemplatePiece&) const = default;
};

// The pieces of `text`, literal runs merged; an unknown or unclosed field is
// literal text.
std::vector<TemplatePiece> parseTemplate(const QString& text);

// The text holds a field or a doubled brace, so filling may change it.
bool hasFields(const QString& text);

// A field's value by name and pattern; nullopt for a name that is no field.
using FieldLookup = std::function<std::optional<QString>(const QString& name, const QString& pattern)>;

// The template filled: empty fields and their dangling separators removed,
// no space left doubled or at either end where a field went missing.
QString expandFields(const QString& text, const FieldLookup& lookup);
QString expandFields(const QString& text, const PhotoFields& fields);

// One field's text for the photo: the date in the user's locale, or by the
// pattern when one is given. Empty for a field the photo lacks.
QString fieldText(const PhotoFields& fields, const QString& name, const QString& pattern);

} // namespace bordalys
