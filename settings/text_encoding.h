#pragma once
// Settings files are written as UTF-8. Models made on Windows are in its 8-bit
// code page, Windows-1252 for a French system; a file that is not valid UTF-8
// is taken to be one of those, so its accents survive.

#include <QByteArray>
#include <QString>

namespace bordalys {

QString decodeWindows1252(const QByteArray& bytes);

// UTF-8 when the bytes are valid UTF-8 (a leading byte-order mark is dropped),
// otherwise Windows-1252.
QString decodeSettingsText(const QByteArray& bytes);

} // namespace bordalys
