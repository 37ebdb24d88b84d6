// Optimised coding is two encodes: the first with libjpeg's standard tables,
// whose symbols are counted while it streams (scan_statistics), the second
// with the tables fitted to those counts. libjpeg's own optimisation instead
// keeps every coefficient of the picture (3 bytes a pixel) and counts them in
// a pass of its own that costs twice a whole encode here; and it writes
// nothing before the end, where a weight search wants to drop a quality as
// early as it can.

#include "output/jpeg_encoder.h"

#include "codecs/jpeg_errors.h"
#include "output/scan_statistics.h"
#include "util/error.h"

#include <QtEndian>
#include <algorithm>
#include <exception>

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

// Shown the stream written so far every kWatchStep bytes; false stops the encode.
using StreamWatcher = std::function<bool(QByteArrayView written)>;

struct Destination {
    jpeg_destination_mgr pub;
    QByteArray bytes;
    qsizetype nextWatch = kWatchStep;
    const StreamWatcher* watcher = nullptr;
    JpegErrors* errors = nullptr;
    std::exception_ptr watcherError; // an Error of the watcher's, given back once out of libjpeg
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
    } catch (const Error&) {
        d->watcherError = std::current_exception();
        ok = false;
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
    const StreamTables* tables; // the standard ones when null
};

void useTable(j_compress_ptr cinfo, JHUFF_TBL*& slot, const std::optional<HuffmanSpec>& spec) {
    if (!spec)
        return;
    if (!slot)
        slot = jpeg_alloc_huff_table(reinterpret_cast<j_common_ptr>(cinfo));
    std::copy(spec->bits.begin(), spec->bits.end(), slot->bits);
    std::copy(spec->values.begin(), spec->values.end(), slot->huffval);
    slot->sent_table = FALSE;
}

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
    if (job.tables)
        for (int i = 0; i < 4; ++i) {
            useTable(&cinfo, cinfo.dc_huff_tbl_ptrs[i], job.tables->dc[size_t(i)]);
            useTable(&cinfo, cinfo.ac_huff_tbl_ptrs[i], job.tables->ac[size_t(i)]);
        }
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

void check(const Bitmap32& image, int quality, int rows) {
    if (image.empty() || rows < 1 || rows > image.height())
        fail(QString::fromUtf8("image vide"));
    if (quality < 1 || quality > 100)
        fail(QString::fromUtf8("qualité %1 hors de 1..100").arg(quality));
}

// One libjpeg encode with the given tables (standard ones for null).
std::optional<QByteArray> encodeOnce(const Bitmap32& image, int quality, int rows, const StreamTables* tables,
                                     const StreamWatcher* watcher) {
    jpeg_compress_struct cinfo{};
    JpegErrors errors;
    Destination dest;
    dest.watcher = watcher;
    dest.errors = &errors;
    cinfo.err = errors.install(); // warnings: a baseline encode has none worth showing
    const Job job{
        image.image().constBits(), image.image().bytesPerLine(), image.width(), rows, quality, tables};
    if (compress(job, cinfo, errors, dest))
        return std::move(dest.bytes);
    if (dest.watcherError)
        std::rethrow_exception(dest.watcherError);
    if (errors.reason == WatcherGaveUp)
        return std::nullopt;
    fail(errors.text());
}

std::optional<QByteArray> encodeOptimized(const Bitmap32& image, int quality, int rows,
                                          const SizeWatcher* keepGoing) {
    ScanStatistics statistics;
    const StreamWatcher counting = [&](QByteArrayView written) {
        statistics.feed(written, false);
        return !keepGoing || (*keepGoing)(written, statistics.sizeAtLeast());
    };
    std::optional<QByteArray> standard = encodeOnce(image, quality, rows, nullptr, &counting);
    if (!standard)
        return std::nullopt;
    statistics.feed(*standard, true);
    const std::optional<StreamTables> tables = statistics.optimalTables();
    if (!tables) // codes too deep for libjpeg: the standard coding stands
        return !keepGoing || (*keepGoing)(*standard, standard->size()) ? standard : std::nullopt;
    const qint64 atLeast = statistics.sizeWithoutStuffing(*tables);
    if (keepGoing && !(*keepGoing)(*standard, atLeast))
        return std::nullopt;
    if (!keepGoing)
        return encodeOnce(image, quality, rows, &*tables, nullptr);
    const StreamWatcher writing = [&](QByteArrayView written) {
        return (*keepGoing)(written, std::max(atLeast, qint64(written.size())));
    };
    return encodeOnce(image, quality, rows, &*tables, &writing);
}

} // namespace

QByteArray encodeJpeg(const Bitmap32& image, int quality, int rows, HuffmanCoding coding) {
    if (rows < 0)
        rows = image.height();
    check(image, quality, rows);
    return coding == HuffmanCoding::Standard ? *encodeOnce(image, quality, rows, nullptr, nullptr)
                                             : *encodeOptimized(image, quality, rows, nullptr);
}

std::optional<QByteArray> encodeJpegWatched(const Bitmap32& image, int quality, int rows,
                                            const SizeWatcher& keepGoing) {
    if (rows < 0)
        rows = image.height();
    check(image, quality, rows);
    return encodeOptimized(image, quality, rows, &keepGoing);
}

} // namespace bordalys
