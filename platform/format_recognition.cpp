/*
 * Reads at most kRecognitionBytes from the start of a file and passes them to
 * recognizeExtraFormat, which answers None whatever the bytes; a failed open throws Error.
 */
#include "platform/format_recognition.h"

#include "util/error.h"

#include <QFile>

namespace bordalys {

ExtraFormat recognizeExtraFormat(QByteArrayView) { return ExtraFormat::None; }

ExtraFormat recognizeFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QString::fromUtf8("Impossible d'ouvrir « %1 » : %2").arg(path, f.errorString()));
    return recognizeExtraFormat(f.read(kRecognitionBytes));
}

} // namespace bordalys
