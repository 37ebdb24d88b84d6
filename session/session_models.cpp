// The editor's "Fichier" commands: the settings file, models, per-photo
// parameters and pattern files.

#include "session/session.h"

#include "ornaments/load_brush.h"
#include "output/save_framed.h"
#include "settings/models.h"
#include "util/error.h"

#include <QDir>
#include <QFileInfo>

namespace bordalys {

void Session::applyLoad(const std::function<void(EditorState&, const LoadHooks&)>& load) {
    EditorState state = frame_.editor_;
    MaskLayer mask = frame_.masklayer_;
    LoadHooks hooks;
    hooks.loadMask = [&mask](EditorState& loaded) { mask = withMaskPicture(mask, loaded.settings); };
    load(state, hooks);
    Bitmap32 pattern = patternPictureFor(state.settings, frame_.motifimage_);
    frame_.motifimage_ = std::move(pattern);
    frame_.masklayer_ = std::move(mask);
    frame_.adoptEditorState(std::move(state));
    emit frame_.masklayerChanged();
}

void Session::saveParameters() {
    enforce(stockage_ != nullptr, QString::fromUtf8("Le fichier de paramètres n'a pas pu être ouvert."));
    enforce(enregistrevaleurs(*stockage_, frame_.editor_.settings),
            QString::fromUtf8("Impossible d'enregistrer les paramètres dans « %1 ».")
                .arg(QDir::toNativeSeparators(stockage_->fileName())));
}

void Session::reloadParameters() {
    applyLoad([this](EditorState& state, const LoadHooks& hooks) {
        bordalys::chargevaleurs(stockage_ ? *stockage_ : IniStorage(), state, hooks);
    });
}

void Session::loadModel(const QString& path) {
    applyLoad([&](EditorState& state, const LoadHooks& hooks) { loadModelFile(path, state, hooks); });
}

void Session::saveSetTo(const QString& path, const QString& patternPath) {
    const FrameSettings written =
        saveModelFile(path, frame_.editor_.settings, frame_.editor_.motifremp, patternPath);
    if (written.motifpath == frame_.editor_.settings.motifpath)
        return;
    // The set now names the pattern file just written, as the model does.
    Bitmap32 pattern = patternPictureFor(written, frame_.motifimage_);
    frame_.motifimage_ = std::move(pattern);
    setSettings(written);
}

QString Session::saveModel(const QString& chosenName) {
    const QString path = withModelExtension(chosenName);
    saveSetTo(path, patternFileName(path));
    return path;
}

void Session::savePhotoParameters() {
    enforce(!photo_.path_.isEmpty(), QString::fromUtf8("Aucune photo n'est ouverte."));
    saveSetTo(perPhotoFileName(photo_.path_), patternFileName(photo_.path_));
}

QString Session::savePattern(const QString& chosenName) {
    const QString path = withJpgExtension(chosenName);
    savePatternFile(frame_.editor_.motifremp, path);
    return path;
}

} // namespace bordalys
