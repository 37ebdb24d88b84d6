#pragma once
// The photo being worked on: its path, its pixels upright (cropped, and as
// opened), its own size, its EXIF, thumbnail and colour profile, and how an
// opening treats it (orientation, its own ".bdc", decoding it smaller).

#include "colour/colour_profile.h"
#include "exif/exif_reader.h"
#include "image/bitmap32.h"
#include "settings/editor_state.h"

#include <QImage>
#include <QObject>
#include <functional>
#include <optional>

namespace bordalys {

// The settings the photo about to be opened will be framed with, given the
// editor's state the opening leaves (the photo's own parameters applied):
// what comes after the opening, a model or the tool's --set values, applied
// to it. Nothing when they cannot be told (a model that fails to load): the
// full size then.
using FramingSettings = std::function<std::optional<FrameSettings>(const EditorState& opened)>;

class CurrentPhoto : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The open dialog's file name; empty until a photo opened.
    const QString& photoPath() const { return path_; }
    // Turn the photo upright from its EXIF orientation when opening.
    bool autoorient() const { return autoorient_; }
    void setAutoorient(bool on);
    // Opening a photo applies its own ".bdc" (the tool's --no-params clears it).
    bool usesPhotoParameters() const { return usesPhotoParameters_; }
    void setUsesPhotoParameters(bool on);
    // The EXIF reader of the photo.
    const ExifReader& donneesexif() const { return donneesexif_; }
    // The photo as stored (unturned), at most 256 pixels a side.
    const QImage& thumbnail() const { return thumbnail_; }
    // The colour space of the photo's pixels (photosource, photoorig, the
    // crop picture, the thumbnail): the profile its file carries.
    const ColourProfile& photoProfile() const { return profile_; }

    const Bitmap32& photosource() const { return photosource_; } // upright and cropped
    const Bitmap32& photoorig() const { return photoorig_; }     // as opened, to undo crops
    // The photo's own size, upright and cropped: photosource's, unless the
    // photo was shrunk on load; every layout and status text counts with it.
    QSize photoSize() const { return photoSize_; }
    QSize photoorigSize() const { return photoorigSize_; }
    // The photo was decoded smaller than its own size, for framing only.
    bool photoShrunk() const { return photosource_.size() != photoSize_; }
    // A file cut short: the rows it gave before the cut, of those it has (-1: whole).
    int rowsRead() const { return rowsRead_; }
    int rowsStored() const { return rowsStored_; }
    // Replaces the photo to frame (a crop handed back); photoorig stays.
    void setPhotosource(const Bitmap32& photo);
    // A photo shrunk on load decoded again at its own size into photosource,
    // telling nothing yet (the session hands it on as a new photo). False,
    // the photo unchanged, when the file can no longer be read or no longer
    // has that size. Never throws.
    bool decodeFullSize();
    // The photo handed on as a new one: photoorig takes photosource, to undo
    // crops with.
    void keepAsOriginal();
    // The editor's start state: no pictures (the path and EXIF stay).
    void forgetPictures();
    // A command-line name that is no photo: no path either.
    void forgetPath() { path_.clear(); }

    // While set, opening a photo decodes it only as large as framing it with
    // these settings needs (the JPEG and WebP decoders can): the tool's
    // `frame`, `render` and `batch` and the automatic batch run, where the
    // photo is framed once and neither edited nor cropped. Empty (the
    // default): the full size.
    const FramingSettings& shrinkOnLoad() const { return shrink_; }
    void setShrinkOnLoad(FramingSettings framing) { shrink_ = std::move(framing); }

signals:
    void photoOpened();
    void photosourceChanged();
    void autoorientChanged(bool on);
    void usesPhotoParametersChanged(bool on);

private:
    // The session's opening takes a prepared photo over in place, then tells
    // the change in its own order.
    friend class Session;

    QString path_;
    bool autoorient_ = true;
    bool usesPhotoParameters_ = true;
    ExifReader donneesexif_;
    QImage thumbnail_;
    ColourProfile profile_;
    Bitmap32 photosource_;
    Bitmap32 photoorig_;
    QSize photoSize_;
    QSize photoorigSize_;
    FramingSettings shrink_;
    int rowsRead_ = -1, rowsStored_ = 0;
};

} // namespace bordalys
