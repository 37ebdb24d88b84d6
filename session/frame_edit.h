#pragma once
// The frame being edited: the editor's state (settings, control states, fill
// tile), the pattern and mask pictures, the selection button, the scaled
// photo kept between renders and the last render.

#include "editor/pipettes.h"
#include "render/dessine.h"
#include "render/scaled_photo_cache.h"
#include "settings/editor_state.h"
#include "settings/settings_io.h"

#include <QObject>
#include <functional>

namespace bordalys {

class FrameEdit : public QObject {
    Q_OBJECT
public:
    // The default set, with its fill tile.
    explicit FrameEdit(QObject* parent = nullptr);

    const EditorState& editor() const { return editor_; }
    const FrameSettings& settings() const { return editor_.settings; }
    void setSettings(const FrameSettings& settings);
    // Changes some fields in place: one settingsChanged for the whole edit.
    void editSettings(const std::function<void(FrameSettings&)>& edit);
    int taillemaxuser() const { return editor_.taillemaxuser; }
    void setTaillemaxuser(int size);
    // The enabled or shown state of the editor's controls that depend on the
    // values (the frame type, infosexifs, aligntxt2, the resampler).
    const EditorControls& controls() const { return editor_.controls; }
    // Takes a state over, telling what changed.
    void adoptEditorState(EditorState state);

    const Bitmap32& motifimage() const { return motifimage_; } // pattern picture
    const MaskLayer& masklayer() const { return masklayer_; }
    void setMasklayer(const MaskLayer& layer);
    // The mask selection button `select` is down: the mask stays a layer.
    bool selectDown() const { return selectDown_; }
    void setSelectDown(bool down);
    // The editor window is shown: opening a photo then renders at once.
    bool editorVisible() const { return editorVisible_; }
    void setEditorVisible(bool visible);
    QString editorCaption() const { return editorCaption_; }
    void setEditorCaption(const QString& caption);

    // The last render: the result image and what came with it.
    const RenderResult& last() const { return last_; }
    const ScaledPhotoCache& scaledPhotos() const { return scaled_; }
    // Whether renders keep the scaled photo for the next one (the default).
    // A single render, as the tool's, keeps nothing: the render then holds
    // no second picture of the scaled or full-frame photo at all.
    bool keepsScaledPhotos() const { return keepScaled_; }
    void setKeepScaledPhotos(bool keep);
    // Whether renders are for a screen (the editor's): the photo then goes
    // into sRGB before it is framed, as the frame, line and text colours are
    // sRGB values, and a save renders again for the file when "Convertir en
    // sRGB" is off. Off by default: a render is then exactly what is saved.
    void setRendersForScreen(bool on) { rendersForScreen_ = on; }
    bool rendersForScreen() const { return rendersForScreen_; }
    // What a render reuses and keeps the scaled photo in: none unless kept.
    ScaledPhotoCache* renderCache() { return keepScaled_ ? &scaled_ : nullptr; }
    // The editor's start state before the settings file applies: no pattern,
    // mask or fill tile, the fonts at their defaults, "Sauvegarder le motif"
    // disabled, no load under way; nothing told yet.
    void clearForStart();
    // Takes a render's result over: the rewritten maximum size, mask place
    // and fill tile with it.
    void adoptRender(RenderResult r);

    // Loads the pattern picture named by motifpath for the "Motif" type (the
    // editor does it when the path changes; the batch run and the tool here).
    // A path that names no file keeps the picture as it is, as in the editor.
    void loadPattern();

    // Reads the mask picture named by motifpath for the "Masque" type into the
    // mask layer and puts the layer and its rubber band at rectlayer, the band
    // shown for placement by hand. A settings load with this type does it, as
    // the editor does when the path or the transparent colour changes. A
    // picture that cannot be read throws Error and leaves the layer as it was.
    void loadMask();

    // The fill tile of the plain types: an 8 x 8 square of the frame colour
    // (T x T for "Motif").
    void refreshFillTile();

    // The layer with the mask picture that the settings name for the "Masque"
    // type, at rectlayer, its rubber band shown for placement by hand; the
    // layer unchanged for any other set. A picture that cannot be read throws.
    static MaskLayer withMaskPicture(const MaskLayer& current, const FrameSettings& s);

    // --- The editor's controls ----------------------------------------------
    // What a control does to the settings and to the other controls'
    // states (editor/editor_rules.h); the window renders afterwards when its
    // rule says so. Each tells settingsChanged and controlsChanged once.
    void changeFrameType(int type);
    void changeFrameColor(TColor color);
    void changeInfosexifs(bool on);
    // Returns whether the choice renders (not for "Position fixe").
    bool changeAligntxt2(int item);
    void changeResampler(int index);
    // motifpath typed or chosen. When it names a file, the picture is read
    // ("Motif": the pattern) and true is returned; a picture that cannot be
    // read throws Error, the path staying as typed and the previous picture kept.
    bool changeMotifpath(const QString& path);
    // A click on the preview at a point of its picture, with that pipette down:
    // the frame colour exactly, alpha included, and its tile ("Motif": the
    // frame-wide square at the point as the pattern tile), or a line colour
    // without its alpha. The frame pipette empties motifpath off "Masque".
    void pickFromPreview(Pipette pipette, QPoint picturePoint);
    // masquescale clicked: with no mask file it is checked again and false is
    // returned; otherwise automatic placement (select up and disabled) or
    // free placement (select enabled and down), and true: the window renders.
    bool changeMasquescale(bool checked);
    // The selection button `select` pressed with a mask file set: free
    // placement, the rubber band shown at the mask layer's location. False
    // without a mask file (the button springs back).
    bool pressSelect();
    // colormasque chosen: the mask picture is read again with it, when a mask
    // file is set (true: the window renders).
    bool changeColormasque(TColor color);
    // The mask pipette pressed: the mask placed and merged into the preview's
    // picture, so that the next click samples the mask's own colours.
    void mergeMaskIntoPreview();
    // The rubber band dragged or resized to `location` (picture coordinates):
    // the mask layer and rectlayer follow it. Pressed and released by the mouse.
    void moveRubberBand(const FloatRect& location);
    void pressRubberBand(bool down);

    // --- The editor's "Fichier" commands on models and pattern files --------
    // Each applies or writes a whole set. A load runs on a copy of the
    // editor's state: when it fails (an unreadable value, a pattern that
    // cannot be read) nothing changes. A write that fails throws Error naming
    // the file, which is left as it was.

    // Runs a settings load on a copy of the editor's state, reads the pictures
    // the loaded set names, and only then takes both over.
    void applyLoad(const std::function<void(EditorState&, const LoadHooks&)>& load);
    // "Charger un Modèle".
    void loadModel(const QString& path);
    // "Enregistrer les Paramètres en tant que Modèle": ".bdm" appended unless
    // the name has it; for "Motif" and "Masque" with no picture named, the
    // fill tile goes to the model's "_motif.jpg" first and motifpath names it.
    // Returns the model's path.
    QString saveModel(const QString& chosenName);
    // Writes the set into a model or parameter file; motifpath takes the
    // pattern file when one was written.
    void saveSetTo(const QString& path, const QString& patternPath);
    // "Sauvegarder le motif": the fill tile as a JPEG (".jpg" appended unless
    // the name has it). Returns the path written.
    QString savePattern(const QString& chosenName);

signals:
    void rendered();
    void editorCaptionChanged(const QString& caption);
    void settingsChanged();
    void taillemaxuserChanged(int size);
    void masklayerChanged();
    void selectDownChanged(bool down);
    void editorVisibleChanged(bool visible);
    void controlsChanged();

private:
    // The session's settings loads, opening and start state change the
    // state in place, then tell what changed in their own order.
    friend class Session;

    void editEditor(const std::function<void(EditorState&)>& edit);

    // The settings with what a load touches (fill tile, load flag,
    // remembered maximum size, control states).
    EditorState editor_;
    Bitmap32 motifimage_;
    MaskLayer masklayer_;
    bool selectDown_ = false;
    bool editorVisible_ = false;
    RenderResult last_;
    // The scaled photo of the last renders, reused while the photo, its
    // scaled size and the resampler stay.
    ScaledPhotoCache scaled_;
    bool keepScaled_ = true;
    bool rendersForScreen_ = false;
    QString editorCaption_ = "Bordalys";
};

} // namespace bordalys
