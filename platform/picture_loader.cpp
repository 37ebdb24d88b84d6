/*
 * Decodes through QImageReader and lets Bitmap32 convert to ARGB32; a null result becomes an Error
 * with the path and reader's message.
 */
#include "platform/picture_loader.h"

#include "util/error.h"

#include <QImageReader>

namespace bordalys {

Bitmap32 loadPicture(const QString& path) {
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull())
        throw Error(QString::fromUtf8("Impossible de lire l'image « %1 » : %2").arg(path, reader.errorString()));
    return Bitmap32(image);
}

} // namespace bordalys
