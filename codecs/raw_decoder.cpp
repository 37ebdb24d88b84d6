#include "codecs/raw_decoder.h"

#include "image/photo_memory.h"
#include "util/error.h"

#include <libraw/libraw.h>

#include <memory>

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
// monochrome sensor) in blue, green, red order, packed at the start of the
// picture's own buffer; spread to four bytes a pixel from the end backwards,
// so that no byte is overwritten before it is read and no second picture is
// needed.
void spreadToArgb32(QImage& image, int channels) {
    uchar* bits = image.bits();
    const int64_t count = int64_t(image.width()) * image.height();
    for (int64_t i = count - 1; i >= 0; --i) {
        const uchar* from = bits + i * channels;
        const uchar b = from[0], g = channels == 3 ? from[1] : b, r = channels == 3 ? from[2] : b;
        uchar* to = bits + i * 4;
        to[0] = b;
        to[1] = g;
        to[2] = r;
        to[3] = 0xFF;
    }
}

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
    const QSize needed = limits.neededSize;
    p.half_size =
        needed.isValid() && !needed.isEmpty() && needed.width() <= width / 2 && needed.height() <= height / 2;

    check(raw->unpack());
    if (errors.count > 0 || raw->error_count() > 0)
        throw Error(QString::fromUtf8("Le fichier RAW est endommagé : ses données d'image sont corrompues "
                                      "(à l'octet %1).")
                        .arg(errors.firstOffset));
    check(raw->dcraw_process());

    int outWidth = 0, outHeight = 0, colours = 0, bits = 0;
    raw->get_mem_image_format(&outWidth, &outHeight, &colours, &bits);
    if ((colours != 3 && colours != 1) || bits != 8)
        throw Error(
            QString::fromUtf8("Le fichier RAW donne une image de %1 canaux de %2 bits, qui ne peut être "
                              "lue.")
                .arg(colours)
                .arg(bits));
    QImage image = allocatePhotoImage(outWidth, outHeight, limits);
    check(raw->copy_mem_image(image.bits(), outWidth * colours, 1));
    spreadToArgb32(image, colours);
    return image;
}

} // namespace bordalys
