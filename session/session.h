#pragma once
// The state the windows share, headless: the current photo and output paths,
// the frame settings and the editor's images, the last render, the crop
// window's data. The windows observe it through its signals; the batch run and
// bordalys-cli drive the very same operations.

#include "crop/crop_data.h"
#include "exif/exif_reader.h"
#include "output/save_framed.h"
#include "render/dessine.h"
#include "settings/editor_state.h"
#include "settings/ini_storage.h"

#include <QObject>
#include <functional>
#include <memory>

namespace bordalys {

class Session : public QObject {
    Q_OBJECT
public:
    explicit Session(QObject* parent = nullptr);

    // Main window
    QString photoPath;  // the open dialog's file name: the photo being worked on
    QString outputPath; // the save dialog's file name
    bool photoenregistree = false;
    bool autoorient = true;
    ExifReader donneesexif; // of the current photo
    QImage thumbnail;       // of the photo as stored, unturned

    // The user's settings file, once chargeparametres has located it.
    std::unique_ptr<IniStorage> stockage;

    // Frame editor: the settings with what a load touches (fill tile, load
    // flag, remembered maximum size, control states), and the images.
    EditorState editor;
    Bitmap32 photosource; // upright and cropped
    Bitmap32 photoorig;   // as opened, to undo crops
    Bitmap32 motifimage;  // pattern picture
    MaskLayer masklayer;
    bool selectDown = false;
    bool editorVisible = false;
    RenderResult last; // the result image and what came with it

    // Crop window
    CropData crop;

    // Redraws the notes image (main window) and returns it.
    std::function<Bitmap32()> creenote;
    // Steps of the opening that belong to the windows' later features: the
    // photo's own parameter file and the favourite EXIF lines.
    std::function<void()> chargevaleursphoto;
    std::function<void()> selfavoris;

    // Opens or re-points the settings storage by the location rule: the
    // portable file beside the executable when it exists and can be read and
    // written back, else the per-user file in the documents folder. A per-user
    // file that cannot be read throws its Error, leaving an empty storage that
    // writes nowhere, so the unreadable file is never overwritten.
    void chargeparametres(const QString& exeDir, const QString& documentsDir);

    // The editor's start state: images emptied, the settings file applied,
    // title lines emptied.
    void initvaleurs();

    // Applies a settings source (the settings file, a model, a per-photo file).
    void chargevaleurs(const IniStorage& storage);

    // Opens the photo at `path`. On failure (unreadable or damaged file) the
    // Error propagates and the previous photo, its path, the crop data and the
    // editor caption stay as they were.
    void ouvrirfichier(const QString& path);

    // Writes the last result image to outputPath under the weight limit, with
    // the source photo's metadata; photoenregistree turns true only when the
    // file was written. Errors propagate and leave the target untouched.
    SaveOutcome enregistrerfichier();

    // Loads the pattern picture named by motifpath for the "Motif" type (the
    // editor does it when the path changes; the batch run and the tool here).
    void loadPattern();

    // Renders with the current settings; writes the rewritten maximum size back.
    const RenderResult& dessine();

    // The fill tile of the plain types: an 8 x 8 square of the frame colour
    // (T x T for "Motif").
    void refreshFillTile();

    QString editorCaption() const { return editorCaption_; }

signals:
    void saveFramedEnabledChanged(bool enabled);
    void photoOpened();
    void rendered();
    void editorCaptionChanged(const QString& caption);

private:
    void transmetphoto();
    QString editorCaption_ = "Bordalys";
};

} // namespace bordalys
