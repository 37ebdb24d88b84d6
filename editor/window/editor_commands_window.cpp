// The frame editor's handlers: the frame type and colour, the lists, the
// fonts, the buttons, the pipettes and the "Fichier" commands.

#include "editor/window/editor_window.h"

#include "editor/editor_rules.h"
#include "editor/font_choice.h"
#include "output/save_framed.h"
#include "session/session.h"
#include "settings/frame_types.h"
#include "settings/models.h"
#include "widgets/cursors_widget.h"
#include "widgets/error_dialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace bordalys {
namespace {

// A state the handlers set themselves: no handler runs again for it.
void setQuietly(QAbstractButton* b, bool down) {
    const QSignalBlocker quiet(b);
    b->setChecked(down);
}

} // namespace

// Changing the type needs the active editor because it draws at once. By the time this runs the
// radio item has already moved, so a refusal has to put it back.
void EditorWindow::onFrameTypeChosen(int type) {
    if (!editorActive()) {
        showSettings(); // the click changes nothing: the checked item comes back
        return;
    }
    session_.changeFrameType(type);
    dessine();
}

void EditorWindow::onFrameColourChosen(TColor color) {
    if (!editorActive()) {
        showSettings();
        return;
    }
    session_.changeFrameColor(color);
    dessine();
}

// Runs at each change of the text, typing included, so changeMotifpath also meets half-typed
// paths. Only one that it reports as loaded is drawn. While the editor isn't active the path is
// stored without any loading.
void EditorWindow::onPicturePathChanged(const QString& path) {
    if (showing_)
        return;
    if (!editorActive()) {
        session_.editSettings([&](FrameSettings& s) { s.motifpath = path; });
        return;
    }
    bool loaded = false;
    if (runCommand(this, [&] { loaded = session_.changeMotifpath(path); }) && loaded)
        dessine();
}

void EditorWindow::onExifBlockToggled(bool on) {
    session_.changeInfosexifs(on);
    renderIfActive();
}

void EditorWindow::onExifPlaceChosen(int item) {
    session_.editSettings([&](FrameSettings& s) { s.posexif = item; });
    renderIfActive();
}

void EditorWindow::onSecondLineAlignmentChosen(int item) {
    if (session_.changeAligntxt2(item))
        renderIfActive();
}

void EditorWindow::onResamplerChosen(int index) {
    // The index can also be moved by code while the list is disabled; such a change must not
    // replace the session's resampler.
    if (!session_.controls().resamplerListEnabled)
        return;
    session_.changeResampler(index);
    renderIfActive();
}

// Serves both lists. Whichever of them changed, the two indexes are stored together, so the
// settings hold the pair shown on screen. Whether this also renders depends on the state of the
// session's editor.
void EditorWindow::onKernelChosen() {
    const int kernel = KernelClassNamesList_->currentIndex(), mode = KernelModeList_->currentIndex();
    session_.editSettings([&](FrameSettings& s) {
        s.KernelClassNamesList = kernel;
        s.KernelModeList = mode;
    });
    if (kernelChangeRenders(session_.editor()))
        renderIfActive();
}

void EditorWindow::onChooseFont(int which) {
    // Pointers to members, so that one handler serves the three fonts. The order is that of the
    // fonts_ buttons.
    FontSettings FrameSettings::*fonts[3] = {&FrameSettings::fonttitre, &FrameSettings::fonttitre2,
                                             &FrameSettings::fontsignature};
    // Read before the dialog takes the focus away from the editor.
    const bool active = editorActive();
    // A copy, not a reference: fontFromDialog needs the font as it was when the dialog opened, and
    // editSettings writes to the very member it came from.
    const FontSettings current = session_.settings().*fonts[which];
    const std::optional<QFont> chosen = chooseFont(fontForDialog(current), fonts_[which]->toolTip());
    if (!chosen)
        return;
    session_.editSettings([&](FrameSettings& s) { s.*fonts[which] = fontFromDialog(current, *chosen); });
    if (active)
        dessine();
}

void EditorWindow::onMaximumSizeChanged() {
    session_.setTaillemaxuser(taillemax_->value());
}

void EditorWindow::releaseSelect() {
    // The button isn't touched here. The session announces the change through selectDownChanged,
    // and the slot in connectControls then lifts the button with its signals held.
    session_.setSelectDown(false);
}

void EditorWindow::onRedraw() {
    releaseSelect();
    renderIfActive();
}

void EditorWindow::onRecrop() {
    releaseSelect();
    session_.restoreTaillemaxuser();
    // Drawn before the crop window opens and this one closes, while the editor can still be the
    // active window.
    renderIfActive();
    if (showCropWindow)
        showCropWindow();
    close();
}

void EditorWindow::onCloseClicked() {
    releaseSelect();
    close();
}

void EditorWindow::onSaveFramed() {
    releaseSelect();
    // Fields without a handler take effect only at the next render, so the frame is drawn again
    // first. Otherwise the saved photo could lag behind the values on screen.
    dessine();
    if (saveFramedPhoto)
        saveFramedPhoto();
}

// --- Pipettes ----------------------------------------------------------------

Pipette EditorWindow::pipetteDown() const {
    // The first button found down wins. onPipette keeps at most one down, so the order of the
    // tests has no effect in normal use.
    if (pipcadre_->isChecked())
        return Pipette::Cadre;
    if (piplis1_->isChecked())
        return Pipette::Lis1;
    if (piplis2_->isChecked())
        return Pipette::Lis2;
    if (piplis3_->isChecked())
        return Pipette::Lis3;
    if (pipmasque_->isChecked())
        return Pipette::Masque;
    return Pipette::None;
}

// The click has already toggled the button when this runs, so a refusal must lift it again
// explicitly. The mask pipette takes its own path and returns early; the frame and line pipettes
// share the rest.
void EditorWindow::onPipette(Pipette pipette) {
    QToolButton* buttons[] = {pipcadre_, piplis1_, piplis2_, piplis3_, pipmasque_};
    auto putDown = [&](QToolButton* down) {
        // One group, at most one down; a second click keeps it down.
        for (QToolButton* b : buttons)
            setQuietly(b, b == down);
    };
    const FrameSettings& s = session_.settings();
    if (pipette == Pipette::Masque) {
        if (s.motifpath.isEmpty() || !editorActive()) {
            setQuietly(pipmasque_, false); // it cannot be pressed without a mask file
            return;
        }
        putDown(pipmasque_);
        releaseSelect();
        setPreviewCursor(crPipette);
        // The mask is merged into the preview first and then shown, so that the user can pick the
        // transparent colour from the mask itself.
        session_.mergeMaskIntoPreview();
        showResult();
        return;
    }
    int cursor = crPipette;
    // Only the frame's pipette depends on the frame type; the line pipettes keep the ordinary
    // cursor. Even with Off, where the cursor is reset to 0, the button still goes down below.
    if (pipette == Pipette::Cadre)
        switch (frameType(s).pipette) {
        case FramePipette::PatternTile:
            cursor = crMotif;
            break;
        case FramePipette::Colour:
        case FramePipette::CursorOnly:
            cursor = crPipette;
            break;
        case FramePipette::Off:
            cursor = 0;
            break;
        }
    setPreviewCursor(cursor);
    releaseSelect();
    putDown(pipette == Pipette::Cadre  ? pipcadre_
            : pipette == Pipette::Lis1 ? piplis1_
            : pipette == Pipette::Lis2 ? piplis2_
                                       : piplis3_);
    if (frameType(s).picture == BandPicture::Mask)
        dessine();
}

void EditorWindow::onPreviewPressed(QPoint picturePoint) {
    if (session_.selectDown())
        return; // the rubber band has the mouse
    // With no pipette down this passes Pipette::None, and the render follows all the same.
    session_.pickFromPreview(pipetteDown(), picturePoint);
    renderIfActive();
}

void EditorWindow::onAutomaticMaskSizeToggled() {
    // A true result means the session took the change: the cursor is reset and the frame drawn.
    // The frame and line pipettes are lifted only when the box has just been cleared.
    if (session_.changeMasquescale(masquescale_->isChecked())) {
        setPreviewCursor(0);
        if (!masquescale_->isChecked())
            for (QToolButton* b : {pipcadre_, piplis1_, piplis2_, piplis3_})
                setQuietly(b, false);
        dessine();
    }
    // Runs in both cases. After a refused change it puts the check box back to the stored value.
    showSettings();
}

// The button has already moved when this runs. Without a mask path it is lifted and the session's
// state released with it, so that the two agree. With a path but an inactive editor, it merely
// returns to the session's state: if selection was down before the click, the button goes down
// again.
void EditorWindow::onMaskSelection() {
    if (session_.settings().motifpath.isEmpty() || !editorActive()) {
        setQuietly(select_, session_.selectDown() && !session_.settings().motifpath.isEmpty());
        if (session_.settings().motifpath.isEmpty())
            releaseSelect();
        return;
    }
    if (!session_.pressSelect())
        return;
    // A pipette and the rubber band would compete for the mouse, and onPreviewPressed ignores
    // presses while the selection is down.
    for (QToolButton* b : {pipcadre_, piplis1_, piplis2_, piplis3_})
        setQuietly(b, false);
    setPreviewCursor(0);
    dessine();
}

// --- "Fichier" ---------------------------------------------------------------

void EditorWindow::onSaveSettings() {
    runCommand(this, [this] { session_.saveParameters(); });
}

void EditorWindow::onReloadSettings() {
    if (runCommand(this, [this] { session_.reloadParameters(); }))
        dessine();
}

void EditorWindow::onLoadModel() {
    // The last argument is false when a file is opened and true when one is saved. An empty result
    // means that the user cancelled.
    const QString path =
        chooseFile(modeldialogs::openTitle, modeldialogs::openFilter, modeldialogs::modelExtension, false);
    if (path.isEmpty())
        return;
    if (runCommand(this, [&] { session_.loadModel(path); }))
        dessine();
}

void EditorWindow::onSaveModel() {
    const QString path =
        chooseFile(modeldialogs::saveTitle, modeldialogs::saveFilter, modeldialogs::modelExtension, true);
    if (path.isEmpty())
        return;
    runCommand(this, [&] { session_.saveModel(path); });
}

void EditorWindow::onSavePattern() {
    // A name typed without extension becomes a ".jpg", not a ".bdm.jpg".
    const QString path = chooseFile(modeldialogs::saveTitle, modeldialogs::patternFilter, ".jpg", true);
    if (path.isEmpty())
        return;
    runCommand(this, [&] { session_.savePattern(path); });
}

void EditorWindow::onSaveFramedWithParameters() {
    // Cleared first, so that the test below speaks of this save alone. A true left by an earlier
    // one would write parameters for a photo whose saving was cancelled. It also stays false when
    // no saveFramedPhoto callback is set.
    session_.setPhotoenregistree(false);
    releaseSelect();
    dessine();
    if (saveFramedPhoto)
        saveFramedPhoto();
    if (!session_.photoenregistree())
        return; // cancelled or failed
    runCommand(this, [this] { session_.savePhotoParameters(); });
}

} // namespace bordalys
