#include "output/jpeg_encoder.h"

#include "util/error.h"

#include <QtEndian>
#include <memory>
#include <turbojpeg.h>

namespace bordalys {
namespace {

struct HandleCloser {
    void operator()(void* h) const { tjDestroy(h); }
};
struct BufferFree {
    void operator()(unsigned char* b) const { tjFree(b); }
};

[[noreturn]] void fail(const QString& why) {
    throw Error(QString::fromUtf8("Impossible d'encoder la photo en JPEG : %1").arg(why));
}

// An ARGB32 pixel is the 32-bit word 0xAARRGGBB, so its bytes in memory
// depend on the machine's byte order.
constexpr int kPixelFormat = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? TJPF_BGRX : TJPF_XRGB;

} // namespace

QByteArray encodeJpeg(const Bitmap32& image, int quality, int rows) {
    if (rows < 0)
        rows = image.height();
    if (image.empty() || rows < 1 || rows > image.height())
        fail(QString::fromUtf8("image vide"));
    if (quality < 1 || quality > 100)
        fail(QString::fromUtf8("qualité %1 hors de 1..100").arg(quality));

    const std::unique_ptr<void, HandleCloser> handle(tjInitCompress());
    if (!handle)
        fail(QString::fromUtf8(tjGetErrorStr2(nullptr)));
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const QImage& pixels = image.image();
    const int rc = tjCompress2(handle.get(), pixels.constBits(), image.width(), int(pixels.bytesPerLine()),
                               rows, kPixelFormat, &out, &size, TJSAMP_420, quality, TJFLAG_ACCURATEDCT);
    const std::unique_ptr<unsigned char, BufferFree> owned(out);
    if (rc != 0)
        fail(QString::fromUtf8(tjGetErrorStr2(handle.get())));
    return QByteArray(reinterpret_cast<const char*>(out), qsizetype(size));
}

} // namespace bordalys
