#include "session/session.h"

#include "session/settings_location.h"
#include "exif/orientation.h"
#include "ornaments/load_brush.h"
#include "codecs/picture_loader.h"
#include "settings/settings_io.h"
#include "util/error.h"

namespace bordalys {

Session::Session(QObject* parent) : QObject(parent) { refreshFillTile(); }

void Session::chargeparametres(const QString& exeDir, const QString& documentsDir) {
    if (!stockage) stockage = std::make_unique<IniStorage>();
    stockage->setAutoFlush(false);
    const SettingsLocation where = locateSettingsFile(exeDir, documentsDir);
    bool usable = false;
    if (where.portable) {
        // Read in and written straight back: a file that fails either way is
        // not usable, and the per-user file takes over.
        try {
            stockage->setFileName(where.path);
            usable = stockage->flush();
        } catch (const Error&) {
            usable = false;
        }
        if (!usable) stockage = std::make_unique<IniStorage>();
    }
    stockage->setAutoFlush(true);
    if (!usable) {
        try {
            stockage->setFileName(documentsDir + "/bordalys.ini");
        } catch (const Error&) {
            // An unreadable per-user file is neither read nor overwritten: the
            // settings stay at their defaults for this run, and the user is told.
            stockage = std::make_unique<IniStorage>();
            stockage->setAutoFlush(true);
            throw;
        }
    }
}

void Session::initvaleurs() {
    editor.chargementencours = false;
    photoorig = Bitmap32();
    photosource = Bitmap32();
    motifimage = Bitmap32();
    editor.motifremp = QImage();
    masklayer = MaskLayer();
    editor.settings.fonttitre = FontSettings();
    editor.settings.fonttitre2 = FontSettings();
    editor.settings.fontsignature = FontSettings();
    editor.controls.sauvegarderMotifEnabled = false;
    chargevaleurs(stockage ? *stockage : IniStorage());
    // Title lines are never taken over from the settings file at start.
    editor.settings.titre.clear();
    editor.settings.titre2.clear();
}

void Session::chargevaleurs(const IniStorage& storage) { bordalys::chargevaleurs(storage, editor); }

void Session::refreshFillTile() {
    if (auto tile = fillTileAfterLoad(editor.settings)) editor.motifremp = *tile;
}

namespace {
QImage thumbnailOf(const QImage& picture) {
    constexpr int side = 256;
    if (picture.width() <= side && picture.height() <= side) return picture;
    // A coarse step first keeps a 24-megapixel photo cheap to reduce.
    const QImage coarse = picture.width() > 4 * side || picture.height() > 4 * side
                              ? picture.scaled(4 * side, 4 * side, Qt::KeepAspectRatio, Qt::FastTransformation)
                              : picture;
    return coarse.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
} // namespace

void Session::ouvrirfichier(const QString& path) {
    // Decoding comes first so that a file that cannot be read changes nothing:
    // the previous photo stays whole, with its path, its EXIF list and the
    // editor's parameters.
    Bitmap32 decoded = loadPicture(path);
    ExifReader exif;
    exif.readFile(path);
    QImage stored = thumbnailOf(decoded.image());
    // Turned here, before anything changes: the turn needs a second picture's
    // memory, which may fail like the decoding.
    orientPhoto(decoded, exif, autoorient);

    photoPath = path;
    emit saveFramedEnabledChanged(false);
    thumbnail = std::move(stored);
    donneesexif = std::move(exif);
    if (chargevaleursphoto) chargevaleursphoto();
    if (selfavoris) selfavoris();
    photosource = std::move(decoded);
    transmetphoto();
    editorCaption_ = "Bordalys (" + photoPath + " )";
    emit editorCaptionChanged(editorCaption_);
    emit photoOpened();
}

void Session::transmetphoto() {
    // photoorig first, so that a render shows the new photo's original size.
    photoorig = photosource;
    if (editorVisible) dessine();
    crop = cropDataFor(photosource);
}

SaveOutcome Session::enregistrerfichier() {
    const SaveOutcome outcome =
        bordalys::enregistrerfichier(last.result, editor.settings.tailleko, photoPath, outputPath);
    photoenregistree = true;
    return outcome;
}

void Session::loadPattern() {
    if (editor.settings.isType(Motif) && !editor.settings.motifpath.isEmpty())
        motifimage = DoLoadBrush(editor.settings.motifpath);
}

const RenderResult& Session::dessine() {
    RenderInputs in;
    in.photosource = photosource;
    in.photoorigSize = photoorig.size();
    in.motifimage = motifimage;
    in.motifremp = editor.motifremp;
    in.masklayer = &masklayer;
    in.selectDown = selectDown;
    in.chargementencours = editor.chargementencours;
    in.creenote = creenote;
    RenderResult r = bordalys::dessine(editor.settings, in);
    if (!r.rendered) return last;
    editor.motifremp = in.motifremp;
    editor.settings.taillemax = r.taillemax;
    last = std::move(r);
    emit rendered();
    return last;
}

} // namespace bordalys
