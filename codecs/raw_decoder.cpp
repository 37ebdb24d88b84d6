#include "codecs/raw_decoder.h"

#include "image/photo_memory.h"
#include "util/error.h"
#include "util/parallel.h"

#include <libraw/libraw.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <thread>

// LibRaw's loops are OpenMP's (libgomp, which LibRaw links).
extern "C" void omp_set_num_threads(int threads);

namespace bordalys {
namespace {

// LibRaw reports corrupt data through this callback and carries on, filling
// what it could not read; the decoder refuses such a file afterwards.
struct DataErrors {
    int count = 0;
    qint64 firstOffset = -1;
};

void onDataError(void* data, const char*, const int offset) {
    auto* errors = static_cast<DataErrors*>(data);
    if (errors->count++ == 0)
        errors->firstOffset = offset;
}

[[noreturn]] void refuse(int code) {
    if (code == LIBRAW_UNSUFFICIENT_MEMORY)
        throw Error(QString::fromUtf8("Mémoire insuffisante pour développer ce fichier RAW (LibRaw : %1).")
                        .arg(QString::fromUtf8(libraw_strerror(code))));
    throw Error(QString::fromUtf8("Le fichier RAW est illisible ou endommagé (LibRaw : %1).")
                    .arg(QString::fromUtf8(libraw_strerror(code))));
}

void check(int code) {
    if (code != LIBRAW_SUCCESS)
        refuse(code);
}

// Whether the file can hold the sensor data its header announces. LibRaw
// reads past the end of a cut file as zeros or noise and develops a picture
// of it, allocating the whole sensor first: a file of a few kilobytes that
// claims 24 megapixels is refused here. Uncompressed data takes at least a
// byte a pixel; no compression of a sensor's noise comes near 1/32 bit a
// pixel, so a smaller file is not the photo it claims to be.
void checkDataPresent(LibRaw& raw, qsizetype fileSize) {
    const libraw_image_sizes_t& s = raw.imgdata.sizes;
    const unpacker_data_t& u = raw.get_internal_data_pointer()->unpacker_data;
    libraw_decoder_info_t info{};
    raw.get_decoder_info(&info);
    const int64_t pixels = int64_t(s.raw_width) * s.raw_height;
    const bool flat = (info.decoder_flags & LIBRAW_DECODER_FLATDATA) != 0;
    const bool outside = u.data_offset < 0 || u.data_offset > fileSize ||
                         (u.data_size > 0 && u.data_offset + int64_t(u.data_size) > fileSize);
    if (outside || (flat ? fileSize < pixels : fileSize * 256 < pixels))
        throw Error(
            QString::fromUtf8("Le fichier RAW est tronqué : il ne contient pas les données des %1 × %2 "
                              "pixels de son capteur.")
                .arg(s.raw_width)
                .arg(s.raw_height));
}

// The developed rows as LibRaw writes them, three bytes a pixel (or one for a
// monochrome sensor) in blue, green, red order, each at the start of the
// picture's own row; spread to four bytes a pixel from the row's end
// backwards, so that no byte is overwritten before it is read and no second
// picture is needed. Rows are independent: split across the cores.
void spreadToArgb32(QImage& image, int channels) {
    const int width = image.width();
    parallelChunks(image.height(), hardwareThreads(), [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            uchar* row = image.scanLine(y);
            for (int x = width - 1; x >= 0; --x) {
                const uchar* from = row + x * channels;
                const uchar b = from[0], g = channels == 3 ? from[1] : b, r = channels == 3 ? from[2] : b;
                uchar* to = row + x * 4;
                to[0] = b;
                to[1] = g;
                to[2] = r;
                to[3] = 0xFF;
            }
        }
    });
}

// The kernel zeroes each page of a fresh picture on its first write: done
// on a core of its own while LibRaw develops, not in the copy after.
class PagesTouched {
public:
    explicit PagesTouched(QImage& image)
        : thread_([bits = image.bits(), size = image.sizeInBytes()] {
              for (qsizetype at = 0; at < size; at += 4096)
                  bits[at] = 0;
          }) {}
    ~PagesTouched() { thread_.join(); }

private:
    std::thread thread_;
};

} // namespace

QImage decodeRaw(QByteArrayView data, const DecodeLimits& limits) {
    // LibRaw's state holds several lookup tables: too large for a stack.
    const auto raw = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
    DataErrors errors;
    raw->set_dataerror_handler(&onDataError, &errors);
    // LibRaw only reads the buffer it is given.
    check(raw->open_buffer(const_cast<char*>(data.data()), size_t(data.size())));

    const libraw_image_sizes_t& s = raw->imgdata.sizes;
    checkImageSize(s.raw_width, s.raw_height, limits);
    checkImageSize(s.width, s.height, limits);
    checkDataPresent(*raw, data.size());

    libraw_output_params_t& p = raw->imgdata.params;
    p.use_camera_wb = 1;
    p.output_color = 1; // sRGB
    p.output_bps = 8;
    const bool turned = s.flip & 4;
    const int width = turned ? s.height : s.width, height = turned ? s.width : s.height;
    const QSize needed = limits.neededFor ? limits.neededFor(QSize(width, height)) : limits.neededSize;
    p.half_size =
        needed.isValid() && !needed.isEmpty() && needed.width() <= width / 2 && needed.height() <= height / 2;

    // LibRaw's parallel loops on this thread take the cores it may use (a
    // batch worker's share), and one for a small picture, where starting a
    // team costs more than it saves.
    const int64_t pixels = int64_t(s.raw_width) * s.raw_height;
    omp_set_num_threads(int(std::clamp<int64_t>(pixels / 2'000'000, 1, hardwareThreads())));

    check(raw->unpack());
    if (errors.count > 0 || raw->error_count() > 0)
        throw Error(QString::fromUtf8("Le fichier RAW est endommagé : ses données d'image sont corrompues "
                                      "(à l'octet %1).")
                        .arg(errors.firstOffset));
    // The full developed size is known once unpacked; the picture is made
    // while LibRaw develops, and made again in the rare case the size moved.
    int outWidth = 0, outHeight = 0, colours = 0, bits = 0;
    QImage image;
    if (!p.half_size) {
        raw->get_mem_image_format(&outWidth, &outHeight, &colours, &bits);
        image = allocatePhotoImage(outWidth, outHeight, limits);
    }
    std::optional<PagesTouched> touched;
    if (!image.isNull())
        touched.emplace(image);
    const int developed = raw->dcraw_process();
    touched.reset();
    check(developed);
    raw->get_mem_image_format(&outWidth, &outHeight, &colours, &bits);
    if ((colours != 3 && colours != 1) || bits != 8)
        throw Error(
            QString::fromUtf8("Le fichier RAW donne une image de %1 canaux de %2 bits, qui ne peut être "
                              "lue.")
                .arg(colours)
                .arg(bits));
    if (image.size() != QSize(outWidth, outHeight))
        image = allocatePhotoImage(outWidth, outHeight, limits);
    check(raw->copy_mem_image(image.bits(), int(image.bytesPerLine()), 1));
    spreadToArgb32(image, colours);
    return image;
}

} // namespace bordalys
