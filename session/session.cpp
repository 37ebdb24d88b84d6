/*
 * Ties the photo, the frame and the crop together: settings are loaded into the frame's editor
 * state, snapshotted with the photo into a render job, and the result is handed back to the frame,
 * where saving picks it up. Start-up must locate the storage before the editor values are read
 * from it. A save checks its target first, then reuses the last render or makes another when the
 * colours differ. Changes in the three parts reach observers through signals relayed here.
 */
#include "session/session.h"

#include "codecs/image_formats.h"
#include "colour/colour_conversion.h"
#include "crop/adapt_taillemax.h"
#include "exif/photo_fields.h"
#include "ornaments/load_brush.h"
#include "session/settings_location.h"
#include "settings/frame_types.h"
#include "settings/models.h"
#include "settings/settings_io.h"
#include "util/error.h"
#include "util/file_identity.h"
#include "util/strings.h"

#include <QFileInfo>

namespace bordalys {

Session::Session(QObject* parent) : QObject(parent) {
    forwardSignals();
}

// Signals are connected directly to signals, so an emit on a part needs no slot here. A new signal
// on a part stays unheard by the session's observers until it gets its own line.
void Session::forwardSignals() {
    connect(&photo_, &CurrentPhoto::photoOpened, this, &Session::photoOpened);
    connect(&photo_, &CurrentPhoto::photosourceChanged, this, &Session::photosourceChanged);
    connect(&photo_, &CurrentPhoto::autoorientChanged, this, &Session::autoorientChanged);
    connect(&photo_, &CurrentPhoto::usesPhotoParametersChanged, this, &Session::usesPhotoParametersChanged);
    connect(&frame_, &FrameEdit::rendered, this, &Session::rendered);
    connect(&frame_, &FrameEdit::editorCaptionChanged, this, &Session::editorCaptionChanged);
    connect(&frame_, &FrameEdit::settingsChanged, this, &Session::settingsChanged);
    connect(&frame_, &FrameEdit::taillemaxuserChanged, this, &Session::taillemaxuserChanged);
    connect(&frame_, &FrameEdit::masklayerChanged, this, &Session::masklayerChanged);
    connect(&frame_, &FrameEdit::selectDownChanged, this, &Session::selectDownChanged);
    connect(&frame_, &FrameEdit::editorVisibleChanged, this, &Session::editorVisibleChanged);
    connect(&frame_, &FrameEdit::controlsChanged, this, &Session::controlsChanged);
    connect(&crop_, &CropState::cropChanged, this, &Session::cropChanged);
}

Session::~Session() = default;

// --- Setters -----------------------------------------------------------------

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

void Session::setOutputPath(const QString& path) {
    if (assign(outputPath_, path))
        emit outputPathChanged(path);
}

void Session::setPhotoenregistree(bool saved) {
    if (assign(photoenregistree_, saved))
        emit photoenregistreeChanged(saved);
}

bool Session::ensureFullPhoto() {
    if (!photoShrunk())
        return true;
    if (!photo_.decodeFullSize())
        return false;
    // The new pixels become the original and the crop data are rebuilt from them, since the old
    // crop described the shrunk picture. This also renders when the editor is already visible.
    transmetphoto();
    return true;
}

void Session::setEditorVisible(bool visible) {
    // Decoding comes before the visibility change, so opening a hidden editor does not render from
    // inside transmetphoto. The result is ignored on purpose: if the file is gone, the editor
    // still opens with the shrunk photo.
    if (visible)
        ensureFullPhoto();
    frame_.setEditorVisible(visible);
}

void Session::frameCrop() {
    emit saveFramedEnabledChanged(true);
    // A copy, because recadrer() works on the object it is called on; it goes back through setCrop
    // only when it reports a cut. The photo must be taken from crop_ after that, or it would be
    // the uncut picture.
    CropData cropped = crop_.crop();
    if (cropped.recadrer())
        setCrop(cropped);
    setPhotosource(crop_.crop().imgrecadree);
    // While this flag is set, renderJob renders with formatfinal 0; transmetphoto and initvaleurs
    // clear it.
    crop_.setFramesWholeFrameCrop(isWholeFrameFormat(crop_.crop().fmtsel));
    if (!crop_.framesWholeFrameCrop())
        return;
    // Framing twice in a row must not start from the size lowered the first time, and
    // frameValuesOf below reads the settings, so the user's size goes back first.
    restoreTaillemaxuser();
    const int taillemax =
        adapttaillemax(wholeFrameTarget(crop_.crop().fmtsel, crop_.crop().rapportorig), photo_.photoSize(),
                       frameValuesOf(frame_.settings()), frame_.taillemaxuser());
    editSettings([&](FrameSettings& s) { s.taillemax = taillemax; });
}

void Session::setNotesSource(std::function<Bitmap32()> creenote) {
    creenote_ = std::move(creenote);
}

Bitmap32 Session::creenote() const {
    return creenote_ ? creenote_() : Bitmap32();
}

void Session::setFavouriteSelector(std::function<void()> selfavoris) {
    selfavoris_ = std::move(selfavoris);
}

void Session::setSettingsReader(std::function<void(IniStorage&)> read) {
    readWindowSettings_ = std::move(read);
}

// --- Start-up ----------------------------------------------------------------

void Session::chargeparametres(const QString& exeDir, const QString& documentsDir) {
    if (!stockage_)
        stockage_ = std::make_unique<IniStorage>();
    // Writing waits until a usable file is settled; the flush below is the explicit test. It is
    // turned on again for whichever storage object survives.
    stockage_->setAutoFlush(false);
    const SettingsLocation where = locateSettingsFile(exeDir, documentsDir);
    bool usable = false;
    if (where.portable) {
        // Read in and written straight back: a file that fails either way is
        // not usable, and the per-user file takes over.
        try {
            stockage_->setFileName(where.path);
            usable = stockage_->flush();
        } catch (const Error&) {
            usable = false;
        }
        // A fresh object, so that nothing read from the rejected portable file mixes with the
        // per-user settings.
        if (!usable)
            stockage_ = std::make_unique<IniStorage>();
    }
    stockage_->setAutoFlush(true);
    if (!usable) {
        try {
            stockage_->setFileName(documentsDir + "/bordalys.ini");
        } catch (const Error&) {
            // An unreadable per-user file is neither read nor overwritten: the
            // settings stay at their defaults for this run, and the user is told.
            stockage_ = std::make_unique<IniStorage>();
            stockage_->setAutoFlush(true);
            // Rethrowing also skips the window's reader below, while stockage_ stays valid for
            // initvaleurs.
            throw;
        }
    }
    if (readWindowSettings_)
        readWindowSettings_(*stockage_);
}

void Session::initvaleurs() {
    frame_.clearForStart();
    photo_.forgetPictures();
    crop_.setFramesWholeFrameCrop(false);
    // Applied whatever happens to the load, so that the title lines are
    // emptied and the change is told even when the file holds a bad value.
    struct Finish {
        Session& s;
        // Runs after loadPattern on success and during unwinding on failure. Slots connected to
        // these two signals must not throw: an exception leaving a destructor ends the program.
        ~Finish() {
            // Title lines are never taken over from the settings file at start.
            s.frame_.editor_.settings.titre.clear();
            s.frame_.editor_.settings.titre2.clear();
            emit s.frame_.settingsChanged();
            emit s.frame_.controlsChanged();
        }
    } finish{*this};
    setSelectDown(false);
    bordalys::chargevaleurs(stockage_ ? *stockage_ : IniStorage(), frame_.editor_, loadHooks());
    frame_.loadPattern();
}

QStringList Session::startUp(const StartUpPlaces& places) {
    QStringList failures;
    // Failures are turned into text here so the next step still runs: if the first and third steps
    // throw, the list holds two messages, in that order.
    auto step = [&](const std::function<void()>& run) {
        try {
            run();
        } catch (...) {
            failures << errorText(std::current_exception());
        }
    };
    step([&] { chargeparametres(places.exeDir, places.documentsDir); });
    step([&] { creenote(); });
    step([&] { initvaleurs(); });
    setCrop(CropData());
    return failures;
}

QString Session::commandLinePhoto(const QStringList& parameters) {
    // With "my" and "photo.jpg", an existing "my photo.jpg" is kept. With "a.jpg" and "b.jpg", the
    // joined "a.jpg b.jpg" does not exist, so "a.jpg" is taken if it is a file. Otherwise the
    // joined name is returned.
    QString path = parameters.join(' ');
    // A file manager hands several chosen files as separate parameters
    // ("bordalys %F"): when they do not join into one existing path, the
    // first of them, when it is a file, is the photo to open.
    if (parameters.size() > 1 && !QFileInfo::exists(path) && QFileInfo(parameters.first()).isFile())
        path = parameters.first();
    return path;
}

void Session::openCommandLinePhoto(const QStringList& parameters) {
    if (parameters.isEmpty())
        return;
    const QString path = commandLinePhoto(parameters);
    if (!estvalideext(extractFileExt(path))) {
        photo_.forgetPath();
        return;
    }
    ouvrirfichier(path);
}

void Session::chargevaleurs(const IniStorage& storage) {
    // The load writes straight into the editor's state, so a throw may leave part of it applied;
    // the destructor tells observers in that case too.
    struct Told {
        Session& s;
        ~Told() { emit s.frame_.settingsChanged(); }
    } told{*this};
    bordalys::chargevaleurs(storage, frame_.editor_, loadHooks());
}

LoadHooks Session::loadHooks() {
    LoadHooks hooks;
    // The state argument is unused because this hook serves loads into frame_.editor_ itself. A
    // load into a copy needs its own hook, as FrameEdit::applyLoad has.
    hooks.loadMask = [this](EditorState&) { loadMask(); };
    return hooks;
}

// --- Saving ------------------------------------------------------------------

SavedColour Session::savedColour() const {
    SavedColour colour;
    colour.replaceProfile = frame_.settings().convsrgb;
    if (colour.replaceProfile)
        colour.icc = convertedPhotoProfile(photo_.photoProfile());
    return colour;
}

Bitmap32 Session::savedPicture() {
    const RenderJob job = outputRenderJob();
    // The last render will do if its profile is the one the file needs: the default profile for
    // sRGB output, otherwise the photo's own. With convsrgb off and a screen render in sRGB of a
    // photo with another profile, the two differ and a second render follows.
    if (!frame_.last().rendered ||
        frame_.last().profile == (job.inputs.inSrgb ? ColourProfile() : job.inputs.profile))
        return frame_.last().result;
    // The screen's render, in sRGB, of a photo whose file keeps its own
    // profile: the file's pixels are rendered from the photo as it is.
    const RenderResult file = bordalys::dessine(job.settings, job.inputs);
    // If the renderer declines, the last result is still returned rather than an empty picture.
    return file.rendered ? file.result : frame_.last().result;
}

SaveOutcome Session::enregistrerfichier() {
    // Checked before savedPicture, which may cost a whole render.
    refuseOverwritingSource(photo_.photoPath(), outputPath_);
    const SaveOutcome outcome = bordalys::enregistrerfichier(savedPicture(), frame_.settings().tailleko,
                                                             photo_.photoPath(), outputPath_, savedColour());
    setPhotoenregistree(true);
    return outcome;
}

SaveOutcome Session::saveFramedAs(const QString& chosenName) {
    // The output path changes before the write and keeps the new name even if saving throws.
    setOutputPath(withJpgExtension(chosenName));
    return enregistrerfichier();
}

void Session::restoreTaillemaxuser() {
    // Zero means there is no user size to return to, so taillemax is left alone.
    if (frame_.taillemaxuser() != 0)
        editSettings([&](FrameSettings& s) { s.taillemax = frame_.taillemaxuser(); });
}

// --- Rendering ---------------------------------------------------------------

const RenderResult& Session::dessine() {
    RenderJob job = renderJob();
    // The cache belongs to the frame, so it is added here and not in renderJob, whose jobs may run
    // on another thread.
    job.inputs.cache = frame_.renderCache();
    return finishRender(bordalys::dessine(job.settings, job.inputs));
}

RenderJob Session::renderJob() const {
    RenderJob job;
    job.settings = frame_.settings();
    // Changed in the job's copy only; the user's chosen format stays in the frame's settings.
    if (crop_.framesWholeFrameCrop())
        job.settings.formatfinal = 0;
    RenderInputs& in = job.inputs;
    in.photosource = photo_.photosource();
    in.photoSize = photo_.photoSize();
    in.profile = photo_.photoProfile();
    in.inSrgb = frame_.settings().convsrgb || frame_.rendersForScreen();
    in.photoorigSize = photo_.photoorigSize();
    in.photoorigRowsRead = photo_.rowsRead();
    in.photoorigRowsStored = photo_.rowsStored();
    in.motifimage = frame_.motifimage();
    in.motifremp = frame_.editor().motifremp;
    in.masklayer = frame_.masklayer();
    in.selectDown = frame_.selectDown();
    in.chargementencours = frame_.editor().chargementencours;
    in.fields = readPhotoFields(photo_.donneesexif(), photo_.photoPath());
    // Drawn here, on the session's thread: the notes come from the main
    // window's EXIF list.
    if (creenote_) {
        // The picture is captured by value, so the renderer calling this function later never
        // reaches the window's hook.
        const Bitmap32 notes = creenote_();
        in.creenote = [notes] { return notes; };
    }
    return job;
}

RenderJob Session::outputRenderJob() const {
    RenderJob job = renderJob();
    // Drops the rendersForScreen part of the choice renderJob made, leaving just the user's
    // setting.
    job.inputs.inSrgb = job.settings.convsrgb;
    return job;
}

const RenderResult& Session::finishRender(RenderResult r) {
    // A result that was not rendered is discarded and the previous one stays. The returned
    // reference is to the frame's own last render, so copy it if it must outlive the next one.
    if (r.rendered)
        frame_.adoptRender(std::move(r));
    return frame_.last();
}

} // namespace bordalys
