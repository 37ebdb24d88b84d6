/*
 * Flattens an ExifReader's tags and file facts into display lines. litexif is the driver: it
 * passes one QStringList through the section helpers, which append to it, so the order of calls is
 * the order of lines. The helpers take the reader as const, so it must have read its photo
 * beforehand. lineName and selectedLines then work on finished lines, one by text and the other by
 * position.
 */
#include "exif/exif_list.h"

#include "util/strings.h"

namespace bordalys {

namespace {

void addEntries(const ExifReader& reader, ExifGroup group, QStringList& list) {
    for (const ExifEntry& e : reader.entries())
        if (e.group == group)
            list << e.description + " = " + e.text;
}

// A summary's lines are separated by CR LF; an empty piece is a line too.
void addPieces(const QString& summary, QStringList& list) {
    list << SplitToList(summary, "\r\n", false, -1);
}

void addIfPresent(const ExifReader& reader, const char* tag, const char* heading, QStringList& list) {
    const QString text = reader.tagValue(QLatin1String(tag));
    if (!text.isEmpty())
        list << QString::fromUtf8(heading) + text;
}

} // namespace

void dumpEXIF(const ExifReader& reader, QStringList& list) {
    // The status line comes before the hasExif test, so a file without EXIF still shows why; if
    // nothing was read the status is empty and the line ends after "= ".
    list << " " << QString::fromUtf8("-- Données-EXIF --------------- ") << "ErrStr = " + reader.status();
    if (!reader.hasExif())
        return;
    list << (reader.bigEndian() ? "Motorola Byte Order" : "Intel Byte Order");
    addEntries(reader, ExifGroup::Main, list);
}

void dumpMSpecific(const ExifReader& reader, QStringList& list) {
    list << " " << QString::fromUtf8(" -- Données Spécifiques ---- ");
    addEntries(reader, ExifGroup::MakerNote, list);
}

void dumpthumb(const ExifReader& reader, QStringList& list) {
    list << " " << QString::fromUtf8(" -- Données Miniature ---- ")
         << QString::fromUtf8("Début Miniature = ") + QString::number(reader.thumbnailOffset())
         << "Taille Miniature = " + QString::number(reader.thumbnailLength());
    addEntries(reader, ExifGroup::Thumbnail, list);
}

QStringList litexif(const ExifReader& reader) {
    QStringList list;
    dumpEXIF(reader, list);
    // A JPEG with only a comment or IPTC segment passes this test and goes on; without metadata
    // the list ends at the status line.
    if (!reader.hasMetadata())
        return list;
    if (reader.hasExif() && reader.makerNotePresent())
        dumpMSpecific(reader, list);
    if (reader.hasComment())
        list << " "
             << " Commentaires" << reader.comment();
    // The else branch also covers thumbnails too small to count: a length of exactly 256 gives
    // "Pas de Miniature".
    if (reader.hasThumbnail())
        dumpthumb(reader, list);
    else
        list << "Pas de Miniature";
    if (reader.hasExif()) {
        list << " " << QString::fromUtf8(" -- Récapitulatif EXIFs -(court)--- ");
        addPieces(reader.shortSummary(), list);
        list << " " << QString::fromUtf8(" -- Récapitulatif EXIFs -(long)---- ");
        addPieces(reader.longSummary(), list);
        list << "";
        // These look up by bare tag name, so a maker note's tag can supply the text when the main
        // group has none.
        addIfPresent(reader, "MaxApertureValue", " ** Ouverture Maxi ", list);
        addIfPresent(reader, "ShutterSpeedValue", " ** Vitesse ", list);
        addIfPresent(reader, "MeteringMode", " ** Mode de Mesure ", list);
    }
    return list;
}

QString lineName(const QString& line) {
    // Cutting at the first "=" keeps values that contain "=" out of the name: "A = b=c" gives "A".
    const qsizetype eq = line.indexOf('=');
    return eq < 0 ? QString() : line.left(eq).trimmed();
}

QStringList selectedLines(const QStringList& list, const std::vector<bool>& selected) {
    QStringList out;
    // Flags pair with lines by index and the shorter side ends the loop: with 5 lines and 3 flags,
    // the last 2 lines count as unselected.
    for (qsizetype i = 0; i < list.size() && size_t(i) < selected.size(); ++i)
        if (selected[size_t(i)])
            out << list[i];
    return out;
}

} // namespace bordalys
