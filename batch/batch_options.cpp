/*
 * Turns the batch options into error texts, output paths and a list order, with no state kept but
 * one collator per thread. The two checks complement each other: one reads the option texts alone,
 * the other looks at the disk. An empty string from either means no objection.
 */
#include "batch/batch_options.h"

#include "codecs/image_formats.h"
#include "util/strings.h"

#include <QCollator>
#include <QFileInfo>
#include <algorithm>

namespace bordalys {

QString batchOptionsError(const BatchOptions& options) {
    if (!options.autoenreg)
        return {};
    if (options.nom.isEmpty())
        return QString::fromUtf8(
            "Texte à ajouter au nom de fichier obligatoire si enregistrement automatique");
    if (options.dest.isEmpty())
        return QString::fromUtf8("Dossier de destination obligatoire si enregistrement automatique");
    return {};
}

QString batchOutputPath(const QString& dest, const QString& photo, const QString& nom) {
    // A folder typed or chosen with its trailing separator does not get a second one.
    const QString folder = dest.endsWith('/') ? dest : dest + '/';
    return folder + changeFileExt(QFileInfo(photo).fileName(), nom + ".jpg");
}

QString batchDestinationError(const BatchOptions& options) {
    // An empty folder passes here because batchOptionsError already reports it.
    if (!options.autoenreg || options.dest.isEmpty() || QFileInfo(options.dest).isDir())
        return {};
    return QString::fromUtf8("Dossier de destination introuvable : « %1 »").arg(options.dest);
}

bool batchListLess(const QString& a, const QString& b) {
    // One collator per thread: a collator is not shared between threads.
    thread_local const QCollator french = [] {
        QCollator c(QLocale(QLocale::French, QLocale::France));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    const int folded = french.compare(a, b);
    // "IMG_1.jpg" and "img_1.jpg" collate as equal, so the character codes decide: "I" (73) goes
    // before "i" (105). Only identical paths compare equal.
    return folded != 0 ? folded < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
}

QStringList sortedBatchList(QStringList photos) {
    std::stable_sort(photos.begin(), photos.end(), batchListLess);
    return photos;
}

QStringList acceptedDrops(const QStringList& files) {
    QStringList accepted;
    // Only the extension counts: no file is opened, and order and duplicates are kept.
    for (const QString& file : files)
        if (estvalideext(extractFileExt(file)))
            accepted << file;
    return accepted;
}

} // namespace bordalys
