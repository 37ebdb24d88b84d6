#include "output/jpeg_encoder.h"

#include "codecs/jpeg_errors.h"
#include "util/error.h"

#include <QtEndian>
#include <algorithm>

namespace bordalys {
namespace {

// An ARGB32 pixel is the 32-bit word 0xAARRGGBB, so its bytes in memory
// depend on the machine's byte order.
constexpr J_COLOR_SPACE kPixelLayout = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;
// How often the watcher sees the stream.
constexpr qsizetype kWatchStep = 8 * 1024;
constexpr int kRowsPerCall = 16;

// Why a callback of ours stopped the encoder (0 is a library error).
enum Stop : int { WatcherGaveUp = 1, OutOfMemory };

struct Destination {
    jpeg_destination_mgr pub;
    QByteArray bytes;
    qsizetype nextWatch = kWatchStep;
    const StreamWatcher* watcher = nullptr;
    JpegErrors* errors = nullptr;
};

// The buffer is exposed to libjpeg up to the next watch point, so the watcher
// runs every kWatchStep bytes while the allocation itself grows geometrically.
void exposeUpTo(Destination* d, qsizetype written) {
    if (d->nextWatch <= written)
        d->nextWatch = written + kWatchStep;
    if (d->bytes.size() < d->nextWatch)
        d->bytes.resize(std::max(d->nextWatch, d->bytes.size() * 2));
    d->pub.next_output_byte = reinterpret_cast<JOCTET*>(d->bytes.data()) + written;
    d->pub.free_in_buffer = size_t(d->nextWatch - written);
}
// Our callbacks run inside libjpeg's C frames, where no C++ exception may
// pass: a failure is turned into the same jump as a library error.
[[noreturn]] void jumpOut(Destination* d, bool gaveUp) {
    if (gaveUp)
        jpegStop(*d->errors, WatcherGaveUp);
    jpegStop(*d->errors, OutOfMemory, "mémoire insuffisante");
}
void initDestination(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<Destination*>(cinfo->dest);
    bool ok = true;
    try {
        exposeUpTo(d, 0);
    } catch (...) {
        ok = false;
    }
    if (!ok)
        jumpOut(d, false);
}
boolean emptyBuffer(j_compress_ptr cinfo) {
    // Called with the exposed part full: the stream is exactly nextWatch bytes.
    auto* d = reinterpret_cast<Destination*>(cinfo->dest);
    const qsizetype written = d->nextWatch;
    bool keepGoing = true, ok = true;
    try {
        if (d->watcher)
            keepGoing = (*d->watcher)(QByteArrayView(d->bytes.constData(), written));
        if (keepGoing)
            exposeUpTo(d, written);
    } catch (...) {
        ok = false;
    }
    if (!ok || !keepGoing)
        jumpOut(d, ok);
    return TRUE;
}
void termDestination(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<Destination*>(cinfo->dest);
    d->bytes.resize(d->nextWatch - qsizetype(d->pub.free_in_buffer));
}

[[noreturn]] void fail(const QString& why) {
    throw Error(QString::fromUtf8("Impossible d'encoder la photo en JPEG : %1").arg(why));
}

struct Job {
    const uchar* bits;
    qsizetype stride;
    int width, rows, quality;
};

// The only frame that calls into libjpeg; the jump comes back here. Its state
// lives in the caller's structs, which the jump does not unwind.
bool compress(const Job& job, jpeg_compress_struct& cinfo, JpegErrors& errors, Destination& dest) {
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    dest.pub.init_destination = initDestination;
    dest.pub.empty_output_buffer = emptyBuffer;
    dest.pub.term_destination = termDestination;
    cinfo.dest = &dest.pub;
    cinfo.image_width = JDIMENSION(job.width);
    cinfo.image_height = JDIMENSION(job.rows);
    cinfo.input_components = 4;
    cinfo.in_color_space = kPixelLayout;
    jpeg_set_defaults(&cinfo);                   // YCbCr, 2x2 luma sampling (4:2:0), JFIF header
    jpeg_set_quality(&cinfo, job.quality, TRUE); // tables clamped to 8 bits: baseline at any quality
    cinfo.dct_method = JDCT_ISLOW;
    cinfo.optimize_coding = FALSE;
    jpeg_start_compress(&cinfo, TRUE);
    JSAMPROW lines[kRowsPerCall];
    while (cinfo.next_scanline < cinfo.image_height) {
        const JDIMENSION first = cinfo.next_scanline;
        const JDIMENSION count = std::min<JDIMENSION>(kRowsPerCall, cinfo.image_height - first);
        for (JDIMENSION i = 0; i < count; ++i)
            lines[i] = const_cast<JSAMPROW>(job.bits + qsizetype(first + i) * job.stride);
        jpeg_write_scanlines(&cinfo, lines, count);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

std::optional<QByteArray> encode(const Bitmap32& image, int quality, int rows, const StreamWatcher* watcher) {
    if (rows < 0)
        rows = image.height();
    if (image.empty() || rows < 1 || rows > image.height())
        fail(QString::fromUtf8("image vide"));
    if (quality < 1 || quality > 100)
        fail(QString::fromUtf8("qualité %1 hors de 1..100").arg(quality));

    jpeg_compress_struct cinfo{};
    JpegErrors errors;
    Destination dest;
    dest.watcher = watcher;
    dest.errors = &errors;
    cinfo.err = errors.install(); // warnings: a baseline encode has none worth showing
    const Job job{image.image().constBits(), image.image().bytesPerLine(), image.width(), rows, quality};
    if (compress(job, cinfo, errors, dest))
        return std::move(dest.bytes);
    if (errors.reason == WatcherGaveUp)
        return std::nullopt;
    fail(errors.text());
}

} // namespace

QByteArray encodeJpeg(const Bitmap32& image, int quality, int rows) {
    return *encode(image, quality, rows, nullptr);
}

std::optional<QByteArray> encodeJpegWatched(const Bitmap32& image, int quality, int rows,
                                            const StreamWatcher& keepGoing) {
    return encode(image, quality, rows, &keepGoing);
}

} // namespace bordalys
