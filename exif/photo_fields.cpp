#include "exif/photo_fields.h"

#include "exif/exif_reader.h"
#include "exif/text_fields.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace bordalys {
namespace {

// The image's own tags first; a TIFF may keep its photo tags in IFD0.
QString photoTag(const ExifReader& r, const char* name) {
    const QString tag = QLatin1String(name);
    const QString photo = r.value("Exif.Photo." + tag);
    return photo.isEmpty() ? r.value("Exif.Image." + tag) : photo;
}

// A maker's tag by its name in any of the maker's groups ("Exif.Nikon3.ISOSpeed").
QString makerTag(const ExifReader& r, const QString& name, const QString& prefix = {}) {
    for (const ExifEntry& e : r.entries())
        if (e.group == ExifGroup::MakerNote && e.name == name && e.key.startsWith(prefix))
            return e.text;
    return {};
}

// The first number of a printed value: "F4.5", "58.0 mm", "1/60 s" (a
// fraction is divided out).
std::optional<double> firstNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("([-+]?\\d+(?:\\.\\d+)?)(?:/(\\d+(?:\\.\\d+)?))?"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    double value = m.captured(1).toDouble();
    if (m.hasCaptured(2)) {
        const double d = m.captured(2).toDouble();
        if (d == 0)
            return std::nullopt;
        value /= d;
    }
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

// At most one decimal, none when it is 0: "58", "21.3".
QString shortNumber(double v) {
    const double tenths = std::round(v * 10) / 10;
    if (tenths == std::round(tenths))
        return QString::number(qint64(std::round(tenths)));
    return QString::number(tenths, 'f', 1);
}

QString focalText(const QString& printed) {
    const auto v = firstNumber(printed);
    return v && *v > 0 ? shortNumber(*v) + " mm" : QString();
}

QString apertureText(const QString& printed) {
    const auto v = firstNumber(printed);
    return v && *v > 0 ? "f/" + shortNumber(*v) : QString();
}

// Fractions of a second as photographers read them off the camera; half a
// second and longer in seconds.
QString exposureText(const QString& printed) {
    const auto t = firstNumber(printed);
    if (!t || *t <= 0 || *t > 1e6)
        return {};
    if (*t <= 0.5)
        return "1/" + QString::number(qint64(std::round(1 / *t))) + " s";
    return shortNumber(*t) + " s";
}

QString isoText(const QString& printed) {
    const auto v = firstNumber(printed);
    return v && *v > 0 && *v < 1e7 ? QString::number(qint64(std::round(*v))) : QString();
}

// In thirds or halves of a stop when it is one, else to a tenth: "+1/3 EV".
QString biasText(const QString& printed) {
    const auto v = firstNumber(printed);
    if (!v || std::abs(*v) > 100)
        return {};
    if (std::abs(*v) < 1e-6)
        return QStringLiteral("0 EV");
    const QString sign = *v > 0 ? QStringLiteral("+") : QStringLiteral("-");
    const double a = std::abs(*v);
    for (int d : {1, 2, 3}) {
        const double n = std::round(a * d);
        if (std::abs(a * d - n) < 0.02) {
            return sign + (d == 1 ? QString::number(qint64(n)) : QString("%1/%2").arg(qint64(n)).arg(d)) +
                   " EV";
        }
    }
    return sign + QString::number(a, 'f', 1) + " EV";
}

QDateTime capturedAt(const ExifReader& r) {
    for (const char* key : {"Exif.Photo.DateTimeOriginal", "Exif.Image.DateTimeOriginal",
                            "Exif.Photo.DateTimeDigitized", "Exif.Image.DateTime"}) {
        const QString text = r.value(QLatin1String(key)).trimmed();
        const QDateTime at = QDateTime::fromString(text.left(19), QStringLiteral("yyyy:MM:dd HH:mm:ss"));
        if (at.isValid())
            return at;
    }
    return {};
}

// A leading make, as the camera wrote it or as photographers know it, is
// the make said twice.
QString withoutLeadingMake(const QString& text, const QString& make) {
    const QString t = text.simplified();
    for (const QString& m : {make.simplified(), cameraMake(make), make.simplified().section(' ', 0, 0)}) {
        if (m.isEmpty())
            continue;
        if (t.size() > m.size() && t.startsWith(m + ' ', Qt::CaseInsensitive))
            return t.mid(m.size() + 1).trimmed();
    }
    return t;
}

} // namespace

QString cameraMake(const QString& make) {
    // clang-format off
    static const struct { const char* starts; const char* name; } known[] = {
        {"NIKON", "Nikon"}, {"CANON", "Canon"}, {"SONY", "Sony"}, {"FUJIFILM", "Fujifilm"},
        {"FUJI PHOTO", "Fujifilm"}, {"OLYMPUS", "Olympus"}, {"OM DIGITAL", "OM System"},
        {"PENTAX", "Pentax"}, {"ASAHI", "Pentax"}, {"RICOH", "Ricoh"}, {"PANASONIC", "Panasonic"},
        {"LEICA", "Leica"}, {"SAMSUNG", "Samsung"}, {"CASIO", "Casio"}, {"EASTMAN KODAK", "Kodak"},
        {"KODAK", "Kodak"}, {"KONICA MINOLTA", "Konica Minolta"}, {"MINOLTA", "Minolta"},
        {"SIGMA", "Sigma"}, {"HASSELBLAD", "Hasselblad"}, {"PHASE ONE", "Phase One"},
        {"SEIKO EPSON", "Epson"}, {"EPSON", "Epson"}, {"HUAWEI", "Huawei"}, {"XIAOMI", "Xiaomi"},
        {"NINTENDO", "Nintendo"}, {"APPLE", "Apple"}, {"GOOGLE", "Google"}, {"MOTOROLA", "Motorola"},
        {"HTC", "HTC"}, {"LG ELECTRONICS", "LG"}, {"DJI", "DJI"}, {"GOPRO", "GoPro"},
    };
    // clang-format on
    const QString m = make.simplified();
    const QString upper = m.toUpper();
    for (const auto& k : known)
        if (upper.startsWith(QLatin1String(k.starts)))
            return QString::fromLatin1(k.name);
    // Another maker: its name less the company's legal form.
    static const QRegularExpression legal(
        QStringLiteral(
            "[\\s,.]*\\b(CORPORATION|CORP|CO|COMPANY|LTD|LIMITED|INC|GMBH|AG|S\\.?A|IMAGING)\\b[\\s,.]*$"),
        QRegularExpression::CaseInsensitiveOption);
    QString name = m;
    for (int guard = 0; guard < 8; ++guard) {
        const QString shorter = QString(name).remove(legal).trimmed();
        if (shorter == name || shorter.isEmpty())
            break;
        name = shorter;
    }
    return name;
}

QString cameraModel(const QString& model, const QString& make) {
    return withoutLeadingMake(model, make);
}

PhotoFields readPhotoFields(const ExifReader& r, const QString& photoPath) {
    PhotoFields f;
    const QString make = r.value("Exif.Image.Make");
    f.make = cameraMake(make);
    f.model = cameraModel(r.value("Exif.Image.Model"), make);
    // The lens's own name: the image's tag, else the maker's (Canon, Olympus)
    // or Nikon's lens identifier.
    QString lens = photoTag(r, "LensModel");
    if (lens.isEmpty())
        lens = makerTag(r, "LensModel");
    if (lens.isEmpty())
        lens = makerTag(r, "LensIDNumber", QStringLiteral("Exif.NikonLd"));
    f.lens = withoutLeadingMake(lens, make);
    f.focalLength = focalText(photoTag(r, "FocalLength"));
    f.focalLength35 = focalText(photoTag(r, "FocalLengthIn35mmFilm"));
    f.fNumber = apertureText(photoTag(r, "FNumber"));
    f.exposureTime = exposureText(photoTag(r, "ExposureTime"));
    f.iso = isoText(photoTag(r, "ISOSpeedRatings"));
    for (const ExifEntry& e : r.entries()) // the maker's, when the image's own is missing
        if (f.iso.isEmpty() && e.group == ExifGroup::MakerNote && e.name == QLatin1String("ISOSpeed"))
            f.iso = isoText(e.text);
    f.exposureBias = biasText(photoTag(r, "ExposureBiasValue"));
    f.captured = capturedAt(r);
    f.artist = r.value("Exif.Image.Artist").simplified();
    f.copyright = r.value("Exif.Image.Copyright").simplified();
    f.fileName = photoPath.isEmpty() ? r.fileName() : QFileInfo(photoPath).fileName();
    return f;
}

std::vector<std::pair<QString, QString>> fieldLines(const PhotoFields& fields) {
    std::vector<std::pair<QString, QString>> lines;
    for (const CaptionField& field : captionFields())
        lines.emplace_back(field.name, fieldText(fields, field.name, {}));
    return lines;
}

} // namespace bordalys
