// Autodesk Animator CEL and PIC: a 32-byte header (0x9119), a palette of 256
// VGA entries whose components run 0..63, then one byte per pixel, top row
// first. The original Animator wrote nothing else: no compression, 8 bits.

#include "readers/own_readers.h"
#include "util/byte_cursor.h"

namespace bordalys {
namespace {

const QString kTruncated = QString::fromUtf8("Fichier Autodesk Animator tronqué.");

[[noreturn]] void fail(const char* text) {
    throw Error(QString::fromUtf8(text));
}

} // namespace

QImage decodeAutodesk(QByteArrayView data, const DecodeLimits& limits) {
    ByteCursor c(data, kTruncated);
    if (data.size() < 2 || c.u16le() != 0x9119)
        fail("Ce fichier n'est pas une image Autodesk Animator.");
    const int64_t width = c.u16le(), height = c.u16le();
    c.skip(4); // where the cel lies on the screen
    const int depth = c.u8(), compression = c.u8();
    const int64_t declaredSize = c.u32le();
    c.skip(16);
    if (depth != 8)
        fail("Image Autodesk Animator : seule la profondeur de 8 bits est prise en charge.");
    if (compression != 0)
        fail("Image Autodesk Animator : compression non prise en charge.");
    checkImageSize(width, height, limits);
    if (declaredSize < width * height)
        fail("Image Autodesk Animator : taille d'image incohérente.");

    QRgb palette[256];
    for (QRgb& entry : palette) {
        int rgb[3];
        for (int& v : rgb) {
            v = c.u8();
            if (v > 63)
                fail("Image Autodesk Animator : valeur de palette hors de la plage 0 à 63.");
            v = v * 255 / 63;
        }
        entry = qRgb(rgb[0], rgb[1], rgb[2]);
    }
    c.require(width * height);

    QImage out = allocateImage(width, height, QImage::Format_ARGB32, limits);
    for (int64_t y = 0; y < height; ++y) {
        const QByteArrayView row = c.bytes(width);
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(int(y)));
        for (int64_t x = 0; x < width; ++x)
            line[x] = palette[uint8_t(row[x])];
    }
    return out;
}

} // namespace bordalys
