#pragma once
// The notes image ("imagette"): the selected EXIF lines and the user's
// comments drawn on a plain card or on a pinned sticky note, sized to its text.
// The frame editor places this very image into the framed photo as its EXIF
// caption, and the user can save it on its own.

#include "exif/notes_settings.h"
#include "image/bitmap32.h"

#include <QSize>
#include <QStringList>

namespace bordalys {

// The pin of the sticky note: 31 x 38 on black, which is left out.
const QImage& pinPicture();

// The comments' lines as a memo counts them: a final line break opens no new
// line, and an empty memo has none.
QStringList memoLines(const QString& memo);

// What is drawn: each selected line followed by CR LF, then the comments as typed.
QString notesText(const QStringList& nam, const QString& memo);

// W x H: the widest line followed by a blank, plus 30; the lines' heights,
// one pixel more each, above the height of one blank, plus 30.
QSize notesSize(const QStringList& nam, const QString& memo, const FontSettings& font);

// The whole image for these lines (`nam`, in list order) and comments.
Bitmap32 creenote(const QStringList& nam, const QString& memo, const NotesSettings& settings);

} // namespace bordalys
