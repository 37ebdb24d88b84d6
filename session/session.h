#pragma once
// The state the windows share, headless, held in three parts: the photo
// (session/current_photo.h), the frame being edited (session/frame_edit.h) and
// the crop (session/crop_state.h), each with its own change signals, which
// the session tells again as its own. The session adds the output path, the
// settings storage and the main window's hooks, and the operations that span
// the parts; the windows observe it through its signals and change it through
// its setters and operations only; the batch run and bordalys-cli drive the
// very same operations.
//
// Every setter emits exactly one change signal, and only when the value
// changed. Operations that fail throw Error (util/error.h) and leave the
// state as it was, unless their comment says otherwise.

#include "editor/pipettes.h"
#include "output/save_framed.h"
#include "session/crop_state.h"
#include "session/current_photo.h"
#include "session/frame_edit.h"
#include "settings/ini_storage.h"
#include "settings/settings_io.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

namespace bordalys {

// What opening a photo needs, read and checked before anything changes.
struct PreparedPhoto {
    QString path;
    Bitmap32 photo;        // upright; smaller than photoSize when shrunk on load
    QSize photoSize;       // the photo's own size, upright
    ColourProfile profile; // of its pixels
    // A file cut short: the rows it gave before the cut, of those it has (-1: whole).
    int rowsRead = -1, rowsStored = 0;
    ExifReader exif;
    QImage thumbnail;   // the file as stored
    EditorState editor; // with the photo's own parameters applied
    Bitmap32 pattern;   // the pattern picture those parameters name
    MaskLayer mask;     // the mask layer with the mask picture they name
};

// What a render reads, taken from the session (the notes image drawn when
// the job is made, no scaled-photo memo): rendering it touches no session,
// so it may run on any thread, and finishRender adopts the result.
struct RenderJob {
    FrameSettings settings;
    RenderInputs inputs;
};

// Where the start-up sequence looks for the settings file.
struct StartUpPlaces {
    QString exeDir;       // the portable "cadres.ini" may lie here
    QString documentsDir; // the per-user file's folder
};

class Session : public QObject {
    Q_OBJECT
public:
    explicit Session(QObject* parent = nullptr);
    ~Session() override;

    // The three parts, for a window or the tool that works on one of them.
    CurrentPhoto& currentPhoto() { return photo_; }
    const CurrentPhoto& currentPhoto() const { return photo_; }
    FrameEdit& frameEdit() { return frame_; }
    const FrameEdit& frameEdit() const { return frame_; }
    CropState& cropState() { return crop_; }
    const CropState& cropState() const { return crop_; }

    // --- The session's own ---------------------------------------------------
    // The save dialog's file name, where enregistrerfichier writes.
    const QString& outputPath() const { return outputPath_; }
    void setOutputPath(const QString& path);
    // True once the framed photo of the current photo was written.
    bool photoenregistree() const { return photoenregistree_; }
    void setPhotoenregistree(bool saved);
    // The user's settings file, once chargeparametres has located it.
    IniStorage* stockage() const { return stockage_.get(); }
    // The photo decoded again at its full size when it was shrunk on load,
    // before the editor (setEditorVisible) or the crop window shows it (the
    // crop is saved at full size), and handed on as a new photo is. False
    // when the file can no longer be read: the shrunk photo then stays.
    // Never throws.
    bool ensureFullPhoto();
    // Showing the editor first decodes the photo at its full size.
    void setEditorVisible(bool visible);
    // "Encadrer la Photo" without its rendering: the saved-framed entry
    // enabled, the crop picture cut to its selection (when there is one) and
    // handed to the editor as the photo to frame; for a "Cadre entier" format
    // the maximum size, first put back to the user's, is lowered until the
    // whole framed picture has the format's ratio (adapttaillemax).
    void frameCrop();

    // --- The photo (session/current_photo.h) ---------------------------------
    const QString& photoPath() const { return photo_.photoPath(); }
    bool autoorient() const { return photo_.autoorient(); }
    void setAutoorient(bool on) { photo_.setAutoorient(on); }
    bool usesPhotoParameters() const { return photo_.usesPhotoParameters(); }
    void setUsesPhotoParameters(bool on) { photo_.setUsesPhotoParameters(on); }
    const ExifReader& donneesexif() const { return photo_.donneesexif(); }
    const QImage& thumbnail() const { return photo_.thumbnail(); }
    const ColourProfile& photoProfile() const { return photo_.photoProfile(); }
    const Bitmap32& photosource() const { return photo_.photosource(); }
    const Bitmap32& photoorig() const { return photo_.photoorig(); }
    QSize photoSize() const { return photo_.photoSize(); }
    bool photoShrunk() const { return photo_.photoShrunk(); }
    void setShrinkOnLoad(FramingSettings framing) { photo_.setShrinkOnLoad(std::move(framing)); }
    void setPhotosource(const Bitmap32& photo) { photo_.setPhotosource(photo); }

    // --- The frame being edited (session/frame_edit.h) ----------------------
    const EditorState& editor() const { return frame_.editor(); }
    const FrameSettings& settings() const { return frame_.settings(); }
    void setSettings(const FrameSettings& settings) { frame_.setSettings(settings); }
    void editSettings(const std::function<void(FrameSettings&)>& edit) { frame_.editSettings(edit); }
    int taillemaxuser() const { return frame_.taillemaxuser(); }
    void setTaillemaxuser(int size) { frame_.setTaillemaxuser(size); }
    const Bitmap32& motifimage() const { return frame_.motifimage(); }
    const MaskLayer& masklayer() const { return frame_.masklayer(); }
    void setMasklayer(const MaskLayer& layer) { frame_.setMasklayer(layer); }
    bool selectDown() const { return frame_.selectDown(); }
    void setSelectDown(bool down) { frame_.setSelectDown(down); }
    bool editorVisible() const { return frame_.editorVisible(); }
    const RenderResult& last() const { return frame_.last(); }
    const EditorControls& controls() const { return frame_.controls(); }
    QString editorCaption() const { return frame_.editorCaption(); }
    const ScaledPhotoCache& scaledPhotos() const { return frame_.scaledPhotos(); }
    void setKeepScaledPhotos(bool keep) { frame_.setKeepScaledPhotos(keep); }
    void setRendersForScreen(bool on) { frame_.setRendersForScreen(on); }
    bool rendersForScreen() const { return frame_.rendersForScreen(); }

    // --- The crop (session/crop_state.h) -------------------------------------
    const CropData& crop() const { return crop_.crop(); }
    void setCrop(const CropData& crop) { crop_.setCrop(crop); }
    bool framesWholeFrameCrop() const { return crop_.framesWholeFrameCrop(); }

    // --- Hooks of the main window -------------------------------------------
    // Redraws the notes image and returns it; every render calls it, so the
    // EXIF block always matches the selected lines.
    void setNotesSource(std::function<Bitmap32()> creenote);
    Bitmap32 creenote() const;
    // Selects the current favourite's lines in the new photo's EXIF list. It
    // runs once the opening has succeeded, before the first render of the
    // new photo, and must not fail.
    void setFavouriteSelector(std::function<void()> selfavoris);
    // The main window's part of chargeparametres: the favourites of the
    // "Favoris" menu and the notes settings, read from the storage once it is
    // located. It runs at every chargeparametres (each start-up, each photo of
    // a batch run); what it throws ends chargeparametres with its message.
    void setSettingsReader(std::function<void(IniStorage&)> read);

    // --- Operations --------------------------------------------------------
    // Opens or re-points the settings storage by the location rule: the
    // portable file beside the executable when it exists and can be read and
    // written back, else the per-user file in the documents folder. A per-user
    // file that cannot be read throws its Error, leaving an empty storage that
    // writes nowhere, so the unreadable file is never overwritten.
    void chargeparametres(const QString& exeDir, const QString& documentsDir);

    // The editor's start state: images emptied, the settings file applied,
    // title lines emptied.
    void initvaleurs();

    // What the main window runs each time it is shown: the settings file
    // located, the notes image drawn, the editor brought to its start state,
    // the crop data emptied. Each step runs even when an earlier one failed;
    // the messages of the failed steps come back in order.
    QStringList startUp(const StartUpPlaces& places);

    // The photo named on the command line: the parameters joined by single
    // blanks (a path with blanks that arrived unquoted), or the first
    // parameter when they join into no existing path but it names a file
    // (several files handed over by a file manager). A name whose
    // extension is not registered is ignored and clears the photo path;
    // otherwise it is opened (and may throw as ouvrirfichier does).
    void openCommandLinePhoto(const QStringList& parameters);
    // The photo those parameters name, by the same rule (whatever its extension).
    static QString commandLinePhoto(const QStringList& parameters);

    // Applies a settings source (the settings file, a model, a per-photo file).
    void chargevaleurs(const IniStorage& storage);

    // Opens the photo at `path`: decoded, its EXIF read, turned upright, its
    // own parameter file (".bdc" beside it) applied. Everything that can fail
    // runs before anything changes, so on failure the previous photo, its
    // path, its EXIF list, the parameters and the crop data stay as they were.
    void ouvrirfichier(const QString& path);
    // The same in two halves, so that a window can run the slow one (decoding
    // a large photo) away from the user-interface thread: the first reads and
    // checks everything on copies and changes nothing; the second takes the
    // result over and cannot fail. The settings must not change in between.
    PreparedPhoto preparePhoto(const QString& path) const;
    static PreparedPhoto preparePhoto(const QString& path, const EditorState& editor,
                                      const Bitmap32& motifimage, const MaskLayer& mask, bool autoorient,
                                      bool photoParameters = true, const FramingSettings& shrink = {});
    void adoptPhoto(PreparedPhoto prepared);

    // Writes the last result image to outputPath under the weight limit, with
    // the source photo's metadata; photoenregistree turns true only when the
    // file was written. Errors propagate and leave the target untouched; an
    // output path that is the photo itself is refused before anything is written.
    SaveOutcome enregistrerfichier();
    // The main window's save: the chosen name gets ".jpg" when it lacks it,
    // becomes the output path, and the framed photo is written there.
    SaveOutcome saveFramedAs(const QString& chosenName);

    // Before the crop window is shown: the maximum size last typed or loaded
    // comes back, undoing what a whole-frame crop made of it.
    void restoreTaillemaxuser();

    // Renders with the current settings; writes the rewritten maximum size
    // and the fill tile back. Returns the last render (the previous one when
    // the renderer's guard stopped it).
    const RenderResult& dessine();
    // dessine in two halves: the job, rendered by bordalys::dessine anywhere,
    // then its result adopted as dessine adopts it.
    RenderJob renderJob() const;
    const RenderResult& finishRender(RenderResult r);
    // The render of what is saved, for the screen or not: the photo into
    // sRGB only for "Convertir en sRGB".
    RenderJob outputRenderJob() const;
    // What the saved file says of its colours (output/save_framed.h).
    SavedColour savedColour() const;
    // The picture a save writes: the last render, or, when that one was
    // converted for the screen only, the render of the file.
    Bitmap32 savedPicture();

    // --- The editor's controls (session/frame_edit.h) -----------------------
    void loadPattern() { frame_.loadPattern(); }
    void loadMask() { frame_.loadMask(); }
    void refreshFillTile() { frame_.refreshFillTile(); }
    void changeFrameType(int type) { frame_.changeFrameType(type); }
    void changeFrameColor(TColor color) { frame_.changeFrameColor(color); }
    void changeInfosexifs(bool on) { frame_.changeInfosexifs(on); }
    bool changeAligntxt2(int item) { return frame_.changeAligntxt2(item); }
    void changeResampler(int index) { frame_.changeResampler(index); }
    bool changeMotifpath(const QString& path) { return frame_.changeMotifpath(path); }
    void pickFromPreview(Pipette pipette, QPoint picturePoint) {
        frame_.pickFromPreview(pipette, picturePoint);
    }
    bool changeMasquescale(bool checked) { return frame_.changeMasquescale(checked); }
    bool pressSelect() { return frame_.pressSelect(); }
    bool changeColormasque(TColor color) { return frame_.changeColormasque(color); }
    void mergeMaskIntoPreview() { frame_.mergeMaskIntoPreview(); }
    void moveRubberBand(const FloatRect& location) { frame_.moveRubberBand(location); }
    void pressRubberBand(bool down) { frame_.pressRubberBand(down); }

    // --- The editor's "Fichier" commands ------------------------------------
    // Each applies or writes a whole set, as the frame's own commands
    // (session/frame_edit.h) do: the two with the settings file and the one
    // named after the photo are the session's.

    // "Enregistrer les Paramètres": the settings file.
    void saveParameters();
    // "Recharger les Paramètres.": the settings as last read or written during
    // this run (the file is not read again).
    void reloadParameters();
    void loadModel(const QString& path) { frame_.loadModel(path); }
    QString saveModel(const QString& chosenName) { return frame_.saveModel(chosenName); }
    // The parameters beside the photo that was opened (its ".bdc"), with the
    // same pattern file rule named after the photo. Throws when no photo is open.
    void savePhotoParameters();
    QString savePattern(const QString& chosenName) { return frame_.savePattern(chosenName); }

signals:
    void saveFramedEnabledChanged(bool enabled);
    void photoOpened();
    void photosourceChanged();
    void rendered();
    void editorCaptionChanged(const QString& caption);
    void outputPathChanged(const QString& path);
    void photoenregistreeChanged(bool saved);
    void autoorientChanged(bool on);
    void usesPhotoParametersChanged(bool on);
    void settingsChanged();
    void taillemaxuserChanged(int size);
    void masklayerChanged();
    void selectDownChanged(bool down);
    void editorVisibleChanged(bool visible);
    void cropChanged();
    void controlsChanged();

public:
    static MaskLayer withMaskPicture(const MaskLayer& current, const FrameSettings& s) {
        return FrameEdit::withMaskPicture(current, s);
    }

private:
    void transmetphoto();
    // What a settings load applied to the editor's own state calls back: the
    // mask picture of a "Masque" set.
    LoadHooks loadHooks();
    // The session's own signals tell again what its parts tell.
    void forwardSignals();

    CurrentPhoto photo_;
    FrameEdit frame_;
    CropState crop_;

    QString outputPath_;
    bool photoenregistree_ = false;
    std::unique_ptr<IniStorage> stockage_;

    std::function<Bitmap32()> creenote_;
    std::function<void()> selfavoris_;
    std::function<void(IniStorage&)> readWindowSettings_;
};

} // namespace bordalys
