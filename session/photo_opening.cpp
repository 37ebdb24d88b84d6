// Opening a photo: read and checked on copies (preparePhoto, any thread),
// then taken over (adoptPhoto), which cannot fail.

#include "session/session.h"

#include "codecs/image_formats.h"
#include "codecs/jpeg_decoder.h"
#include "codecs/picture_loader.h"
#include "exif/orientation.h"
#include "ornaments/load_brush.h"
#include "render/scaled_photo_cache.h"
#include "settings/models.h"

namespace bordalys {

namespace {

QImage thumbnailOf(const QImage& picture) {
    constexpr int side = 256;
    if (picture.width() <= side && picture.height() <= side)
        return picture;
    // A coarse step first keeps a 24-megapixel photo cheap to reduce.
    const QImage coarse =
        picture.width() > 4 * side || picture.height() > 4 * side
            ? picture.scaled(4 * side, 4 * side, Qt::KeepAspectRatio, Qt::FastTransformation)
            : picture;
    return coarse.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// What the photo's own parameter file makes of the editor: its settings,
// and the mask picture when it names one.
struct PhotoParameters {
    EditorState editor;
    MaskLayer mask;
};

// Applied to copies, so that a file (or its mask picture) that fails to load
// leaves the editor as it was.
PhotoParameters withPhotoParameters(const EditorState& editor, const MaskLayer& mask,
                                    const QString& photoPath) {
    PhotoParameters p{editor, mask};
    LoadHooks hooks;
    hooks.loadMask = [&p](EditorState& state) {
        p.mask = FrameEdit::withMaskPicture(p.mask, state.settings);
    };
    chargevaleursphoto(photoPath, p.editor, hooks);
    return p;
}

} // namespace

PreparedPhoto Session::preparePhoto(const QString& path) const {
    return preparePhoto(path, frame_.editor(), frame_.motifimage(), frame_.masklayer(), photo_.autoorient(),
                        photo_.usesPhotoParameters(), photo_.shrinkOnLoad());
}

namespace {

bool swapsSides(PhotoTurn turn) {
    return turn == PhotoTurn::Clockwise90 || turn == PhotoTurn::CounterClockwise90 ||
           turn == PhotoTurn::Transpose || turn == PhotoTurn::Transverse;
}

void openWhole(PreparedPhoto& p, bool autoorient) {
    DecodedPhoto decoded = loadPhoto(p.path);
    p.photo = std::move(decoded.picture);
    p.profile = std::move(decoded.profile);
    p.rowsRead = jpegRowsBeforeCut(p.photo.image());
    p.rowsStored = p.photo.height();
    p.exif.readFile(p.path);
    p.thumbnail = thumbnailOf(p.photo.image());
    orientPhoto(p.photo, p.exif, autoorient);
    p.photoSize = p.photo.size();
}

// The EXIF first: the turn and the frame tell how small the pixels may be.
void openShrunk(PreparedPhoto& p, bool autoorient, const FrameSettings& framing) {
    p.exif.readFile(p.path);
    const PhotoTurn turn =
        p.exif.hasExif() && autoorient ? turnForOrientation(p.exif.orientation()) : PhotoTurn::None;
    const bool swap = swapsSides(turn);
    DecodedPhoto loaded = loadPhoto(p.path, [&](QSize stored) {
        const QSize needs = scaledPhotoNeeds(swap ? stored.transposed() : stored, framing);
        return swap ? needs.transposed() : needs;
    });
    if (jpegRowsBeforeCut(loaded.picture.image()) >= 0) {
        // Cut short: the status tells the rows the whole photo gave.
        p.exif = ExifReader();
        openWhole(p, autoorient);
        return;
    }
    p.photo = std::move(loaded.picture);
    p.profile = std::move(loaded.profile);
    p.photoSize = swap ? loaded.fullSize.transposed() : loaded.fullSize;
    p.thumbnail = thumbnailOf(p.photo.image());
    turnPhoto(p.photo, turn);
}

} // namespace

PreparedPhoto Session::preparePhoto(const QString& path, const EditorState& current,
                                    const Bitmap32& motifimage, const MaskLayer& mask, bool autoorient,
                                    bool photoParameters, const FramingSettings& shrink) {
    // Everything that can fail comes first: decoding, the EXIF, the turn
    // (a second picture's memory) and the photo's own parameters.
    PreparedPhoto p;
    p.path = path;
    if (!shrink)
        openWhole(p, autoorient);
    PhotoParameters own =
        photoParameters ? withPhotoParameters(current, mask, path) : PhotoParameters{current, mask};
    if (shrink) {
        if (const std::optional<FrameSettings> framing = shrink(own.editor))
            openShrunk(p, autoorient, *framing);
        else
            openWhole(p, autoorient);
    }
    p.editor = std::move(own.editor);
    p.mask = std::move(own.mask);
    p.pattern =
        p.editor.settings == current.settings ? motifimage : patternPictureFor(p.editor.settings, motifimage);
    return p;
}

void Session::ouvrirfichier(const QString& path) {
    adoptPhoto(preparePhoto(path));
}

void Session::adoptPhoto(PreparedPhoto p) {
    photo_.path_ = p.path;
    photo_.thumbnail_ = std::move(p.thumbnail);
    photo_.profile_ = std::move(p.profile);
    photo_.donneesexif_ = std::move(p.exif);
    frame_.motifimage_ = std::move(p.pattern);
    frame_.masklayer_ = std::move(p.mask);
    photo_.photosource_ = std::move(p.photo);
    photo_.photoSize_ = p.photoSize.isEmpty() ? photo_.photosource_.size() : p.photoSize;
    photo_.rowsRead_ = p.rowsRead;
    photo_.rowsStored_ = p.rowsStored;
    frame_.adoptEditorState(std::move(p.editor));
    emit saveFramedEnabledChanged(false);
    emit frame_.masklayerChanged();
    if (selfavoris_)
        selfavoris_();
    transmetphoto();
    frame_.setEditorCaption("Bordalys (" + photo_.photoPath() + ")");
    emit photo_.photoOpened();
}

void Session::transmetphoto() {
    // photoorig first, so that a render shows the new photo's original size.
    photo_.keepAsOriginal();
    crop_.setFramesWholeFrameCrop(false);
    crop_.crop_ = cropDataFor(photo_.photosource());
    emit photo_.photosourceChanged();
    emit crop_.cropChanged();
    if (frame_.editorVisible())
        dessine();
}

} // namespace bordalys
