/*
 * Saves and loads frame settings as model or per-photo files, deriving the companion file names
 * from the path in use. Loading opens an IniStorage on the file and hands it to chargevaleurs,
 * which changes the caller's state step by step. Saving goes the other way through
 * enregistrevaleurs, after writing the fill tile as a JPEG when the settings name no picture of
 * their own.
 */
#include "settings/models.h"

#include "image/bitmap32.h"
#include "output/jpeg_encoder.h"
#include "settings/frame_types.h"
#include "util/error.h"
#include "util/strings.h"
#include "util/whole_file.h"

#include <QDir>
#include <QFileInfo>

namespace bordalys {

QString perPhotoFileName(const QString& photoPath) {
    return changeFileExt(photoPath, ".bdc");
}

// "a.bdm" and "a.jpg" in one folder both give "a_motif.jpg".
QString patternFileName(const QString& modelOrPhotoPath) {
    return changeFileExt(modelOrPhotoPath, "_motif.jpg");
}

// The name's own case is kept: "bleu.BDM" is returned unchanged, "bleu" becomes "bleu.bdm".
QString withModelExtension(const QString& chosenName) {
    return extractFileExt(chosenName).toLower() == modeldialogs::modelExtension
               ? chosenName
               : chosenName + modeldialogs::modelExtension;
}

bool needsPatternFile(const FrameSettings& s) {
    return frameType(s).hasPicture() && s.motifpath.isEmpty();
}

void savePatternFile(const QImage& tile, const QString& path) {
    enforce(!tile.isNull() && tile.width() > 0 && tile.height() > 0,
            QString::fromUtf8("Il n'y a pas de motif à enregistrer (la largeur du cadre est nulle)."));
    const QByteArray jpeg = encodeJpeg(Bitmap32(tile), 90);
    const QString reason = writeFileWhole(path, jpeg);
    enforce(reason.isEmpty(), QString::fromUtf8("Impossible d'enregistrer le motif « %1 » : %2.")
                                  .arg(QDir::toNativeSeparators(path), reason));
}

void loadModelFile(const QString& path, EditorState& state, const LoadHooks& hooks) {
    // A storage takes a missing file for an empty one, which would quietly
    // bring every field back to its default.
    enforce(QFileInfo(path).isFile(),
            QString::fromUtf8("Le fichier « %1 » n'existe pas.").arg(QDir::toNativeSeparators(path)));
    chargevaleurs(IniStorage(path), state, hooks);
}

// False means only that the file is absent; an unreadable value throws, with the fields read
// before it already applied to the state.
bool chargevaleursphoto(const QString& photoPath, EditorState& state, const LoadHooks& hooks) {
    const QString own = perPhotoFileName(photoPath);
    if (!QFileInfo(own).isFile())
        return false;
    chargevaleurs(IniStorage(own), state, hooks);
    return true;
}

FrameSettings saveModelFile(const QString& path, const FrameSettings& s, const QImage& motifremp,
                            const QString& patternPath) {
    // Throws for an existing file that cannot be read, before any pattern is written. Automatic
    // flushing is off by default, so the target changes only in enregistrevaleurs.
    IniStorage storage(path);
    FrameSettings written = s;
    if (needsPatternFile(s)) {
        savePatternFile(motifremp, patternPath);
        // Named from wherever the set is used next, not from the folder the
        // command ran in.
        written.motifpath = QDir::cleanPath(QFileInfo(patternPath).absoluteFilePath());
    }
    const bool saved = enregistrevaleurs(storage, written); // before its reason is read
    enforce(saved, QString::fromUtf8("Impossible d'enregistrer les paramètres dans « %1 » : %2.")
                       .arg(QDir::toNativeSeparators(path), storage.lastFlushError()));
    // The caller's `s` keeps its empty motifpath; only this copy names the new pattern.
    return written;
}

} // namespace bordalys
