/*
 * Holds the frame editor's state and tells listeners what changed in it. The settings, the size
 * limit and the flags pass through assign, so an equal value stays silent, while the mask layer
 * and the caption are signalled every time. A render comes back through adoptRender, which stores
 * all its results before the first signal, so that listeners read a state that fits together.
 */
#include "session/frame_edit.h"

#include "ornaments/load_brush.h"
#include "settings/frame_types.h"
#include "settings/settings_io.h"

namespace bordalys {

namespace {
// Assigns and tells whether anything changed, so each setter signals once and
// only for a real change.
template <typename T> bool assign(T& field, const T& value) {
    if (field == value)
        return false;
    field = value;
    return true;
}
} // namespace

FrameEdit::FrameEdit(QObject* parent) : QObject(parent) {
    refreshFillTile();
}

void FrameEdit::setSettings(const FrameSettings& settings) {
    if (assign(editor_.settings, settings))
        emit settingsChanged();
}

// The edit runs on a copy: if it throws, the settings stay as they were, and if it ends on the
// values it began with, nothing is signalled.
void FrameEdit::editSettings(const std::function<void(FrameSettings&)>& edit) {
    FrameSettings changed = editor_.settings;
    edit(changed);
    setSettings(changed);
}

void FrameEdit::setTaillemaxuser(int size) {
    if (assign(editor_.taillemaxuser, size))
        emit taillemaxuserChanged(size);
}

void FrameEdit::adoptEditorState(EditorState state) {
    // Both comparisons need the old state, so they come before the move. A difference in anything
    // else, such as the fill tile or taillemaxuser, is taken over without a signal.
    const bool settingsDiffer = !(state.settings == editor_.settings);
    const bool controlsDiffer = !(state.controls == editor_.controls);
    editor_ = std::move(state);
    if (settingsDiffer)
        emit settingsChanged();
    if (controlsDiffer)
        emit controlsChanged();
}

void FrameEdit::setMasklayer(const MaskLayer& layer) {
    masklayer_ = layer;
    emit masklayerChanged();
}

void FrameEdit::setSelectDown(bool down) {
    if (assign(selectDown_, down))
        emit selectDownChanged(down);
}

void FrameEdit::setEditorVisible(bool visible) {
    if (assign(editorVisible_, visible))
        emit editorVisibleChanged(visible);
}

void FrameEdit::setEditorCaption(const QString& caption) {
    editorCaption_ = caption;
    emit editorCaptionChanged(caption);
}

void FrameEdit::setKeepScaledPhotos(bool keep) {
    keepScaled_ = keep;
    if (!keep)
        scaled_.clear();
}

void FrameEdit::clearForStart() {
    editor_.chargementencours = false;
    motifimage_ = Bitmap32();
    editor_.motifremp = QImage();
    masklayer_ = MaskLayer();
    editor_.settings.fonttitre = FontSettings();
    editor_.settings.fonttitre2 = FontSettings();
    editor_.settings.fontsignature = FontSettings();
    editor_.controls.sauvegarderMotifEnabled = false;
}

void FrameEdit::adoptRender(RenderResult r) {
    editor_.motifremp = r.motifremp;
    masklayer_ = r.masklayer;
    // Compared before the fields are overwritten: taillemax 800 over 800 with the same rectlayer
    // sends masklayerChanged and rendered, but no settingsChanged.
    const bool changed =
        editor_.settings.taillemax != r.taillemax || !(editor_.settings.rectlayer == r.rectlayer);
    editor_.settings.taillemax = r.taillemax;
    editor_.settings.rectlayer = r.rectlayer;
    // r is moved from here, so nothing below may read it.
    last_ = std::move(r);
    if (changed)
        emit settingsChanged();
    emit masklayerChanged();
    emit rendered();
}

MaskLayer FrameEdit::withMaskPicture(const MaskLayer& current, const FrameSettings& s) {
    if (frameType(s).picture != BandPicture::Mask || s.motifpath.isEmpty())
        return current;
    MaskLayer layer = current;
    DoloadMasque(layer, s.motifpath, s.colormasque);
    layer.location = s.rectlayer;
    layer.rubberband.location = s.rectlayer;
    layer.rubberband.active = !s.masquescale;
    return layer;
}

void FrameEdit::refreshFillTile() {
    // When no tile comes back, the present one stays.
    if (auto tile = fillTileAfterLoad(editor_.settings))
        editor_.motifremp = *tile;
}

void FrameEdit::loadPattern() {
    // As the editor: a path naming no file changes nothing.
    motifimage_ = patternPictureFor(editor_.settings, motifimage_);
}

void FrameEdit::loadMask() {
    // Signals masklayerChanged even when the set names no mask and the layer comes back as it was.
    setMasklayer(withMaskPicture(masklayer_, editor_.settings));
}

} // namespace bordalys
