#include "codecs/qt_decoder.h"

#include "util/error.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <climits>

namespace bordalys {

namespace {

QString shownName(QByteArrayView format) {
    if (format == "ppm")
        return "PBM/PGM/PPM";
    if (format == "dib")
        return "BMP";
    return QString::fromLatin1(format).toUpper();
}

// The entry of an icon's directory with the most pixels (then the most bits
// a pixel): the picture a photo frame wants. Entries past the data are
// ignored; 0 in a size byte means 256.
int largestIconEntry(QByteArrayView data) {
    constexpr qsizetype kHeader = 6, kEntry = 16;
    if (data.size() < kHeader)
        return 0;
    const auto* bytes = reinterpret_cast<const uchar*>(data.data());
    const int count = qFromLittleEndian<quint16>(bytes + 4);
    int best = 0;
    int bestArea = -1, bestBits = -1;
    for (int i = 0; i < count && kHeader + (i + 1) * kEntry <= data.size(); ++i) {
        const uchar* e = bytes + kHeader + i * kEntry;
        const int w = e[0] ? e[0] : 256, h = e[1] ? e[1] : 256;
        const int bits = qFromLittleEndian<quint16>(e + 6);
        if (w * h > bestArea || (w * h == bestArea && bits > bestBits)) {
            best = i;
            bestArea = w * h;
            bestBits = bits;
        }
    }
    return best;
}

[[noreturn]] void throwUnreadable(QByteArrayView format, const QImageReader& reader) {
    if (reader.error() == QImageReader::UnknownError)
        throw Error(QString::fromUtf8("Le fichier %1 est illisible ou endommagé.").arg(shownName(format)));
    throw Error(QString::fromUtf8("Le fichier %1 est illisible ou endommagé (Qt : %2).")
                    .arg(shownName(format), reader.errorString()));
}

} // namespace

void raiseQtAllocationLimit(const DecodeLimits& limits) {
    // Readers of 16-bit PNG and TIFF fill an 8-byte-a-pixel image first.
    const int64_t needed = std::min<int64_t>(INT_MAX, limits.maxPixels / (1 << 20) * 8 + 8);
    const int current = QImageReader::allocationLimit();
    if (current != 0 && current < needed)
        QImageReader::setAllocationLimit(int(needed));
}

QImage decodeWithQt(QByteArrayView data, const char* format, const DecodeLimits& limits) {
    QByteArrayView chosen(format);
    // A .dib may be a bare DIB, a bitmap without its 14-byte file header (as
    // the clipboard holds it); Qt reads that under another name.
    if (chosen == "bmp" && !data.startsWith("BM"))
        chosen = "dib";

    raiseQtAllocationLimit(limits);
    QByteArray bytes = QByteArray::fromRawData(data.data(), data.size());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, chosen.toByteArray());
    reader.setAutoDetectImageFormat(false);
    // Turning by orientation tags is done once, from EXIF, by the caller.
    reader.setAutoTransform(false);
    if (chosen == "ico") {
        const int entry = largestIconEntry(data);
        if (entry > 0 && entry < reader.imageCount())
            reader.jumpToImage(entry);
    }

    // Qt's bitmap reader states a top-down bitmap's height as stored: negative.
    const QSize stated = reader.size();
    if (stated == QSize() || stated.width() == 0 || stated.height() == 0)
        throwUnreadable(chosen, reader);
    const QSize declared(qAbs(stated.width()), qAbs(stated.height()));
    checkImageSize(declared.width(), declared.height(), limits);

    QImage image = reader.read();
    if (image.isNull())
        throwUnreadable(chosen, reader);
    checkImageSize(image.width(), image.height(), limits);
    if (image.format() != QImage::Format_ARGB32) {
        image = image.convertToFormat(QImage::Format_ARGB32);
        if (image.isNull())
            throw Error(QString::fromUtf8("Mémoire insuffisante pour une image de %1 × %2.")
                            .arg(declared.width())
                            .arg(declared.height()));
    }
    return image;
}

} // namespace bordalys
