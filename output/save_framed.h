#pragma once
// Saving the framed photo: the result image less its spare last row, as a
// JPEG at the first quality of 95, 90, ..., 15 whose file fits the weight
// limit, carrying the source's metadata unless the source is one of the extra
// formats (TIFF, PNG, Photoshop, ...), whose metadata a JPEG cannot take.
//
// The search runs in memory and the chosen bytes are written once, to a
// temporary file beside the target renamed over it: on any error the target
// is untouched and Error is thrown. Only an existing, writable target in a
// folder that refuses the temporary file is written in place. Callers set `photoenregistree` only when
// the save returned, and show no result dialog when it threw.

#include "image/bitmap32.h"

#include <QColor>
#include <QSize>
#include <QString>
#include <optional>

namespace bordalys {

enum class SaveMode { Plain, WithMetadata };

// What the saved file says of its colours. By default the source's profile
// goes with the rest of its metadata; a photo converted into sRGB carries
// `icc` in its place instead (none when empty), whatever the save mode, and
// the weight limit counts it.
struct SavedColour {
    bool replaceProfile = false;
    QByteArray icc;
};

// Plain when the extra-format readers recognise the source's content and it
// is no camera raw file; through the metadata writer otherwise, or when the
// check itself fails.
SaveMode saveModeFor(const QString& sourcePath);

struct SaveOutcome {
    int quality = 0;  // of the bytes written
    qint64 bytes = 0; // size of the file written
    QSize size;       // saved picture size: the result less its last row
};

// tailleko is the limit in kilobytes (x 1024 bytes); 0 (or less) means no limit.
SaveOutcome enregistrerfichier(const Bitmap32& result, int tailleko, const QString& sourcePath,
                               const QString& outputPath, const SavedColour& colour = {});
// The same with the plain-or-metadata decision given.
SaveOutcome saveFramed(const Bitmap32& result, int tailleko, const QString& sourcePath,
                       const QString& outputPath, SaveMode mode, const SavedColour& colour = {});

// enregistrerfichier for a name that must not replace a file: nullopt, and
// nothing written, when a file already stands at outputPath, even one that
// appeared while the photo was being encoded.
std::optional<SaveOutcome> saveFramedAsNewFile(const Bitmap32& result, int tailleko,
                                               const QString& sourcePath, const QString& outputPath,
                                               const SavedColour& colour = {});

// Size in bytes of the file, or -1 when it cannot be opened.
qint64 taillefichier(const QString& path);

// Writes the whole file through a temporary file beside it renamed over it:
// on any error the target is untouched and Error is thrown.
void writeWholeFile(const QString& path, const QByteArray& bytes);

// The photo path with its extension replaced by "_cadre.jpg" (appended when
// the file name has none): IMG_0001.JPG proposes IMG_0001_cadre.jpg.
QString proposedOutputName(const QString& photoPath);
// A chosen name whose extension, in lower case, is not ".jpg" gets ".jpg"
// appended: "a.jpeg" becomes "a.jpeg.jpg".
QString withJpgExtension(const QString& name);

// What the result dialog shows for the quality used and the file measured
// again after the save.
struct ResultAdvice {
    QColor barColorFrom;
    QColor barColorTo;
    QString infos; // empty when the quality is 60 or more
};
ResultAdvice resultAdvice(int quality, qint64 measuredSize, int tailleko);

} // namespace bordalys
