// The reader's two summaries of a photo, from the tags it read and the file.
#include "exif/exif_reader.h"

#include <QStringList>

namespace bordalys {

namespace {

// The text of the first key the photo has.
QString firstOf(const ExifReader& r, const char* key, const char* otherwise = nullptr) {
    // value() returns empty both for a missing tag and for one whose text is blank, so either case
    // moves on to the second key.
    const QString text = r.value(QLatin1String(key));
    return text.isEmpty() && otherwise ? r.value(QLatin1String(otherwise)) : text;
}

QString kilobytes(const ExifReader& r) {
    // Whole division rounds down: 2047 bytes read "1k" and 1023 read "0k". The size is also 0 when
    // the reader was given bytes rather than a path.
    return QString::number(r.fileSize() / 1024) + "k";
}

QString photoDate(const ExifReader& r) {
    return firstOf(r, "Exif.Photo.DateTimeOriginal", "Exif.Image.DateTime");
}

QString width(const ExifReader& r) {
    const QString w = firstOf(r, "Exif.Photo.PixelXDimension", "Exif.Image.ImageWidth");
    return w.isEmpty() ? QStringLiteral("0") : w;
}

QString height(const ExifReader& r) {
    const QString h = firstOf(r, "Exif.Photo.PixelYDimension", "Exif.Image.ImageLength");
    return h.isEmpty() ? QStringLiteral("0") : h;
}

} // namespace

QString ExifReader::shortSummary() const {
    // Damaged EXIF ends here too, even if some tags were gathered; longSummary has no such test
    // and prints what there is.
    if (status_ != kStatusRead)
        return fileName_ + " Exif Error: " + status_;
    QStringList pieces{fileName_, kilobytes(*this)};
    // EXIF writes dates as "YYYY:MM:DD HH:MM:SS", so the first ten characters are the day without
    // the time.
    const QString date = photoDate(*this).left(10);
    if (!date.isEmpty())
        pieces << date;
    // Missing dimensions arrive as "0", so both pieces are present even without size tags, as "0w
    // 0h".
    pieces << width(*this) + "w" << height(*this) + "h";
    return pieces.join(' ') + (flashFired() ? " Flash" : "");
}

QString ExifReader::longSummary() const {
    // These lines appear even when their values are empty; without maker tags the fifth reads
    // "Make (Model):  ()".
    QStringList lines{
        "File Name: " + fileName_,
        "File Size: " + kilobytes(*this),
        "File Date: " + (fileDate_.isValid() ? fileDate_.toString("yyyy:MM:dd HH:mm:ss") : QString()),
        "Photo Date: " + photoDate(*this),
        "Make (Model): " + value("Exif.Image.Make") + " (" + value("Exif.Image.Model") + ")",
        "Dimensions: " + width(*this) + " x " + height(*this),
    };
    // Rows here are dropped when no text is found. A null third field means there is no second key
    // to try, and table order is output order.
    const struct {
        const char* heading;
        const char* key;
        const char* otherwise;
    } optional[] = {
        {"Exposure Time: ", "Exif.Photo.ExposureTime", "Exif.Photo.ShutterSpeedValue"},
        {"Focal Length: ", "Exif.Photo.FocalLength", nullptr},
        {"Focal Length (35mm): ", "Exif.Photo.FocalLengthIn35mmFilm", nullptr},
        {"FNumber: ", "Exif.Photo.FNumber", nullptr},
        {"ISO: ", "Exif.Photo.ISOSpeedRatings", nullptr},
    };
    for (const auto& line : optional) {
        const QString text = firstOf(*this, line.key, line.otherwise);
        if (!text.isEmpty())
            lines << QLatin1String(line.heading) + text;
    }
    // "No" also stands for a photo without a usable Flash tag. Only the lowest bit counts: 9 gives
    // "Yes", 16 gives "No". The QString wrapper is needed because two C strings cannot be added.
    lines << QString("Flash: ") + (flashFired() ? "Yes" : "No");
    return lines.join("\r\n");
}

} // namespace bordalys
