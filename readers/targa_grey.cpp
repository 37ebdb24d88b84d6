// Grey Targa files with an alpha channel (image types 3 and 11, 16 bits a
// pixel: grey then alpha), which GraphicsMagick refuses. The 18-byte header,
// the image ID and an unused colour map are skipped; RLE packets may run
// across rows, as the format allows.

#include "readers/own_readers.h"

#include "util/byte_cursor.h"

namespace bordalys {
namespace {

const QString kTruncated = QString::fromUtf8("Fichier Targa tronqué.");

struct Header {
    int type = 0, depth = 0, descriptor = 0;
    int64_t width = 0, height = 0;
    int64_t dataStart = 0;
};

std::optional<Header> greyAlphaHeader(QByteArrayView data) {
    ByteCursor c(data, kTruncated);
    if (!c.fits(0, 18))
        return std::nullopt;
    Header h;
    const int idLength = c.u8(), colorMapType = c.u8();
    h.type = c.u8();
    c.skip(2); // first colour map entry
    const int64_t mapLength = c.u16le();
    const int mapEntryBits = c.u8();
    c.skip(4); // origin
    h.width = c.u16le();
    h.height = c.u16le();
    h.depth = c.u8();
    h.descriptor = c.u8();
    if ((h.type != 3 && h.type != 11) || h.depth != 16 || colorMapType > 1)
        return std::nullopt;
    h.dataStart = 18 + idLength + (colorMapType ? mapLength * ((mapEntryBits + 7) / 8) : 0);
    return h;
}

} // namespace

bool isGreyAlphaTarga(QByteArrayView data) {
    return greyAlphaHeader(data).has_value();
}

QImage decodeGreyAlphaTarga(QByteArrayView data, const DecodeLimits& limits) {
    const std::optional<Header> h = greyAlphaHeader(data);
    if (!h)
        throw Error(QString::fromUtf8("Ce fichier n'est pas une image Targa en gris avec transparence."));
    checkImageSize(h->width, h->height, limits);
    ByteCursor c(data, kTruncated);
    c.seek(h->dataStart);
    // The pixels must be there before they are allocated: two bytes each, or
    // at best three bytes for a run of 128.
    const int64_t total = h->width * h->height;
    c.require(h->type == 3 ? total * 2 : (total + 127) / 128 * 3);
    // Only alpha bits declared as such are transparency.
    const bool alpha = (h->descriptor & 0x0F) != 0;
    const bool rightToLeft = h->descriptor & 0x10, topDown = h->descriptor & 0x20;
    QImage out = allocateImage(h->width, h->height, QImage::Format_ARGB32, limits);
    int64_t done = 0;
    const auto put = [&](uint8_t grey, uint8_t a) {
        const int64_t row = done / h->width, column = done % h->width;
        const int y = int(topDown ? row : h->height - 1 - row);
        const int x = int(rightToLeft ? h->width - 1 - column : column);
        reinterpret_cast<QRgb*>(out.scanLine(y))[x] = qRgba(grey, grey, grey, alpha ? a : 255);
        ++done;
    };
    while (done < total) {
        if (h->type == 3) {
            const uint8_t grey = c.u8();
            put(grey, c.u8());
            continue;
        }
        const int packet = c.u8();
        const int64_t count = std::min<int64_t>((packet & 0x7F) + 1, total - done);
        if (packet & 0x80) {
            const uint8_t grey = c.u8(), a = c.u8();
            for (int64_t i = 0; i < count; ++i)
                put(grey, a);
        } else {
            for (int64_t i = 0; i < count; ++i) {
                const uint8_t grey = c.u8();
                put(grey, c.u8());
            }
        }
    }
    return out;
}

} // namespace bordalys
