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
QStringList SplitToList(const QString& text, const QString& separator, bool skipEmpty = false, int limit = -1);

// text without any character of set ("&" to read a menu caption).
QString StripChars(const QString& text, const QString& set);

} // namespace bordalys
