/*
 * Makes the photos the codec tests open and gives them the means to judge the result. A JPEG with
 * camera metadata comes first; command-line encoders, or libheif directly, turn it into HEIC,
 * AVIF, WebP or JPEG XL. The new file can then be read in two ways, by the format's own decoder or
 * as an opened photo, and the two pictures are compared by their mean difference. The encoder
 * table ties these steps together, as it names the tool for each direction.
 */
#include "modern_files.h"

#include "codecs/picture_loader.h"
#include "exif/exif_reader.h"
#include "exif/orientation.h"
#include "output/metadata_splice.h"
#include "tool_support.h"

#include <libheif/heif.h>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace bordalys::test {

QString cameraJpeg(const QTemporaryDir& dir, int orientation, const QString& name) {
    const QString jpeg = dir.filePath(name);
    runTool("cjpeg", {"-quality", "95", "-outfile", jpeg, makeSourcePicture(dir)});
    // Orientation 0 means a JPEG without the camera tags, not a tag holding 0.
    if (orientation == 0)
        return jpeg;
    // The # after Orientation makes exiftool take the number itself instead of its text form. With
    // -overwrite_original no backup copy is left in the test folder.
    runTool("exiftool",
            {"-q", "-overwrite_original", QString("-Make=") + CameraExif::make,
             QString("-Model=") + CameraExif::model, QString("-DateTimeOriginal=") + CameraExif::date,
             QString("-ExposureTime=") + CameraExif::exposure, "-FNumber=5.6", "-ISO=400",
             QString("-GPSLatitude=%1").arg(CameraExif::latitude), "-GPSLatitudeRef=N",
             "-GPSLongitude=2.3522", "-GPSLongitudeRef=E", "-ExifImageWidth=41", "-ExifImageHeight=29",
             QString("-Orientation#=%1").arg(orientation), jpeg});
    return jpeg;
}

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference.
const std::vector<ModernEncoder>& modernEncoders() {
    static const std::vector<ModernEncoder> encoders{
        {"heic", "heic", "heif-enc", false, false, "heif-convert"},
        {"avif", "avif", "heif-enc", false, false, "heif-convert"},
        {"webp", "webp", "cwebp", false, true, "dwebp"},
        {"jxl", "jxl", "cjxl", true, false, "djxl"},
    };
    return encoders;
}

// cwebp drops metadata unless told otherwise, hence "-metadata all". The last branch takes any
// other tool name, so a new encoder needs a branch of its own or it is run with cjxl's arguments.
void encodeFromJpeg(const ModernEncoder& encoder, const QString& jpeg, const QString& out) {
    const QString tool = encoder.tool;
    if (tool == "heif-enc")
        runTool(tool, {"-q", "95", jpeg, "-o", out}); // the suffix chooses HEVC or AV1
    else if (tool == "cwebp")
        runTool(tool, {"-quiet", "-q", "95", "-metadata", "all", jpeg, "-o", out});
    else // the JPEG transcoded without loss; its Orientation goes into the codestream
        runTool(tool, {"--quiet", "--lossless_jpeg=1", jpeg, out});
}

QImage referenceDecoding(const ModernEncoder& encoder, const QString& file, const QTemporaryDir& dir) {
    // The encoder's name is part of the file name, as HEIC and AVIF share one decoder and would
    // otherwise overwrite each other's reference in the same folder.
    const QString png = dir.filePath(QString("reference-%1.png").arg(encoder.name));
    const QString tool = encoder.referenceDecoder;
    if (tool == "heif-convert")
        runTool(tool, {"--quiet", file, png});
    else if (tool == "dwebp")
        runTool(tool, {"-quiet", file, "-o", png});
    else
        runTool(tool, {"--quiet", file, png});
    return loadPicture(png).image();
}

namespace {

// These small types let std::unique_ptr give each libheif object back through its own C function,
// also when an exception leaves writePhoneHeif early.
struct ContextFree {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct ImageRelease {
    void operator()(heif_image* i) const { heif_image_release(i); }
};
struct EncoderRelease {
    void operator()(heif_encoder* e) const { heif_encoder_release(e); }
};
struct OptionsFree {
    void operator()(heif_encoding_options* o) const { heif_encoding_options_free(o); }
};

} // namespace

// Returns false when libheif has no encoder for the format, so the caller can tell that from a
// real failure; an image that cannot be encoded or written throws instead. The pixels go in as
// stored, and the orientation is passed on beside them.
bool writePhoneHeif(const QString& jpeg, int orientation, bool avif, const QString& out) {
    const QImage stored = loadPicture(jpeg).image();
    const std::unique_ptr<heif_context, ContextFree> ctx(heif_context_alloc());
    heif_encoder* rawEncoder = nullptr;
    if (heif_context_get_encoder_for_format(ctx.get(), avif ? heif_compression_AV1 : heif_compression_HEVC,
                                            &rawEncoder)
            .code != heif_error_Ok)
        return false;
    const std::unique_ptr<heif_encoder, EncoderRelease> encoder(rawEncoder);
    heif_encoder_set_lossy_quality(encoder.get(), 95);

    heif_image* rawImage = nullptr;
    heif_image_create(stored.width(), stored.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                      &rawImage);
    const std::unique_ptr<heif_image, ImageRelease> image(rawImage);
    heif_image_add_plane(image.get(), heif_channel_interleaved, stored.width(), stored.height(), 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image.get(), heif_channel_interleaved, &stride);
    for (int y = 0; y < stored.height(); ++y)
        for (int x = 0; x < stored.width(); ++x) {
            const QRgb p = stored.pixel(x, y);
            // Rows are stride bytes apart, which may be more than 3 x width because libheif can
            // pad them, so the row offset must not be worked out from the width.
            uint8_t* q = plane + y * stride + 3 * x;
            q[0] = uint8_t(qRed(p)), q[1] = uint8_t(qGreen(p)), q[2] = uint8_t(qBlue(p));
        }

    const std::unique_ptr<heif_encoding_options, OptionsFree> options(heif_encoding_options_alloc());
    // libheif numbers its orientations as EXIF does, from 1 to 8, so the cast is enough. The turn
    // is described in the file, and the samples stay as they are.
    options->image_orientation = heif_orientation(orientation);
    heif_image_handle* handle = nullptr;
    if (heif_context_encode_image(ctx.get(), image.get(), encoder.get(), options.get(), &handle).code !=
        heif_error_Ok)
        throw std::runtime_error("libheif could not encode");
    // The APP1 payload, "Exif\0\0" included: libheif finds the TIFF header
    // and writes the offset to it.
    const QByteArray app1 = readSourceMetadata(readFile(jpeg)).exif;
    // The first 4 bytes are the APP1 marker and its length, which are not part of the payload. A
    // JPEG without EXIF gives an empty array, and there is then nothing to skip or add.
    if (!app1.isEmpty())
        heif_context_add_exif_metadata(ctx.get(), handle, app1.constData() + 4, int(app1.size() - 4));
    // Released after the metadata is attached, which needs the handle; the context keeps the
    // encoded image for the write below.
    heif_image_handle_release(handle);
    if (heif_context_write_to_file(ctx.get(), out.toLocal8Bit().constData()).code != heif_error_Ok)
        throw std::runtime_error("libheif could not write " + out.toStdString());
    return true;
}

// The reader must have read the file before orientPhoto, which takes the orientation from it.
QImage openedPhoto(const QString& path) {
    Bitmap32 photo = loadPicture(path);
    ExifReader exif;
    exif.readFile(path);
    orientPhoto(photo, exif, true);
    return photo.image();
}

// Returns -1 for pictures of different sizes, so a caller that checks an upper limit must rule out
// negative values too. Otherwise it is the mean over four channels: one opaque pixel whose red
// differs by 8 gives 8 / 4 = 2.
double meanChannelDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return -1;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    double total = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            total += std::abs(qAlpha(p) - qAlpha(q));
            // Where both pixels are fully transparent their colours cannot be seen, so they add
            // nothing to the difference.
            if (qAlpha(p) != 0 || qAlpha(q) != 0)
                total += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                         std::abs(qBlue(p) - qBlue(q));
        }
    return total / (4.0 * x.width() * x.height());
}

} // namespace bordalys::test
