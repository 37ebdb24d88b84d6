// The editor's "Fichier" commands on the frame being edited: models and
// pattern files.

#include "session/frame_edit.h"

#include "ornaments/load_brush.h"
#include "output/save_framed.h"
#include "settings/models.h"

namespace bordalys {

// The load works on local copies of the editor state and mask, and the pattern picture is also
// read before any member is assigned. A throw from either step therefore leaves the frame exactly
// as it was.
void FrameEdit::applyLoad(const std::function<void(EditorState&, const LoadHooks&)>& load) {
    EditorState state = editor_;
    MaskLayer mask = masklayer_;
    LoadHooks hooks;
    hooks.loadMask = [&mask](EditorState& loaded) { mask = withMaskPicture(mask, loaded.settings); };
    load(state, hooks);
    Bitmap32 pattern = patternPictureFor(state.settings, motifimage_);
    motifimage_ = std::move(pattern);
    masklayer_ = std::move(mask);
    adoptEditorState(std::move(state));
    emit masklayerChanged();
}

void FrameEdit::loadModel(const QString& path) {
    applyLoad([&](EditorState& state, const LoadHooks& hooks) { loadModelFile(path, state, hooks); });
}

void FrameEdit::saveSetTo(const QString& path, const QString& patternPath) {
    const FrameSettings written = saveModelFile(path, editor_.settings, editor_.motifremp, patternPath);
    if (written.motifpath == editor_.settings.motifpath)
        return;
    // The set now names the pattern file just written, as the model does.
    Bitmap32 pattern = patternPictureFor(written, motifimage_);
    // Reached only once the picture has been read: if that fails, the model file is already
    // written but the frame keeps its former path and picture together.
    motifimage_ = std::move(pattern);
    setSettings(written);
}

QString FrameEdit::saveModel(const QString& chosenName) {
    const QString path = withModelExtension(chosenName);
    // The pattern's name derives from the completed path, not from the name typed, so model and
    // pattern stay paired.
    saveSetTo(path, patternFileName(path));
    return path;
}

QString FrameEdit::savePattern(const QString& chosenName) {
    const QString path = withJpgExtension(chosenName);
    savePatternFile(editor_.motifremp, path);
    return path;
}

} // namespace bordalys
