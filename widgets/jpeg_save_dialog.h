#pragma once
// The save-picture dialog `spd1` of every window that writes a JPEG: the
// framed photo, the cropped photo, a batch output that exists already.

#include <QString>

class QWidget;

namespace bordalys {

// The chosen file name, or empty when the user cancelled. The proposal names
// the folder shown and the file selected; Qt's dialog asks before an
// existing file is overwritten.
QString askJpegSaveName(QWidget* parent, const QString& proposed);

} // namespace bordalys
