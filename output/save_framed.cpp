/*
 * Turns a framed picture into a finished JPEG in memory, then puts it on disk under the chosen
 * name. The public save functions go through framedFile, which gathers the metadata, applies any
 * colour profile change and runs the quality search; they differ in how the save mode is picked
 * and whether an existing file may be replaced. Nothing touches the output path until the bytes
 * are complete, so a failed encode leaves it alone. The remaining functions propose names, measure
 * a file and word the advice shown after a save.
 */
#include "output/save_framed.h"

#include "util/strings.h"

#include "codecs/format_recognition.h"
#include "output/container_segments.h"
#include "output/exif_thumbnail.h"
#include "output/metadata_splice.h"
#include "output/quality_search.h"
#include "util/error.h"
#include "util/new_file.h"
#include "util/whole_file.h"

#include <QFile>
#include <algorithm>

namespace bordalys {
namespace {

qint64 limitBytes(int tailleko) {
    // Widened before multiplying: 3000000 kilobytes make 3072000000 bytes, more than a 32-bit int
    // holds.
    return qint64(tailleko) * 1024;
}

void writeWhole(const QString& path, const QByteArray& bytes) {
    // An empty reason means success; any other text becomes the end of the error message.
    if (const QString reason = writeFileWhole(path, bytes); !reason.isEmpty())
        throw Error(QString::fromUtf8("Impossible d'enregistrer « %1 » : %2.").arg(path, reason));
}

} // namespace

SaveMode saveModeFor(const QString& sourcePath) {
    try {
        // A raw file is a TIFF to the recognition of extra formats.
        if (isRawFile(sourcePath))
            return SaveMode::WithMetadata;
        return recognizeFile(sourcePath) != ExtraFormat::None ? SaveMode::Plain : SaveMode::WithMetadata;
    } catch (...) { // e.g. the source is gone: the metadata writer then finds nothing
        return SaveMode::WithMetadata;
    }
}

namespace {

struct FramedFile {
    QByteArray bytes;
    SaveOutcome outcome;
};

FramedFile framedFile(const Bitmap32& result, int tailleko, const QString& sourcePath, SaveMode mode,
                      const SavedColour& colour) {
    // At least two rows, so that one is left once the spare row is taken off.
    enforce(!result.empty() && result.height() >= 2, "Il n'y a pas de photo encadrée à enregistrer.");
    const int rows = result.height() - 1; // the spare white row is not part of the picture
    const QSize saved(result.width(), rows);
    // Stays empty in Plain mode, where only a replacement profile can add to it.
    SourceMetadata metadata;
    if (mode == SaveMode::WithMetadata) {
        metadata = readSourceMetadataFile(sourcePath);
        rewriteExifThumbnail(metadata.exif, result, rows);
    }
    // Comes after the source's metadata is read, to override its profile, and before the splice is
    // built, so that the search weighs the file with the new profile.
    if (colour.replaceProfile)
        metadata.icc = iccProfileSegments(colour.icc);
    const MetadataSplice splice(metadata, saved);
    QualityChoice choice = chooseQuality(result, rows, tailleko > 0 ? limitBytes(tailleko) : 0, splice);
    // The size is read before the next line moves the bytes out of choice.
    const SaveOutcome outcome{choice.quality, choice.file.size(), saved};
    return {std::move(choice.file), outcome};
}

} // namespace

SaveOutcome saveFramed(const Bitmap32& result, int tailleko, const QString& sourcePath,
                       const QString& outputPath, SaveMode mode, const SavedColour& colour) {
    const FramedFile file = framedFile(result, tailleko, sourcePath, mode, colour);
    writeWhole(outputPath, file.bytes);
    return file.outcome;
}

std::optional<SaveOutcome> saveFramedAsNewFile(const Bitmap32& result, int tailleko,
                                               const QString& sourcePath, const QString& outputPath,
                                               const SavedColour& colour) {
    const FramedFile file = framedFile(result, tailleko, sourcePath, saveModeFor(sourcePath), colour);
    // The name is tried only after the full search, so a name already taken still costs a whole
    // encode.
    if (!createNewFile(outputPath, file.bytes))
        return std::nullopt;
    return file.outcome;
}

SaveOutcome enregistrerfichier(const Bitmap32& result, int tailleko, const QString& sourcePath,
                               const QString& outputPath, const SavedColour& colour) {
    return saveFramed(result, tailleko, sourcePath, outputPath, saveModeFor(sourcePath), colour);
}

qint64 taillefichier(const QString& path) {
    QFile f(path);
    // -1 keeps a file that cannot be opened distinct from an empty one, whose size is 0.
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return f.size();
}

void writeWholeFile(const QString& path, const QByteArray& bytes) {
    writeWhole(path, bytes);
}

QString proposedOutputName(const QString& photoPath) {
    return changeFileExt(photoPath, "_cadre.jpg");
}

QString withJpgExtension(const QString& name) {
    const qsizetype ext = extensionStart(name);
    // "a.JPG" is returned as it stands, capitals kept; a name without an extension, such as
    // "photo", becomes "photo.jpg".
    return ext >= 0 && name.mid(ext).toLower() == ".jpg" ? name : name + ".jpg";
}

ResultAdvice resultAdvice(int quality, qint64 measuredSize, int tailleko) {
    // clLime to clGreen (pure green at full and half intensity), clFuchsia to clRed.
    if (quality >= 60)
        return {QColor(0x00, 0xFF, 0x00), QColor(0x00, 0x80, 0x00), QString()};
    // Reached at quality 55 or lower on the search's steps. With a limit of 100, a file of exactly
    // 102400 bytes still counts as within it. A save without limit is made at 95 and has already
    // returned above, so a limit of 0 is not compared here.
    const char* infos =
        measuredSize > limitBytes(tailleko)
            ? "Le poids souhaité n'a pas pu être atteind.En effet la compression est élevée pour atteindre "
              "le "
              "poids souhaité. Il est préferable de dimininuer la taille Maxi de la photo et d'enregistrer à "
              "nouveau."
            : "Vérifier la qualité du fichier enregistré. En effet la compression est élevée pour atteindre "
              "le "
              "poids souhaité. Il est préferable de dimininuer la taille Maxi de la photo et d'enregistrer à "
              "nouveau.";
    return {QColor(0xFF, 0x00, 0xFF), QColor(0xFF, 0x00, 0x00), QString::fromUtf8(infos)};
}

} // namespace bordalys
