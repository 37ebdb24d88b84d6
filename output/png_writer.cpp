// libpng reports errors by longjmp: the one frame that calls it holds the
// setjmp and no C++ object, and our write callback stops through png_error
// rather than an exception.

#include "output/png_writer.h"

#include "util/error.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>

namespace bordalys {
namespace {

struct Sink {
    QIODevice* device;
    bool failed = false;
};

void writeBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    if (sink->device->write(reinterpret_cast<const char*>(data), qint64(length)) != qint64(length)) {
        sink->failed = true;
        png_error(png, "write");
    }
}
void flushNothing(png_structp) {}
// Errors come back through the jump; warnings are of no use to the user.
void onWarning(png_structp, png_const_charp) {}

struct Picture {
    const uchar* bits;
    qsizetype stride;
    int width, height;
    bool opaque;
};

// The only frame that calls libpng.
bool encode(const Picture& p, png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, png_uint_32(p.width), png_uint_32(p.height), 8,
                 p.opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_PAETH);
    png_set_compression_strategy(png, Z_RLE);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    // ARGB32 is the word 0xAARRGGBB: B, G, R, A in memory on a little-endian
    // machine, A, R, G, B on a big-endian one.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    png_set_bgr(png);
    if (p.opaque)
        png_set_filler(png, 0, PNG_FILLER_AFTER);
#else
    if (p.opaque)
        png_set_filler(png, 0, PNG_FILLER_BEFORE);
    else
        png_set_swap_alpha(png);
#endif
    for (int y = 0; y < p.height; ++y)
        png_write_row(png, const_cast<png_bytep>(p.bits + p.stride * y));
    png_write_end(png, info);
    return true;
}

} // namespace

bool isOpaque(const Bitmap32& image) {
    for (int y = 0; y < image.height(); ++y) {
        const TColor32* line = image.scanLine(y);
        TColor32 all = 0xFF000000u;
        for (int x = 0; x < image.width(); ++x)
            all &= line[x];
        if ((all & 0xFF000000u) != 0xFF000000u)
            return false;
    }
    return true;
}

void writePng(const Bitmap32& image, QIODevice& device) {
    if (image.empty())
        throw Error(QString::fromUtf8("l'image est vide"));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw Error(QString::fromUtf8("mémoire insuffisante"));
    }
    Sink sink{&device};
    png_set_write_fn(png, &sink, writeBytes, flushNothing);
    const Picture picture{image.image().constBits(), image.image().bytesPerLine(), image.width(),
                          image.height(), isOpaque(image)};
    const bool ok = encode(picture, png, info);
    png_destroy_write_struct(&png, &info);
    if (!ok)
        throw Error(sink.failed ? device.errorString() : QString::fromUtf8("libpng a refusé l'image"));
}

} // namespace bordalys
