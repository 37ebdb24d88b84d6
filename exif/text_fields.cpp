/*
 * Turns text with fields in braces, such as "{Make} · {Lens}", into a caption. Parsing splits the
 * text into literal and field pieces, a lookup supplies a value for each field, and a blank value
 * leaves a gap. Gaps are then cleaned in two passes whose order matters: the first takes away the
 * separators they leave dangling, the second joins the pieces and settles the blanks. The table of
 * known fields is shared by the parser, the lookup and the callers that list the fields.
 */
#include "exif/text_fields.h"

#include <QLocale>
#include <QStringList>

namespace bordalys {
namespace {

// ASCII only, so a name ends at the first space, accent or colon; digits are needed for
// "FocalLength35".
bool isNameChar(QChar c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Left dangling by a field that went missing, a separator goes too.
bool isSeparator(QChar c) {
    return c == QChar(0x00B7) || c == ',' || c == '-' || c == QChar(0x2013) || c == '|';
}

// A line break does not count as blank, so closing a gap never pulls two lines of a caption
// together.
bool isBlank(QChar c) {
    return c == ' ' || c == '\t' || c == QChar(0x00A0);
}

// Case is ignored. The pointer leads into the static table of captionFields(), so it stays valid
// after the call.
const CaptionField* knownField(const QString& name) {
    for (const CaptionField& f : captionFields())
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// Neighbouring literals are merged, so parseTemplate() can add one character at a time and still
// return one piece for each run. hasFields() depends on this when it compares a single piece with
// the whole text.
void addLiteral(std::vector<TemplatePiece>& pieces, const QString& text) {
    if (text.isEmpty())
        return;
    if (!pieces.empty() && !pieces.back().field)
        pieces.back().text += text;
    else
        pieces.push_back({false, text, {}});
}

// One piece of the filling: a text, or the place of a field the photo lacks.
struct Filled {
    QString text;
    bool missing = false;
};

// True for an empty text as well, which is what remains of a lone "," once its separator has been
// dropped.
bool onlyBlanks(const QString& text) {
    for (QChar c : text)
        if (!isBlank(c))
            return false;
    return true;
}

// The separator after the gap, or else the one before it, goes with the
// blanks between it and the gap.
void dropSeparator(Filled* before, Filled* after) {
    if (after) {
        QString& t = after->text;
        qsizetype k = 0;
        while (k < t.size() && isBlank(t[k]))
            ++k;
        if (k < t.size() && isSeparator(t[k])) {
            // Blanks up to and including the separator go, those behind it stay: " · f/2" becomes
            // " f/2". Returning here keeps the separator before the gap, which now stands between
            // the two remaining neighbours.
            t.remove(0, k + 1);
            return;
        }
    }
    if (before) {
        QString& t = before->text;
        qsizetype k = t.size() - 1;
        while (k >= 0 && isBlank(t[k]))
            --k;
        if (k >= 0 && isSeparator(t[k]))
            t.truncate(k);
    }
}

// Missing fields with nothing but blanks between them are one gap, which
// takes one separator. A gap that meets an earlier one once that one's
// separator went (" · " left as " ") joins it and takes one more: the
// earlier gap had left that separator for it. One pass, left to right.
std::vector<Filled> withoutGapSeparators(std::vector<Filled> in) {
    std::vector<Filled> out;
    out.reserve(in.size());
    const size_t n = in.size();
    for (size_t k = 0; k < n; ++k) {
        if (!in[k].missing) {
            out.push_back(std::move(in[k]));
            continue;
        }
        if (!out.empty() && out.back().missing) {
            out.pop_back();
        } else if (out.size() >= 2 && onlyBlanks(out.back().text) && out[out.size() - 2].missing) {
            // With only the first value present in "{FNumber} · {Lens} · {ISO}", the gap for Lens
            // reduces the second " · " to " ". The gap for ISO then finds that blank behind an
            // earlier gap, removes both, and takes the first " · " as its own separator, leaving
            // just "f/2".
            out.pop_back();
            out.pop_back();
        }
        // Moves k to the last missing piece of the run, so that in[k + 1] below is the first piece
        // that really follows the gap.
        while (k + 1 < n &&
               (in[k + 1].missing || (k + 2 < n && in[k + 2].missing && onlyBlanks(in[k + 1].text))))
            k += in[k + 1].missing ? 1 : 2;
        Filled* before = !out.empty() && !out.back().missing ? &out.back() : nullptr;
        Filled* after = k + 1 < n ? &in[k + 1] : nullptr;
        // The piece after the gap is still in the input and is shortened there, before the next
        // round moves it to the output.
        dropSeparator(before, after);
        out.push_back({{}, true});
    }
    return out;
}

// The pieces joined; a gap keeps one blank where it had blanks beside it, and
// none at either end of the text.
QString joined(const std::vector<Filled>& pieces) {
    QString out;
    bool pending = false, blank = false;
    for (const Filled& p : pieces) {
        if (p.missing) {
            // Blanks before the gap are removed at once but remembered in `blank`. If no more text
            // follows, nothing puts them back, so the result has no trailing blank there.
            while (!out.isEmpty() && isBlank(out.back())) {
                out.chop(1);
                blank = true;
            }
            pending = true;
            continue;
        }
        QString text = p.text;
        if (pending) {
            qsizetype k = 0;
            while (k < text.size() && isBlank(text[k]))
                ++k;
            blank = blank || k > 0;
            text.remove(0, k);
            // The piece held only blanks, so the gap stays pending and the next piece is trimmed
            // in turn.
            if (text.isEmpty())
                continue;
            if (blank && !out.isEmpty())
                out += ' ';
            pending = blank = false;
        }
        out += text;
    }
    return out;
}

// For example "50 mm · f/1.8 · 1/1000 s · ISO 100". Absent values are skipped together with their
// separator; with none present the result is empty and {Settings} itself becomes a gap.
QString settingsText(const PhotoFields& f) {
    QStringList parts;
    for (const QString& part : {f.focalLength, f.fNumber, f.exposureTime})
        if (!part.isEmpty())
            parts << part;
    if (!f.iso.isEmpty())
        parts << "ISO " + f.iso;
    return parts.join(QStringLiteral(" \u00B7 "));
}

} // namespace

// The order here is the order in which fieldLines() lists the fields. A name added here also needs
// a branch or a lower-case entry in fieldText(), which otherwise returns an empty text for it.
const std::vector<CaptionField>& captionFields() {
    // clang-format off
    static const std::vector<CaptionField> fields{
        {"Make", QString::fromUtf8("Marque"), "{Make}"},
        {"Model", QString::fromUtf8("Appareil"), "{Model}"},
        {"Lens", QString::fromUtf8("Objectif"), "{Lens}"},
        {"FocalLength", QString::fromUtf8("Focale"), "{FocalLength}"},
        {"FocalLength35", QString::fromUtf8("Focale en 35 mm"), "{FocalLength35}"},
        {"FNumber", QString::fromUtf8("Ouverture"), "{FNumber}"},
        {"ExposureTime", QString::fromUtf8("Vitesse"), "{ExposureTime}"},
        {"ISO", QString::fromUtf8("ISO"), "{ISO}"},
        {"ExposureBias", QString::fromUtf8("Correction d'exposition"), "{ExposureBias}"},
        {"Date", QString::fromUtf8("Date de prise de vue"), "{Date}"},
        {"DateTime", QString::fromUtf8("Date et heure de prise de vue"), "{DateTime}"},
        {"Artist", QString::fromUtf8("Auteur"), "{Artist}"},
        {"Copyright", QString::fromUtf8("Copyright"), "{Copyright}"},
        {"FileName", QString::fromUtf8("Nom du fichier"), "{FileName}"},
        {"Width", QString::fromUtf8("Largeur"), "{Width}"},
        {"Height", QString::fromUtf8("Hauteur"), "{Height}"},
        {"Settings", QString::fromUtf8("Réglages de prise de vue"), "{Settings}"},
    };
    // clang-format on
    return fields;
}

std::vector<TemplatePiece> parseTemplate(const QString& text) {
    std::vector<TemplatePiece> pieces;
    const qsizetype n = text.size();
    // The next closing brace, looked for once however many patterns start
    // before it: only ever moves forward (-1: none left).
    qsizetype nextClose = 0;
    for (qsizetype i = 0; i < n;) {
        const QChar c = text[i];
        // A doubled brace stands for one literal brace and is tested before any field, so
        // "{{Make}}" gives "{Make}" as plain text.
        if ((c == '{' || c == '}') && i + 1 < n && text[i + 1] == c) {
            addLiteral(pieces, QString(c));
            i += 2;
            continue;
        }
        if (c == '{') {
            qsizetype j = i + 1;
            while (j < n && isNameChar(text[j]))
                ++j;
            const QString name = text.mid(i + 1, j - i - 1);
            QString pattern;
            if (j < n && text[j] == ':') {
                if (nextClose >= 0 && nextClose <= j)
                    nextClose = text.indexOf('}', j);
                const qsizetype close = nextClose;
                // Without a closing brace, j stays on the colon, the test below fails and the
                // opening brace is kept as text.
                if (close > j) {
                    pattern = text.mid(j + 1, close - j - 1);
                    j = close;
                }
            }
            if (j < n && text[j] == '}' && !name.isEmpty() && knownField(name)) {
                // The table's spelling replaces the typed one: "{fnumber}" yields the name
                // "FNumber".
                pieces.push_back({true, knownField(name)->name, pattern});
                i = j + 1;
                continue;
            }
        }
        // Only this one character is taken as text, so a field further on is still found:
        // "{x:{Make}" gives the literal "{x:" followed by the field Make.
        addLiteral(pieces, QString(c));
        ++i;
    }
    return pieces;
}

// True when parsing changes anything, doubled braces included. A stray brace, as in "a { b",
// parses back to the same text and gives false.
bool hasFields(const QString& text) {
    if (!text.contains('{') && !text.contains('}'))
        return false;
    const std::vector<TemplatePiece> pieces = parseTemplate(text);
    return !(pieces.size() == 1 && !pieces[0].field && pieces[0].text == text);
}

QString expandFields(const QString& text, const FieldLookup& lookup) {
    if (!text.contains('{') && !text.contains('}'))
        return text;
    std::vector<Filled> pieces;
    for (const TemplatePiece& p : parseTemplate(text)) {
        if (!p.field) {
            pieces.push_back({p.text});
            continue;
        }
        const std::optional<QString> value = lookup(p.text, p.pattern);
        if (!value) // kept as typed
            pieces.push_back({"{" + p.text + (p.pattern.isEmpty() ? QString() : ":" + p.pattern) + "}"});
        else if (value->trimmed().isEmpty())
            pieces.push_back({{}, true});
        else
            pieces.push_back({value->simplified()});
    }
    return joined(withoutGapSeparators(std::move(pieces)));
}

// The pattern matters only for the two date fields. An empty result means that the photo lacks the
// value, or that the name is unknown.
QString fieldText(const PhotoFields& f, const QString& name, const QString& pattern) {
    const QString n = name.toLower();
    // A size of 0 means that no render has set it yet, so it reads as missing rather than as "0".
    auto number = [](int v) { return v > 0 ? QString::number(v) : QString(); };
    if (n == "date" || n == "datetime") {
        if (!f.captured.isValid())
            return {};
        const QLocale locale;
        if (!pattern.isEmpty())
            return locale.toString(f.captured, pattern);
        return n == "date" ? locale.toString(f.captured.date(), QLocale::ShortFormat)
                           : locale.toString(f.captured, QLocale::ShortFormat);
    }
    // clang-format off
    const struct { const char* name; const QString& value; } plain[] = {
        {"make", f.make}, {"model", f.model}, {"lens", f.lens}, {"focallength", f.focalLength},
        {"focallength35", f.focalLength35}, {"fnumber", f.fNumber}, {"exposuretime", f.exposureTime},
        {"iso", f.iso}, {"exposurebias", f.exposureBias}, {"artist", f.artist},
        {"copyright", f.copyright}, {"filename", f.fileName},
    };
    // clang-format on
    for (const auto& p : plain)
        if (n == QLatin1String(p.name))
            return p.value;
    if (n == "width")
        return number(f.width);
    if (n == "height")
        return number(f.height);
    if (n == "settings")
        return settingsText(f);
    return {};
}

QString expandFields(const QString& text, const PhotoFields& fields) {
    return expandFields(text, [&](const QString& name, const QString& pattern) -> std::optional<QString> {
        // Checked first because fieldText() returns the same empty text for an unknown name as for
        // a missing value, and only the latter may become a gap.
        if (!knownField(name))
            return std::nullopt;
        return fieldText(fields, name, pattern);
    });
}

} // namespace bordalys
