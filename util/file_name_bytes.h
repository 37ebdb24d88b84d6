#pragma once
// File names as the bytes the system gave. A name that is not valid UTF-8
// (an old memory card's, a copy made with the wrong character set) cannot
// round-trip through Qt, which reads every file name as UTF-8 and replaces
// what is not. Here each byte that is not part of valid UTF-8 is kept in the
// QString as the lone surrogate U+DC00 + byte, and every Qt file operation on
// such a name (QFile, QFileInfo, QDir, the decoders that read through them)
// reaches the file under its own bytes. Names that are valid UTF-8 are left
// exactly as Qt reads them.

#include <QByteArray>
#include <QString>
#include <QStringList>

class QUrl;

namespace bordalys {

// The bytes as a name; valid UTF-8 reads as QString::fromUtf8.
QString decodeFileName(const QByteArray& bytes);
// The bytes a name stands for: the inverse of decodeFileName.
QByteArray encodeFileName(const QString& name);
// Whether the name carries bytes that are not UTF-8.
bool holdsRawBytes(const QString& name);

// The program's arguments after the first, as decodeFileName reads them.
QStringList decodeArguments(int argc, char** argv);

// A name that Qt decoded itself (a file dialog's) and lost bytes in: when no
// file has that name, each folder or file of it that lost bytes is taken
// back from the entry of the folder above that reads as it once decoded,
// where exactly one does; otherwise the name stays as it is.
QString recoverFileName(const QString& name);

// The local file a file URL (a dropped file's) names, with its own bytes.
QString localFileName(const QUrl& url);

} // namespace bordalys
