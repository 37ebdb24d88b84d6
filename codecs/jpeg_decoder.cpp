// Decoding through libjpeg: its errors arrive by longjmp (codecs/jpeg_errors.h),
// so every call into it happens inside a function that set the jump point and
// holds no C++ object; the caller turns the outcome into an Error.

#include "codecs/jpeg_decoder.h"

#include "codecs/declared_data.h"
#include "codecs/jpeg_errors.h"
#include "image/photo_memory.h"
#include "util/error.h"
#include "util/parallel.h"

#include <QtGlobal>
#include <algorithm>
#include <jerror.h>
#include <vector>

namespace bordalys {

namespace {

// Format_ARGB32 holds 0xAARRGGBB in native order: B, G, R, A in memory on a
// little-endian machine. libjpeg-turbo writes that order itself.
constexpr J_COLOR_SPACE kArgb32Order = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;

enum Failure : int { Library = 0, ProgressiveWarning, ProgressiveCut, TooManyScans, UnsupportedColour };

constexpr JDIMENSION kDataWhole = ~JDIMENSION(0);

void noteDataEnd(j_common_ptr cinfo);

void onMessage(j_common_ptr cinfo, int level) {
    if (level >= 0)
        return; // trace output
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->progressive_mode)
        jpegFail(cinfo, cinfo->err->msg_code == JWRN_JPEG_EOF ? ProgressiveCut : ProgressiveWarning);
    if (cinfo->err->msg_code == JWRN_JPEG_EOF)
        noteDataEnd(cinfo);
    ++cinfo->err->num_warnings;
}

void onProgress(j_common_ptr cinfo) {
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxJpegScans)
        jpegFail(cinfo, TooManyScans);
}

struct Decompressor {
    jpeg_decompress_struct cinfo{};
    JpegErrors err;
    jpeg_progress_mgr progress{};
    bool created = false;
    bool cmyk = false;
    // The rows given before the data ran out, when it did.
    JDIMENSION dataEndedAt = kDataWhole;

    Decompressor() {
        cinfo.err = err.install(onMessage);
        cinfo.client_data = this;
        progress.progress_monitor = onProgress;
    }
    ~Decompressor() {
        if (created)
            jpeg_destroy_decompress(&cinfo);
    }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;
};

void noteDataEnd(j_common_ptr cinfo) {
    auto* d = static_cast<Decompressor*>(cinfo->client_data);
    if (d->dataEndedAt == kDataWhole)
        d->dataEndedAt = d->cinfo.output_scanline;
}

// Before the picture is allocated: the coded data after the first scan's
// header must be able to hold the blocks the frame header declares.
void checkHeldData(const Decompressor& d, const DecodeLimits& limits) {
    const jpeg_decompress_struct& c = d.cinfo;
    if (c.arith_code)
        return; // arithmetic coding takes less than a bit for a flat block
    int64_t blocks = 0;
    for (int i = 0; i < c.num_components; ++i)
        blocks = std::max(blocks, int64_t(c.comp_info[i].width_in_blocks) * c.comp_info[i].height_in_blocks);
    checkJpegDeclaredData(c.image_width, c.image_height, blocks, c.progressive_mode,
                          int64_t(c.src->bytes_in_buffer), limits);
}

bool readHeader(Decompressor& d, const unsigned char* data, unsigned long size) {
    if (setjmp(d.err.jump))
        return false;
    jpeg_create_decompress(&d.cinfo);
    d.created = true;
    d.cinfo.progress = &d.progress;
    jpeg_mem_src(&d.cinfo, data, size);
    jpeg_read_header(&d.cinfo, TRUE);
    switch (d.cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
        d.cinfo.out_color_space = kArgb32Order;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        d.cinfo.out_color_space = JCS_CMYK;
        d.cmyk = true;
        break;
    default:
        d.err.reason = UnsupportedColour;
        return false;
    }
    jpeg_calc_output_dimensions(&d.cinfo);
    return true;
}

// The decoded size at M/8 of the full size, once the header was read.
bool scaleTo(Decompressor& d, int eighths) {
    if (setjmp(d.err.jump))
        return false;
    d.cinfo.scale_num = unsigned(eighths);
    d.cinfo.scale_denom = 8;
    jpeg_calc_output_dimensions(&d.cinfo);
    return true;
}

// CMYK decodes to four bytes a pixel, as wide as ARGB32, so each row is
// turned in place. Adobe's files store the inks inverted (255 = no ink).
void cmykToArgb(unsigned char* row, JDIMENSION width, bool inverted) {
    auto* out = reinterpret_cast<QRgb*>(row);
    for (JDIMENSION x = 0; x < width; ++x) {
        const unsigned char* p = row + 4 * x;
        int c = p[0], m = p[1], y = p[2], k = p[3];
        if (!inverted)
            c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        out[x] = qRgb((c * k + 127) / 255, (m * k + 127) / 255, (y * k + 127) / 255);
    }
}

// Rows [first, end) of the picture into their place in `bits`, the rows
// above skipped.
bool decodeRows(Decompressor& d, unsigned char* bits, qsizetype stride, JDIMENSION first, JDIMENSION end) {
    if (setjmp(d.err.jump))
        return false;
    jpeg_start_decompress(&d.cinfo);
    if (d.cinfo.output_components != 4) {
        d.err.reason = UnsupportedColour;
        return false;
    }
    const JDIMENSION stop = std::min(end, d.cinfo.output_height);
    if (first > 0 && jpeg_skip_scanlines(&d.cinfo, first) != first)
        return false;
    // One call yields at most an iMCU row (up to 16 lines); asking for that
    // many keeps the per-call overhead off the profile.
    JSAMPROW rows[16];
    while (d.cinfo.output_scanline < stop) {
        const JDIMENSION at = d.cinfo.output_scanline;
        const JDIMENSION count = std::min<JDIMENSION>(16, stop - at);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = bits + qsizetype(at + i) * stride;
        const JDIMENSION got = jpeg_read_scanlines(&d.cinfo, rows, count);
        if (got == 0)
            return false; // a memory source never suspends; be safe anyway
        if (d.cmyk)
            for (JDIMENSION i = 0; i < got; ++i)
                cmykToArgb(rows[i], d.cinfo.output_width, d.cinfo.saw_Adobe_marker);
    }
    // The rest of the file (up to EOI) holds no pixels: it is not read, so
    // trailing damage after a complete picture does not refuse it.
    return true;
}

// Below this, starting threads costs more than the bands save.
constexpr int64_t kBandedPixels = 2'000'000;
constexpr int kMaxBands = 4;

struct Band {
    JDIMENSION first, end;
};

// Skipping a row costs about half of decoding it, so that every band ends
// together when band k, below y_k rows, holds T - y_k / 2 of them: the bands
// shrink down the picture. Their edges fall on whole iMCU rows.
std::vector<Band> bandsOf(JDIMENSION height, JDIMENSION rowGroup, int count) {
    std::vector<double> edge{0.0};
    for (int k = 0; k < count; ++k)
        edge.push_back(edge.back() + 1.0 - edge.back() / 2.0);
    std::vector<Band> bands;
    JDIMENSION first = 0;
    for (int k = 1; k <= count; ++k) {
        const JDIMENSION end =
            k == count
                ? height
                : std::min(height,
                           JDIMENSION(edge[size_t(k)] / edge.back() * height / rowGroup + 0.5) * rowGroup);
        if (end > first)
            bands.push_back({first, end});
        first = std::max(first, end);
    }
    return bands;
}

// Each band by a decompressor of its own, side by side; false when any of
// them failed, so that one decompressor over the whole file gives the verdict.
bool decodeInBands(QByteArrayView data, const Decompressor& header, unsigned char* bits, qsizetype stride,
                   int threads) {
    const jpeg_decompress_struct& c = header.cinfo;
    const std::vector<Band> bands =
        bandsOf(c.output_height, JDIMENSION(c.max_v_samp_factor * DCTSIZE), threads);
    std::vector<char> decoded(bands.size(), 0);
    runWorkers(int(bands.size()), [&](int k) {
        Decompressor d;
        decoded[size_t(k)] = readHeader(d, reinterpret_cast<const unsigned char*>(data.data()),
                                        static_cast<unsigned long>(data.size())) &&
                             decodeRows(d, bits, stride, bands[size_t(k)].first, bands[size_t(k)].end) &&
                             d.dataEndedAt == kDataWhole; // one decompressor tells where the data ends
    });
    return std::all_of(decoded.begin(), decoded.end(), [](char ok) { return ok != 0; });
}

const QString kRowsBeforeCutKey = QStringLiteral("BordalysRowsBeforeCut");

// A file cut short in its data: refused when less than half of its rows
// came before the cut (what is left is no longer the photo), kept otherwise,
// marked with where the cut fell.
void keepCutShort(QImage& image, JDIMENSION rows) {
    if (2 * int64_t(rows) < image.height())
        throw Error(QString::fromUtf8("Le fichier JPEG est tronqué : ses données s'arrêtent avant la ligne "
                                      "%1 de ses %2 lignes, moins de la moitié de l'image.")
                        .arg(rows + 1)
                        .arg(image.height()));
    image.setText(kRowsBeforeCutKey, QString::number(rows));
}

[[noreturn]] void throwFailure(const Decompressor& d) {
    const QString reason = d.err.text();
    switch (d.err.reason) {
    case ProgressiveWarning:
        throw Error(
            QString::fromUtf8("Le fichier JPEG progressif est endommagé (libjpeg : %1).").arg(reason));
    case ProgressiveCut:
        throw Error(QString::fromUtf8("Le fichier JPEG progressif est tronqué : ses données s'arrêtent avant "
                                      "la fin de ses passes."));
    case TooManyScans:
        throw Error(
            QString::fromUtf8("Le fichier JPEG compte plus de %1 passes : il est refusé comme endommagé.")
                .arg(kMaxJpegScans));
    case UnsupportedColour:
        throw Error(QString::fromUtf8(
                        "Les couleurs de ce fichier JPEG (%1 composantes) ne sont pas prises en charge.")
                        .arg(d.cinfo.num_components));
    default:
        break;
    }
    if (reason.isEmpty())
        throw Error(QString::fromUtf8("Le fichier JPEG est illisible ou endommagé."));
    throw Error(QString::fromUtf8("Le fichier JPEG est illisible ou endommagé (libjpeg : %1).").arg(reason));
}

} // namespace

QImage decodeJpeg(QByteArrayView data, const DecodeLimits& limits, int threads, const SizeRequest& request) {
    Decompressor d;
    if (!readHeader(d, reinterpret_cast<const unsigned char*>(data.data()),
                    static_cast<unsigned long>(data.size())))
        throwFailure(d);
    checkHeldData(d, limits);
    // The full size is checked against the budget even when less is decoded:
    // the same files are refused either way.
    checkImageSize(d.cinfo.output_width, d.cinfo.output_height, limits);
    const QSize full(int(d.cinfo.output_width), int(d.cinfo.output_height));
    const int eighths = request ? jpegScaleEighths(full, request(full)) : 8;
    if (eighths != 8 && !scaleTo(d, eighths))
        throwFailure(d);
    QImage image = allocatePhotoImage(d.cinfo.output_width, d.cinfo.output_height, limits);
    unsigned char* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    // Progressive and multi-scan files hold the whole picture's coefficients
    // before the first row: every band would decode all of them.
    // A scaled decode is not banded: what it leaves of the work is the
    // entropy decoding, which skipping a row costs as well (measured: at 1/8,
    // skipping four rows in five saves nothing).
    const bool banded = eighths == 8 && !jpeg_has_multiple_scans(&d.cinfo) &&
                        int64_t(d.cinfo.output_width) * d.cinfo.output_height >= kBandedPixels;
    const int bands = std::min(threads > 0 ? threads : hardwareThreads(), kMaxBands);
    bool decoded;
    {
        const PagesAhead ahead(image);
        decoded = banded && bands > 1 && decodeInBands(data, d, bits, stride, bands);
        if (!decoded)
            decoded = decodeRows(d, bits, stride, 0, d.cinfo.output_height);
    }
    if (!decoded)
        throwFailure(d);
    if (d.dataEndedAt < d.cinfo.output_height)
        keepCutShort(image, d.dataEndedAt);
    return image;
}

int jpegRowsBeforeCut(const QImage& image) {
    bool ok = false;
    const int rows = image.text(kRowsBeforeCutKey).toInt(&ok);
    return ok ? rows : -1;
}

} // namespace bordalys
