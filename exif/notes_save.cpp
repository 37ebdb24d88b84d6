/*
 * Derives the notes image's file name from the photo's path and writes the image there as a JPEG.
 */
#include "exif/notes_save.h"

#include "output/jpeg_encoder.h"
#include "output/save_framed.h"
#include "util/error.h"
#include "util/strings.h"

namespace bordalys {

namespace {
constexpr int kNotesQuality = 80;
}

QString proposedNotesName(const QString& photoPath) {
    return changeFileExt(photoPath, "_notes.jpg");
}

void saveNotesImage(const Bitmap32& notes, const QString& path) {
    // Checked before encoding, so an empty image never reaches the target file.
    enforce(!notes.empty(), "Il n'y a pas d'imagette à enregistrer.");
    writeWholeFile(path, encodeJpeg(notes, kNotesQuality));
}

} // namespace bordalys
