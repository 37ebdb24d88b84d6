// The frame editor's controls acting on the session's state.

#include "session/session.h"

#include "editor/editor_rules.h"
#include "ornaments/load_brush.h"

#include <QFileInfo>

namespace bordalys {

// The edit runs on a copy, and editor_ is touched only through adoptEditorState. If the callback
// throws, the adoption is never reached and editor_ keeps its old value.
void Session::editEditor(const std::function<void(EditorState&)>& edit) {
    EditorState state = editor_;
    edit(state);
    adoptEditorState(std::move(state));
}

// The pressed state of the selection button is not part of EditorState. It travels through the
// rule in a local and is written back once the new state is adopted.
void Session::changeFrameType(int type) {
    bool select = selectDown_;
    editEditor([&](EditorState& state) { typecadreChange(state, type, select); });
    setSelectDown(select);
}

void Session::changeFrameColor(TColor color) {
    editEditor([&](EditorState& state) { cadrecolorChange(state, color); });
}

void Session::changeInfosexifs(bool on) {
    editEditor([&](EditorState& state) { infosexifsChange(state, on); });
}

bool Session::changeAligntxt2(int item) {
    bool renders = false;
    editEditor([&](EditorState& state) { renders = aligntxt2Change(state, item); });
    return renders;
}

void Session::changeResampler(int index) {
    editEditor([&](EditorState& state) { resamplerChange(state, index); });
}

// The path is stored before it is checked, so a false result still leaves the new path in the
// settings. The image is loaded for the Motif type only.
bool Session::changeMotifpath(const QString& path) {
    editSettings([&](FrameSettings& s) { s.motifpath = path; });
    if (path.isEmpty() || !QFileInfo(path).isFile()) return false;
    if (editor_.settings.isType(Motif)) motifimage_ = DoLoadBrush(path);
    return true;
}

// Without a mask path, masquescale is forced to true whatever was clicked, and the result is
// false. With one, unchecking it enables the selection button and presses it; checking does the
// reverse.
bool Session::changeMasquescale(bool checked) {
    const bool maskFile = !editor_.settings.motifpath.isEmpty();
    bool select = selectDown_;
    editEditor([&](EditorState& state) {
        state.settings.masquescale = checked || !maskFile;
        if (!maskFile) return;
        select = !checked;
        state.controls.selectEnabled = !checked;
    });
    setSelectDown(select);
    return maskFile;
}

void Session::pickFromPreview(Pipette pipette, QPoint p) {
    const Bitmap32& picture = last_.result;
    if (picture.empty() || pipette == Pipette::None) return;
    // The pixel and the tiles are read from the last result before the new state is adopted.
    const TColor32 pixel = samplePixel(picture, p);
    editEditor([&](EditorState& state) {
        FrameSettings& s = state.settings;
        switch (pipette) {
        case Pipette::Cadre:
            // Picking a colour or pattern drops the motif path, except for Masque, which keeps it.
            if (!s.isType(Masque)) s.motifpath.clear();
            if (s.isType(Motif)) {
                state.motifremp = patternTileAt(picture, p, s.taillecadre);
            } else if (s.isType(Simple) || s.isType(Masque)) {
                state.motifremp = colourTileAt(picture, p, s.taillecadre);
                s.couleurcadre32 = pixel;
            }
            break;
        case Pipette::Lis1: s.lis1color = WinColor(pixel); break;
        case Pipette::Lis2: s.lis2color = WinColor(pixel); break;
        case Pipette::Lis3: s.lis3color = WinColor(pixel); break;
        case Pipette::Masque:
            if (s.isType(Masque)) s.colormasque = WinColor(pixel);
            break;
        case Pipette::None: break;
        }
    });
}

} // namespace bordalys
