#pragma once

#include <QString>
#include <QStringList>

namespace bordalys {

// True when c occurs in set.
bool CharInList(QChar c, const QString& set);

// The pieces of text between separators, in order. Empty pieces are kept
// unless skipEmpty; limit -1 consumes every separator, otherwise at most
// `limit` separators are consumed and the text after the last one consumed is
// dropped.
QStringList SplitToList(const QString& text, const QString& separator, bool skipEmpty = false,
                        int limit = -1);

// text without any character of set ("&" to read a menu caption).
QString StripChars(const QString& text, const QString& set);

// Where the file name's extension starts: its last ".", or -1 when it has
// none (a "." in a folder name is not one; both separators count).
qsizetype extensionStart(const QString& path);
// The extension from that "." on ("" when none): ".JPG" stays ".JPG".
QString extractFileExt(const QString& path);
// path with its extension replaced by `replacement` (appended when it has
// none): img_0042.jpg with ".bdc" gives img_0042.bdc, with "_cadre.jpg"
// gives img_0042_cadre.jpg.
QString changeFileExt(const QString& path, const QString& replacement);

} // namespace bordalys
