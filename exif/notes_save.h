#pragma once
// "Enregistrer Imagette Infos Exifs...": the notes image as a JPEG of its own.

#include "image/bitmap32.h"

#include <QString>

namespace bordalys {

// Proposed beside the photo: IMG_0001.JPG proposes IMG_0001_notes.jpg.
QString proposedNotesName(const QString& photoPath);

// The image as it stands, alpha dropped, as a JPEG of quality 80 without
// metadata, written through a temporary file renamed over the target. Throws
// Error when it cannot be written; the target is then untouched.
void saveNotesImage(const Bitmap32& notes, const QString& path);

} // namespace bordalys
