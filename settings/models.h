#pragma once
// Frame models (".bdm", named by the user and reused for any photo) and
// per-photo parameter files (".bdc", beside one photo and applied whenever it
// is opened), both in the settings file's text form, and the pattern pictures
// that go with them ("_motif.jpg"). Every file is written through a temporary
// file renamed over the target, so a failed write leaves the old file whole.

#include "settings/editor_state.h"
#include "settings/settings_io.h"

#include <QImage>
#include <QString>

namespace bordalys {

// The dialogs of the editor's "Fichier" commands.
namespace modeldialogs {
inline const QString openTitle = QString::fromUtf8("Ouvrir un Modèle");
inline const QString openFilter = QString::fromUtf8("Modèle de cadre|*.bdm");
inline const QString saveTitle = QString::fromUtf8("Enregistrer un Modèle");
inline const QString saveFilter = QString::fromUtf8("Modèles de cadre|*.bdm");
inline const QString patternFilter = QString::fromUtf8("Fichier image JPEG|*.jpg");
inline const QString modelExtension = QStringLiteral(".bdm");
} // namespace modeldialogs

// The photo's path with ".bdc" in place of its extension.
QString perPhotoFileName(const QString& photoPath);
// The model's or photo's path with "_motif.jpg" in place of its extension.
QString patternFileName(const QString& modelOrPhotoPath);
// A chosen model name whose extension, in lower case, is not ".bdm" gets
// ".bdm" appended: "bleu.txt" becomes "bleu.txt.bdm".
QString withModelExtension(const QString& chosenName);

// The tile becomes a file only for "Motif" and "Masque" with no picture named:
// the model must then refer to a file that exists.
bool needsPatternFile(const FrameSettings& s);

// The fill tile as a JPEG of quality 90. Throws Error naming the file when it
// cannot be written (or when there is no tile); the target is then untouched.
void savePatternFile(const QImage& tile, const QString& path);

// Applies the model or parameter file at `path` to `state` (chargevaleurs).
// A file that does not exist or cannot be read throws Error.
void loadModelFile(const QString& path, EditorState& state, const LoadHooks& hooks = {});

// Applies the photo's own ".bdc" when one lies beside it; false when none does.
bool chargevaleursphoto(const QString& photoPath, EditorState& state, const LoadHooks& hooks = {});

// Writes `s` into the model or parameter file at `path` (an existing file is
// read first, so the keys this program does not write stay). When the type
// needs a pattern file, the tile is saved under `patternPath` first and the
// settings written name it by its absolute path. Returns the settings as written. Throws Error, and
// writes no settings, when the pattern cannot be saved; throws Error when the
// settings file cannot be written, which is then left as it was.
FrameSettings saveModelFile(const QString& path, const FrameSettings& s, const QImage& motifremp,
                            const QString& patternPath);

} // namespace bordalys
