/*
 * Holds the current photo, the frame settings and the last render, and announces changes by
 * signals. Opening a photo decodes it first, then transmetphoto copies it to photoorig, renders if
 * the editor is visible and recomputes the crop data. dessine gathers this state into RenderInputs
 * and keeps the result in last, which enregistrerfichier writes out without rendering again.
 */
#include "app/session.h"

#include "platform/picture_loader.h"

namespace bordalys {

Session::Session(QObject* parent) : QObject(parent) { refreshFillTile(); }

void Session::initvaleurs() {
    chargementencours = false;
    photoorig = Bitmap32();
    photosource = Bitmap32();
    motifimage = Bitmap32();
    masklayer = MaskLayer();
    settings = FrameSettings();
    refreshFillTile();
    settings.titre.clear();
    settings.titre2.clear();
    taillemaxuser = settings.taillemax;
}

void Session::refreshFillTile() {
    // The tile takes the frame's size only for Motif with a positive size: 40 gives 40 x 40, while
    // 0 or another type gives 8 x 8.
    const int side = settings.isType(Motif) && settings.taillecadre > 0 ? settings.taillecadre : 8;
    QImage tile(side, side, QImage::Format_RGB32);
    tile.fill(settings.couleurcadre32);
    motifremp = tile;
}

void Session::ouvrirfichier(const QString& path) {
    // Decoding comes first so that a file that cannot be read changes nothing:
    // the previous photo stays whole, with its path.
    Bitmap32 decoded = loadPicture(path);

    photoPath = path;
    emit saveFramedEnabledChanged(false);
    photosource = decoded;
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
        bordalys::enregistrerfichier(last.result, settings.tailleko, photoPath, outputPath);
    photoenregistree = true;
    return outcome;
}

const RenderResult& Session::dessine() {
    RenderInputs in;
    in.photosource = photosource;
    in.photoorigSize = photoorig.size();
    in.motifimage = motifimage;
    in.motifremp = motifremp;
    in.masklayer = &masklayer;
    in.selectDown = selectDown;
    in.chargementencours = chargementencours;
    in.creenote = creenote;
    RenderResult r = bordalys::dessine(settings, in);
    // A render that did not take place leaves last, motifremp and taillemax untouched and emits
    // nothing.
    if (!r.rendered) return last;
    motifremp = in.motifremp;
    settings.taillemax = r.taillemax;
    last = std::move(r);
    emit rendered();
    return last;
}

} // namespace bordalys
