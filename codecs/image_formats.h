#pragma once
// The image-format registry: the kinds of picture the program reads, in the
// order of the open dialog, each with its extensions and its decoder.

#include "util/strings.h" // extractFileExt

#include <QString>
#include <QStringList>
#include <vector>

namespace bordalys {

enum class Decoder { LibJpeg, Qt, GraphicsMagick, OwnReader, LibHeif, LibWebp, LibJxl, LibRaw, None };

struct ImageKind {
    QString description;
    QStringList extensions; // sorted, without dot
    // The decoder of the kind's extensions and what it is told: the Qt format
    // or GraphicsMagick coder, always named (never guessed from the content),
    // or which of our own readers. One extension may differ (decoderFor).
    Decoder decoder;
    QString codec;
    // Read by the extra-format readers (not JPEG, bitmap, icon, metafile):
    // a source of this kind is saved without copying metadata.
    bool extraFormat;
    // The desktop's names for these files (shared-mime-info), so that a file
    // manager offers the program for them; empty where the desktop has none.
    QStringList mimeTypes;
};

struct DecoderChoice {
    Decoder decoder = Decoder::None;
    QString codec;
};

// The 17 kinds of old, in the open dialog's order, then the kinds of today's
// photos (HEIF, AVIF, WebP, JPEG XL, camera raw files) after them, so that
// everything the 17 gave stays as it was.
const std::vector<ImageKind>& imageKinds();
constexpr size_t kOriginalKindCount = 17;

// The 39 extensions of the 17 kinds, sorted together, then those of the later
// kinds, sorted together.
QStringList allImageExtensions();

// The MIME types of every kind, sorted, each once: what the desktop entry
// declares.
QStringList imageMimeTypes();

// The open dialog's filter: "Toutes les images|*.bmp; ...|Bitmaps Windows (*.bmp; ...)|*.bmp; ..."
QString imageDialogFilter();

// A filter in that "text|patterns|text|patterns" form as Qt's file dialogs
// take it: one "text (pattern pattern)" per entry, the patterns no longer
// repeated in the text.
QStringList qtNameFilters(const QString& filter);

// ext is the text of a file name from its last "." on, dot included.
bool estvalideext(const QString& ext);

// The file name's extension is one of a camera raw kind's (LibRaw's).
bool isRawFileName(const QString& path);

// The kind of a file name by its extension, or nullptr.
const ImageKind* kindForPath(const QString& path);

// How a file with that bare extension (no dot, any case) is decoded; None
// with an empty codec for an unregistered extension.
DecoderChoice decoderFor(const QString& extension);

// "libjpeg", "Qt", "GraphicsMagick", "lecteur interne", "libheif", "libwebp",
// "libjxl", "LibRaw", "aucun".
QString decoderName(Decoder decoder);

} // namespace bordalys
