// The one place that speaks to libtiff directly.
#include "codecs/tiff_decoder.h"

#include "util/error.h"

#include <QString>
#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace bordalys {
namespace {

struct Memory {
    const char* data;
    toff_t size;
    toff_t pos = 0;
    QString firstError;
};

tmsize_t readProc(thandle_t h, void* buf, tmsize_t n) {
    auto* m = static_cast<Memory*>(h);
    if (n <= 0 || m->pos >= m->size)
        return 0;
    const toff_t count = std::min<toff_t>(toff_t(n), m->size - m->pos);
    std::memcpy(buf, m->data + m->pos, size_t(count));
    m->pos += count;
    return tmsize_t(count);
}
tmsize_t writeProc(thandle_t, void*, tmsize_t) {
    return -1;
}
toff_t seekProc(thandle_t h, toff_t offset, int whence) {
    auto* m = static_cast<Memory*>(h);
    const toff_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->pos : m->size;
    if (offset > UINT64_MAX - base)
        return toff_t(-1);
    m->pos = base + offset; // past the end reads nothing
    return m->pos;
}
int closeProc(thandle_t) {
    return 0;
}
toff_t sizeProc(thandle_t h) {
    return static_cast<Memory*>(h)->size;
}
// The bytes are in memory already: libtiff reads them in place, which also
// takes it past its check that an uncompressed tile's stored byte count is
// exactly its size (writers pad tiles; libtiff's own tiffcp does).
int mapProc(thandle_t h, void** base, toff_t* size) {
    auto* m = static_cast<Memory*>(h);
    *base = const_cast<char*>(m->data);
    *size = m->size;
    return 1;
}
void unmapProc(thandle_t, void*, toff_t) {}

int onError(TIFF*, void* user, const char* module, const char* fmt, va_list ap) {
    auto* m = static_cast<Memory*>(user);
    if (m->firstError.isEmpty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, fmt, ap);
        m->firstError = QString::fromLocal8Bit(text);
        if (module && *module)
            m->firstError += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(module));
    }
    return 1; // handled here: libtiff's own handlers are not called
}
int onWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

[[noreturn]] void fail(const Memory& m) {
    if (m.firstError.isEmpty())
        throw Error(QString::fromUtf8("Le fichier TIFF est illisible ou endommagé."));
    throw Error(
        QString::fromUtf8("Le fichier TIFF est illisible ou endommagé (libtiff : %1).").arg(m.firstError));
}

} // namespace

QImage decodeTiffWithLibtiff(QByteArrayView data, const DecodeLimits& limits) {
    Memory m{data.data(), toff_t(data.size()), 0, {}};
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        throw Error(QString::fromUtf8("Mémoire insuffisante pour lire ce fichier TIFF."));
    TIFFOpenOptionsSetErrorHandlerExtR(options, onError, &m);
    TIFFOpenOptionsSetWarningHandlerExtR(options, onWarning, &m);
    // A strip or tile buffer is never larger than the picture the budget allows.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options,
                                        tmsize_t(std::min<int64_t>(limits.maxPixels, INT64_MAX / 16) * 16));
    TIFF* tif = TIFFClientOpenExt("TIFF", "r", &m, readProc, writeProc, seekProc, closeProc, sizeProc,
                                  mapProc, unmapProc, options);
    TIFFOpenOptionsFree(options);
    if (!tif)
        fail(m);
    struct Closer {
        TIFF* t;
        ~Closer() { TIFFClose(t); }
    } closer{tif};

    uint32_t width = 0, height = 0;
    uint16_t orientation = ORIENTATION_TOPLEFT;
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height))
        fail(m);
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
    checkImageSize(width, height, limits);
    char reason[1024] = {};
    if (!TIFFRGBAImageOK(tif, reason)) {
        m.firstError = QString::fromLocal8Bit(reason);
        fail(m);
    }
    // libtiff's raster holds R, G, B, A bytes in that order, alpha associated.
    QImage raster = allocateImage(width, height, QImage::Format_RGBA8888_Premultiplied, limits);
    // Asking for the file's own orientation leaves the rows as stored.
    if (orientation < ORIENTATION_TOPLEFT || orientation > ORIENTATION_LEFTBOT)
        orientation = ORIENTATION_TOPLEFT;
    if (!TIFFReadRGBAImageOriented(tif, width, height, reinterpret_cast<uint32_t*>(raster.bits()),
                                   orientation, 0))
        fail(m);
    QImage out = raster.convertToFormat(QImage::Format_ARGB32);
    if (out.isNull())
        throw Error(
            QString::fromUtf8("Mémoire insuffisante pour une image de %1 × %2.").arg(width).arg(height));
    return out;
}

} // namespace bordalys
