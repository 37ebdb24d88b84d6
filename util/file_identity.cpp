/*
 * Compares the files two names lead to rather than their spelling, and turns a match between
 * source and output into an Error.
 */
#include "util/file_identity.h"

#include "util/error.h"
#include "util/file_name_bytes.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

namespace bordalys {

bool sameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty())
        return false;
    struct stat first {
    }, second{};
    // An output that does not exist yet fails here and so counts as different; encodeFileName lets
    // names holding raw bytes be compared too.
    if (::stat(encodeFileName(a).constData(), &first) != 0 ||
        ::stat(encodeFileName(b).constData(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

void refuseOverwritingSource(const QString& source, const QString& output) {
    enforce(
        !sameFile(source, output),
        QString::fromUtf8("« %1 » est la photo d'origine : elle ne sera pas remplacée. Choisissez un autre "
                          "nom de fichier.")
            .arg(QDir::toNativeSeparators(output)));
}

} // namespace bordalys
