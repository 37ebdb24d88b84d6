/*
 * Small text helpers: splitting, filtering characters, and finding or replacing a file name's
 * extension. The two extension functions both rely on extensionStart, so they agree on where a
 * name ends.
 */
#include "util/strings.h"

#include <algorithm>

namespace bordalys {

bool CharInList(QChar c, const QString& set) {
    return set.contains(c);
}

QStringList SplitToList(const QString& text, const QString& separator, bool skipEmpty, int limit) {
    QStringList pieces;
    // An empty separator would be found at every position without moving start forward; the text
    // is returned whole instead.
    if (separator.isEmpty()) {
        if (!(skipEmpty && text.isEmpty()))
            pieces << text;
        return pieces;
    }
    qsizetype start = 0;
    int consumed = 0;
    for (;;) {
        // Tested before the search: "a;b;c" with limit 1 gives only "a", and limit 0 gives no
        // piece at all.
        if (limit >= 0 && consumed == limit)
            return pieces; // the rest is dropped
        const qsizetype at = text.indexOf(separator, start);
        if (at < 0)
            break;
        const QString piece = text.mid(start, at - start);
        if (!(skipEmpty && piece.isEmpty()))
            pieces << piece;
        start = at + separator.size();
        ++consumed;
    }
    // What follows the last separator is a piece too: "a;" gives "a" and an empty one, unless
    // skipEmpty is set.
    const QString last = text.mid(start);
    if (!(skipEmpty && last.isEmpty()))
        pieces << last;
    return pieces;
}

QString StripChars(const QString& text, const QString& set) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!set.contains(c))
            out += c;
    return out;
}

qsizetype extensionStart(const QString& path) {
    const qsizetype dot = path.lastIndexOf('.');
    const qsizetype separator = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    // In "dir.d/file" the dot is at 3 and the separator at 5, hence -1. A name such as ".abc" is
    // all extension, starting at 0.
    return dot > separator ? dot : -1;
}

QString extractFileExt(const QString& path) {
    const qsizetype ext = extensionStart(path);
    return ext < 0 ? QString() : path.mid(ext);
}

QString changeFileExt(const QString& path, const QString& replacement) {
    const qsizetype ext = extensionStart(path);
    return (ext < 0 ? path : path.left(ext)) + replacement;
}

} // namespace bordalys
