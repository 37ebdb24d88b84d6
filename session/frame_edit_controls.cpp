// The frame editor's controls acting on the frame being edited.

#include "session/frame_edit.h"

#include "colour/colour_conversion.h"
#include "editor/editor_rules.h"
#include "ornaments/load_brush.h"
#include "settings/frame_types.h"

#include <QFileInfo>

namespace bordalys {

// Runs a control's rule on a copy of the whole state. adoptEditorState then compares the copy with
// the current state, so a rule that touches several fields still sends one settingsChanged at
// most, and a rule that throws changes nothing.
void FrameEdit::editEditor(const std::function<void(EditorState&)>& edit) {
    EditorState state = editor_;
    edit(state);
    adoptEditorState(std::move(state));
}

void FrameEdit::changeFrameType(int type) {
    bool select = selectDown_;
    editEditor([&](EditorState& state) { typecadreChange(state, type, select); });
    setSelectDown(select);
    // "Masque" with the selection down keeps placing by hand: the layer at
    // the band, the band in front; otherwise the band is hidden, at the back.
    MaskLayer layer = masklayer_;
    // Tested after setSelectDown, so that it sees the button as the new frame type leaves it.
    const bool placing = frameType(type).picture == BandPicture::Mask && selectDown_;
    if (placing)
        layer.location = layer.rubberband.location;
    layer.rubberband.active = placing;
    layer.rubberband.atFront = placing;
    setMasklayer(layer);
}

void FrameEdit::changeFrameColor(TColor color) {
    editEditor([&](EditorState& state) { cadrecolorChange(state, color); });
}

void FrameEdit::changeInfosexifs(bool on) {
    editEditor([&](EditorState& state) { infosexifsChange(state, on); });
}

bool FrameEdit::changeAligntxt2(int item) {
    bool renders = false;
    editEditor([&](EditorState& state) { renders = aligntxt2Change(state, item); });
    return renders;
}

void FrameEdit::changeResampler(int index) {
    editEditor([&](EditorState& state) { resamplerChange(state, index); });
}

// The path is stored before the file is looked for, so a half-typed name stays in the settings and
// gives false without reading a picture.
bool FrameEdit::changeMotifpath(const QString& path) {
    editSettings([&](FrameSettings& s) { s.motifpath = path; });
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    const FrameSettings& s = editor_.settings;
    if (frameType(s).picture == BandPicture::Pattern)
        motifimage_ = DoLoadBrush(path);
    if (frameType(s).picture == BandPicture::Mask) {
        // The mask is read into a copy, so a failed read leaves masklayer_ alone and signals
        // nothing about it.
        MaskLayer layer = masklayer_;
        DoloadMasque(layer, path, s.colormasque);
        setMasklayer(layer);
    }
    return true;
}

// The colour is stored first and stays even when there is no mask file to read again, or when
// reading it throws.
bool FrameEdit::changeColormasque(TColor color) {
    editSettings([&](FrameSettings& s) { s.colormasque = color; });
    const FrameSettings& s = editor_.settings;
    if (s.motifpath.isEmpty())
        return false;
    MaskLayer layer = masklayer_;
    DoloadMasque(layer, s.motifpath, color);
    setMasklayer(layer);
    return true;
}

bool FrameEdit::pressSelect() {
    if (editor_.settings.motifpath.isEmpty()) {
        setSelectDown(false);
        return false;
    }
    MaskLayer layer = masklayer_;
    // The band may still lie where an earlier drag or frame type left it, so it is put back on the
    // mask before it shows.
    layer.rubberband.location = layer.location;
    layer.rubberband.active = true;
    layer.rubberband.atFront = true;
    setMasklayer(layer);
    setSelectDown(true);
    return true;
}

namespace {

// The band around the last render's photo (a final format may have widened it).
FrameBand lastBand(const RenderResult& last, const FrameSettings& s) {
    // Before any render there is no band to take over, so one of taillecadre on every side stands
    // in: 36 gives 36 all round.
    return last.rendered ? last.band : FrameBand::uniform(s.taillecadre);
}

} // namespace

void FrameEdit::mergeMaskIntoPreview() {
    if (last_.result.empty())
        return;
    MaskLayer layer = masklayer_;
    FrameSettings s = editor_.settings;
    // The band is switched off before the layer is placed and merged, and the layer stored at the
    // end keeps it hidden.
    layer.rubberband.active = false;
    CreeCadremask(layer, s.rectlayer, last_.rectphoto, s, lastBand(last_, s));
    // Merging into a copy means last_.result is replaced only once flatenmask has returned.
    // pickFromPreview samples that same picture, which is how a later click reads the mask's
    // colours.
    Bitmap32 merged = last_.result;
    flatenmask(merged, layer, s, false);
    last_.result = merged;
    setMasklayer(layer);
    setSettings(s);
}

void FrameEdit::moveRubberBand(const FloatRect& location) {
    MaskLayer layer = masklayer_;
    FrameSettings s = editor_.settings;
    // Works on copies of the layer and the settings, with the last render's photo rectangle and
    // band as the frame of reference. Both are stored afterwards, the layer first, so
    // masklayerChanged goes out before any settingsChanged.
    RBResizing(layer, s.rectlayer, location, last_.rectphoto, s, lastBand(last_, s));
    setMasklayer(layer);
    setSettings(s);
}

void FrameEdit::pressRubberBand(bool down) {
    MaskLayer layer = masklayer_;
    if (down)
        LayerMouseDown(layer.rubberband);
    else
        LayerMouseUp(layer.rubberband);
    setMasklayer(layer);
}

bool FrameEdit::changeMasquescale(bool checked) {
    const bool maskFile = !editor_.settings.motifpath.isEmpty();
    bool select = selectDown_;
    editEditor([&](EditorState& state) {
        // Unchecking holds only with a mask file: checked false and no file gives true again,
        // while checked false with a file gives false, the button enabled and select down.
        state.settings.masquescale = checked || !maskFile;
        if (!maskFile)
            return;
        select = !checked;
        state.controls.selectEnabled = !checked;
    });
    // Without a mask file the layer is left alone and select still has its old value, so the
    // setSelectDown below signals nothing.
    if (maskFile) {
        // Free placement starts from where the mask lies; automatic placement
        // hides the band.
        MaskLayer layer = masklayer_;
        if (!checked)
            layer.rubberband.location = layer.location;
        layer.rubberband.active = !checked;
        layer.rubberband.atFront = !checked;
        setMasklayer(layer);
    }
    setSelectDown(select);
    return maskFile;
}

void FrameEdit::pickFromPreview(Pipette pipette, QPoint p) {
    const Bitmap32& picture = last_.result;
    if (picture.empty() || pipette == Pipette::None)
        return;
    // The colour as the screen shows it, in sRGB as every colour of the set.
    const TColor32 pixel = pixelInSrgb(samplePixel(picture, p), last_.profile);
    editEditor([&](EditorState& state) {
        FrameSettings& s = state.settings;
        switch (pipette) {
        case Pipette::Cadre:
            if (frameType(s).picture != BandPicture::Mask)
                s.motifpath.clear();
            if (frameType(s).pipette == FramePipette::PatternTile) {
                state.motifremp = patternTileAt(picture, p, s.taillecadre);
            } else if (frameType(s).pipette == FramePipette::Colour) {
                state.motifremp = colourTileAt(picture, p, s.taillecadre);
                s.couleurcadre32 = pixel;
            }
            break;
        case Pipette::Lis1:
            s.lis1color = WinColor(pixel);
            break;
        case Pipette::Lis2:
            s.lis2color = WinColor(pixel);
            break;
        case Pipette::Lis3:
            s.lis3color = WinColor(pixel);
            break;
        // Nothing is done inside this edit: changeColormasque makes its own edit of editor_, which
        // would be overwritten when the copy being edited here is adopted. It therefore runs after
        // editEditor has returned.
        case Pipette::Masque:
            break;
        case Pipette::None:
            break;
        }
    });
    // The transparent colour reads the mask picture again with it.
    if (pipette == Pipette::Masque && frameType(editor_.settings).picture == BandPicture::Mask)
        changeColormasque(WinColor(pixel));
}

} // namespace bordalys
