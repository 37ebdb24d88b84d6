#pragma once
// The state the windows share, headless: the current photo and output paths,
// the frame settings and the editor's images, the last render, the crop
// window's data. The windows observe it through its signals and change it
// through its setters and operations only; the batch run and bordalys-cli
// drive the very same operations.
//
// Every setter emits exactly one change signal, and only when the value
// changed. Operations that fail throw Error (util/error.h) and leave the
// state as it was, unless their comment says otherwise.

#include "crop/crop_data.h"
#include "exif/exif_reader.h"
#include "output/save_framed.h"
#include "render/dessine.h"
#include "settings/editor_state.h"
#include "settings/ini_storage.h"
#include "settings/settings_io.h"

#include <QObject>
#include <functional>
#include <memory>

namespace bordalys {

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

    // --- Main window -------------------------------------------------------
    // The photo being worked on (the open dialog's file name); empty until a
    // photo opened.
    const QString& photoPath() const { return photoPath_; }
    // The save dialog's file name, where enregistrerfichier writes.
    const QString& outputPath() const { return outputPath_; }
    void setOutputPath(const QString& path);
    // True once the framed photo of the current photo was written.
    bool photoenregistree() const { return photoenregistree_; }
    void setPhotoenregistree(bool saved);
    // Turn the photo upright from its EXIF orientation when opening.
    bool autoorient() const { return autoorient_; }
    void setAutoorient(bool on);
    // The EXIF reader of the current photo.
    const ExifReader& donneesexif() const { return donneesexif_; }
    // The current photo as stored (unturned), at most 256 pixels a side.
    const QImage& thumbnail() const { return thumbnail_; }
    // The user's settings file, once chargeparametres has located it.
    IniStorage* stockage() const { return stockage_.get(); }

    // --- Frame editor ------------------------------------------------------
    const EditorState& editor() const { return editor_; }
    const FrameSettings& settings() const { return editor_.settings; }
    void setSettings(const FrameSettings& settings);
    // Changes some fields in place: one settingsChanged for the whole edit.
    void editSettings(const std::function<void(FrameSettings&)>& edit);
    int taillemaxuser() const { return editor_.taillemaxuser; }
    void setTaillemaxuser(int size);
    const Bitmap32& photosource() const { return photosource_; } // upright and cropped
    const Bitmap32& photoorig() const { return photoorig_; }     // as opened, to undo crops
    // Replaces the photo to frame (a crop handed back); photoorig stays.
    void setPhotosource(const Bitmap32& photo);
    const Bitmap32& motifimage() const { return motifimage_; } // pattern picture
    const MaskLayer& masklayer() const { return masklayer_; }
    void setMasklayer(const MaskLayer& layer);
    // The mask selection button `select` is down: the mask stays a layer.
    bool selectDown() const { return selectDown_; }
    void setSelectDown(bool down);
    // The editor window is shown: opening a photo then renders at once.
    bool editorVisible() const { return editorVisible_; }
    void setEditorVisible(bool visible);
    // The last render: the result image and what came with it.
    const RenderResult& last() const { return last_; }
    QString editorCaption() const { return editorCaption_; }

    // --- Crop window -------------------------------------------------------
    const CropData& crop() const { return crop_; }
    void setCrop(const CropData& crop);
    // "Encadrer la Photo" without its rendering: the saved-framed entry
    // enabled, the crop picture cut to its selection (when there is one) and
    // handed to the editor as the photo to frame; for a "Cadre entier" format
    // the maximum size, first put back to the user's, is lowered until the
    // whole framed picture has the format's ratio (adapttaillemax).
    void frameCrop();

    // --- Hooks of the main window -------------------------------------------
    // Redraws the notes image and returns it; every render calls it, so the
    // EXIF block always matches the selected lines.
    void setNotesSource(std::function<Bitmap32()> creenote);
    Bitmap32 creenote() const;
    // Selects the current favourite's lines in the new photo's EXIF list. It
    // runs once the opening has succeeded, before the first render of the
    // new photo, and must not fail.
    void setFavouriteSelector(std::function<void()> selfavoris);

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
    // blanks (a path with blanks that arrived unquoted). A name whose
    // extension is not registered is ignored and clears the photo path;
    // otherwise it is opened (and may throw as ouvrirfichier does).
    void openCommandLinePhoto(const QStringList& parameters);

    // Applies a settings source (the settings file, a model, a per-photo file).
    void chargevaleurs(const IniStorage& storage);

    // Opens the photo at `path`: decoded, its EXIF read, turned upright, its
    // own parameter file (".bdc" beside it) applied. Everything that can fail
    // runs before anything changes, so on failure the previous photo, its
    // path, its EXIF list, the parameters and the crop data stay as they were.
    void ouvrirfichier(const QString& path);

    // Writes the last result image to outputPath under the weight limit, with
    // the source photo's metadata; photoenregistree turns true only when the
    // file was written. Errors propagate and leave the target untouched.
    SaveOutcome enregistrerfichier();
    // The main window's save: the chosen name gets ".jpg" when it lacks it,
    // becomes the output path, and the framed photo is written there.
    SaveOutcome saveFramedAs(const QString& chosenName);

    // Before the crop window is shown: the maximum size last typed or loaded
    // comes back, undoing what a whole-frame crop made of it.
    void restoreTaillemaxuser();

    // Loads the pattern picture named by motifpath for the "Motif" type (the
    // editor does it when the path changes; the batch run and the tool here).
    void loadPattern();

    // Reads the mask picture named by motifpath for the "Masque" type into the
    // mask layer and puts the layer and its rubber band at rectlayer, the band
    // shown for placement by hand. A settings load with this type does it, as
    // the editor does when the path or the transparent colour changes. A
    // picture that cannot be read throws Error and leaves the layer as it was.
    void loadMask();

    // Renders with the current settings; writes the rewritten maximum size
    // and the fill tile back. Returns the last render (the previous one when
    // the renderer's guard stopped it).
    const RenderResult& dessine();

    // The fill tile of the plain types: an 8 x 8 square of the frame colour
    // (T x T for "Motif").
    void refreshFillTile();

signals:
    void saveFramedEnabledChanged(bool enabled);
    void photoOpened();
    void photosourceChanged();
    void rendered();
    void editorCaptionChanged(const QString& caption);
    void outputPathChanged(const QString& path);
    void photoenregistreeChanged(bool saved);
    void autoorientChanged(bool on);
    void settingsChanged();
    void taillemaxuserChanged(int size);
    void masklayerChanged();
    void selectDownChanged(bool down);
    void editorVisibleChanged(bool visible);
    void cropChanged();

private:
    void transmetphoto();
    void adoptRender(RenderResult r);
    // What a settings load applied to the editor's own state calls back: the
    // mask picture of a "Masque" set.
    LoadHooks loadHooks();

    QString photoPath_;
    QString outputPath_;
    bool photoenregistree_ = false;
    bool autoorient_ = true;
    ExifReader donneesexif_;
    QImage thumbnail_;
    std::unique_ptr<IniStorage> stockage_;

    // The settings with what a load touches (fill tile, load flag,
    // remembered maximum size, control states).
    EditorState editor_;
    Bitmap32 photosource_;
    Bitmap32 photoorig_;
    Bitmap32 motifimage_;
    MaskLayer masklayer_;
    bool selectDown_ = false;
    bool editorVisible_ = false;
    RenderResult last_;
    QString editorCaption_ = "Bordalys";

    CropData crop_;

    std::function<Bitmap32()> creenote_;
    std::function<void()> selfavoris_;
};

} // namespace bordalys
