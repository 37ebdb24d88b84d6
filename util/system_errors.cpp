/*
 * Turns an errno value into a French reason by searching one small table in order, and falls back
 * to the number and the C library's text for a value the table lacks. A Qt file error goes through
 * the same table once its errno has been found again.
 */
#include "util/system_errors.h"

#include <QFileDevice>
#include <cerrno>
#include <cstring>
#include <iterator>

namespace bordalys {

namespace {

struct Reason {
    int errnum;
    const char* text;
};

// The texts are UTF-8 and are decoded as such; they read as the end of a longer message. Two
// values may share a text.
const Reason kReasons[] = {
    {ENOENT, "le fichier ou le dossier n'existe pas"},
    {EACCES, "permission refusée"},
    {EPERM, "opération non permise"},
    {EROFS, "le système de fichiers est en lecture seule"},
    {ENOSPC, "le disque est plein"},
    {EDQUOT, "le quota du disque est atteint"},
    {ENOTDIR, "un élément du chemin n'est pas un dossier"},
    {EISDIR, "c'est un dossier"},
    {ELOOP, "trop de niveaux de liens symboliques"},
    {ENAMETOOLONG, "le nom est trop long"},
    {EMFILE, "trop de fichiers ouverts"},
    {ENFILE, "trop de fichiers ouverts dans le système"},
    {EIO, "erreur d'entrée-sortie"},
    {EFBIG, "le fichier est trop gros"},
    {EBUSY, "le fichier est occupé"},
    {EEXIST, "le fichier existe déjà"},
    {EXDEV, "le fichier est sur un autre système de fichiers"},
    {ENXIO, "le périphérique n'existe pas"},
    {ENODEV, "le périphérique n'existe pas"},
    {ENOMEM, "mémoire insuffisante"},
    {EINVAL, "argument invalide"},
};

} // namespace

QString systemErrorText(int errnum) {
    for (const Reason& r : kReasons)
        if (r.errnum == errnum)
            return QString::fromUtf8(r.text);
    // strerror answers in the locale's encoding, unlike the table, hence the different decoding.
    return QString::fromUtf8("erreur du système n° %1 (%2)")
        .arg(errnum)
        .arg(QString::fromLocal8Bit(std::strerror(errnum)));
}

QString fileErrorText(const QFileDevice& file) {
    // Qt keeps the system's reason as text only: the errno it came from is
    // found again by its text.
    const QString text = file.errorString();
    // Each row's errno is turned into the text Qt would give for it and compared whole, so only an
    // exact match is translated.
    for (const Reason& r : kReasons)
        if (text == qt_error_string(r.errnum))
            return systemErrorText(r.errnum);
    // A failure Qt words itself, or one whose errno has no row, comes out in Qt's words.
    return text;
}

} // namespace bordalys
