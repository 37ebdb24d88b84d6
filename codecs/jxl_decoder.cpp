// The one place that speaks to libjxl. It reports by status codes, which
// become Error here; the decoder and its thread pool are freed by the holders
// below on every path.
#include "codecs/jxl_decoder.h"

#include "image/photo_memory.h"
#include "util/error.h"

#include <QtGlobal>
#include <jxl/decode.h>
#include <jxl/encode.h> // JxlColorEncodingSetToSRGB
#include <jxl/thread_parallel_runner.h>

#include <algorithm>
#include <memory>

namespace bordalys {

namespace {

struct DecoderDestroy {
    void operator()(JxlDecoder* d) const { JxlDecoderDestroy(d); }
};
struct RunnerDestroy {
    void operator()(void* r) const { JxlThreadParallelRunnerDestroy(r); }
};
using Decoder = std::unique_ptr<JxlDecoder, DecoderDestroy>;

[[noreturn]] void throwJxlFailure(const QString& reason) {
    throw Error(
        QString::fromUtf8("Le fichier JPEG XL est illisible ou endommagé (libjxl : %1).").arg(reason));
}

Decoder newDecoder(QByteArrayView data, int events) {
    Decoder dec(JxlDecoderCreate(nullptr));
    if (!dec)
        throw Error(QString::fromUtf8("Mémoire insuffisante pour décoder ce fichier JPEG XL."));
    if (JxlDecoderSubscribeEvents(dec.get(), events) != JXL_DEC_SUCCESS ||
        JxlDecoderSetInput(dec.get(), reinterpret_cast<const uint8_t*>(data.data()), size_t(data.size())) !=
            JXL_DEC_SUCCESS)
        throwJxlFailure(QString::fromUtf8("décodeur inutilisable"));
    JxlDecoderCloseInput(dec.get());
    return dec;
}

// A picture coded in libjxl's own colour space (XYB) whose source had an ICC
// profile comes out in linear sRGB unless asked otherwise, which 8 bits show
// dark and banded: plain sRGB is asked for. Any other picture comes out in
// its own colours, whatever is asked.
void preferSrgb(JxlDecoder* dec, const JxlBasicInfo& info) {
    if (info.uses_original_profile)
        return;
    JxlColorEncoding srgb;
    JxlColorEncodingSetToSRGB(&srgb, info.num_color_channels == 1 ? JXL_TRUE : JXL_FALSE);
    JxlDecoderSetPreferredColorProfile(dec, &srgb);
}

bool isPlainSrgb(const JxlColorEncoding& e) {
    return e.white_point == JXL_WHITE_POINT_D65 && e.transfer_function == JXL_TRANSFER_FUNCTION_SRGB &&
           (e.color_space == JXL_COLOR_SPACE_GRAY ||
            (e.color_space == JXL_COLOR_SPACE_RGB && e.primaries == JXL_PRIMARIES_SRGB));
}

// The profile of the pixels as decoded, for a colour picture whose colours
// are not plain sRGB (which a JPEG without a profile is taken to be). A grey
// picture's profile would not fit the RGB pixels it is decoded to.
QByteArray dataProfile(JxlDecoder* dec, const JxlBasicInfo& info) {
    if (info.num_color_channels != 3)
        return {};
    JxlColorEncoding encoded;
    if (JxlDecoderGetColorAsEncodedProfile(dec, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &encoded) ==
            JXL_DEC_SUCCESS &&
        isPlainSrgb(encoded))
        return {};
    size_t size = 0;
    if (JxlDecoderGetICCProfileSize(dec, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &size) != JXL_DEC_SUCCESS ||
        size == 0 || size > size_t(kMaxContainerBlockBytes))
        return {};
    QByteArray icc(qsizetype(size), Qt::Uninitialized);
    if (JxlDecoderGetColorAsICCProfile(dec, nullptr, JXL_COLOR_PROFILE_TARGET_DATA,
                                       reinterpret_cast<uint8_t*>(icc.data()), size) != JXL_DEC_SUCCESS)
        return {};
    return icc;
}

// Rows arrive in pieces, from libjxl's threads, each piece a run of one row.
struct Output {
    QImage* image;
    bool alpha;
};

void onPixels(void* opaque, size_t x, size_t y, size_t count, const void* pixels) {
    const auto* out = static_cast<const Output*>(opaque);
    if (y >= size_t(out->image->height()) || x >= size_t(out->image->width()))
        return;
    count = std::min(count, size_t(out->image->width()) - x);
    auto* line = reinterpret_cast<QRgb*>(out->image->scanLine(int(y))) + x;
    const auto* p = static_cast<const uint8_t*>(pixels);
    if (out->alpha) {
        for (size_t i = 0; i < count; ++i, p += 4)
            line[i] = qRgba(p[0], p[1], p[2], p[3]);
    } else {
        for (size_t i = 0; i < count; ++i, p += 3)
            line[i] = qRgb(p[0], p[1], p[2]);
    }
}

bool swapsSides(JxlOrientation o) {
    return o == JXL_ORIENT_TRANSPOSE || o == JXL_ORIENT_ROTATE_90_CW || o == JXL_ORIENT_ANTI_TRANSPOSE ||
           o == JXL_ORIENT_ROTATE_90_CCW;
}

} // namespace

QImage decodeJxl(QByteArrayView data, const DecodeLimits& limits) {
    Decoder dec = newDecoder(data, JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_FULL_IMAGE);
    const std::unique_ptr<void, RunnerDestroy> runner(JxlThreadParallelRunnerCreate(
        nullptr, std::min<size_t>(JxlThreadParallelRunnerDefaultNumWorkerThreads(), 8)));
    if (runner)
        JxlDecoderSetParallelRunner(dec.get(), JxlThreadParallelRunner, runner.get());
    JxlDecoderSetUnpremultiplyAlpha(dec.get(), JXL_TRUE);

    JxlBasicInfo info{};
    QImage out;
    Output output{&out, false};
    for (;;) {
        switch (JxlDecoderProcessInput(dec.get())) {
        case JXL_DEC_BASIC_INFO: {
            if (JxlDecoderGetBasicInfo(dec.get(), &info) != JXL_DEC_SUCCESS)
                throwJxlFailure(QString::fromUtf8("en-tête illisible"));
            // Refused at the header; allocated only once a frame is there to
            // fill it, so that a header alone costs nothing.
            checkImageSize(info.xsize, info.ysize, limits);
            output.alpha = info.alpha_bits > 0;
            break;
        }
        case JXL_DEC_COLOR_ENCODING:
            preferSrgb(dec.get(), info);
            break;
        case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
            // The size as shown: the same pixels, turned.
            const bool swap = swapsSides(info.orientation);
            if (out.isNull())
                out = allocatePhotoImage(swap ? info.ysize : info.xsize, swap ? info.xsize : info.ysize,
                                         limits);
            const JxlPixelFormat format{output.alpha ? 4u : 3u, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
            if (JxlDecoderSetImageOutCallback(dec.get(), &format, onPixels, &output) != JXL_DEC_SUCCESS)
                throwJxlFailure(QString::fromUtf8("format de pixels refusé"));
            break;
        }
        case JXL_DEC_FULL_IMAGE:
            return out; // the first frame: an animation's later ones are not read
        case JXL_DEC_NEED_MORE_INPUT:
            throwJxlFailure(QString::fromUtf8("fichier tronqué"));
        case JXL_DEC_SUCCESS:
            throwJxlFailure(QString::fromUtf8("aucune image"));
        case JXL_DEC_ERROR:
        default:
            throwJxlFailure(QString::fromUtf8("flux d'image invalide ou tronqué"));
        }
    }
}

namespace {

// One metadata box being read into a buffer that grows while libjxl asks for
// more room, up to the block ceiling.
struct BoxReader {
    JxlDecoder* dec;
    QByteArray* target = nullptr;
    QByteArray buffer;

    void start(QByteArray* into) {
        target = into;
        buffer.resize(64 * 1024);
        JxlDecoderSetBoxBuffer(dec, reinterpret_cast<uint8_t*>(buffer.data()), size_t(buffer.size()));
    }
    bool grow() {
        const qsizetype used = buffer.size() - qsizetype(JxlDecoderReleaseBoxBuffer(dec));
        if (buffer.size() >= kMaxContainerBlockBytes)
            return false;
        buffer.resize(std::min(buffer.size() * 4, kMaxContainerBlockBytes));
        JxlDecoderSetBoxBuffer(dec, reinterpret_cast<uint8_t*>(buffer.data()) + used,
                               size_t(buffer.size() - used));
        return true;
    }
    void finish() {
        if (!target)
            return;
        buffer.truncate(buffer.size() - qsizetype(JxlDecoderReleaseBoxBuffer(dec)));
        *target = std::move(buffer);
        target = nullptr;
        buffer = QByteArray();
    }
};

} // namespace

ContainerBlocks readJxlBlocks(QByteArrayView data) {
    ContainerBlocks blocks;
    try {
        Decoder dec = newDecoder(data, JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_BOX);
        JxlDecoderSetDecompressBoxes(dec.get(), JXL_TRUE);
        JxlBasicInfo info{};
        BoxReader box{dec.get(), nullptr, {}};
        for (;;) {
            const JxlDecoderStatus status = JxlDecoderProcessInput(dec.get());
            if (status == JXL_DEC_BASIC_INFO) {
                JxlDecoderGetBasicInfo(dec.get(), &info);
            } else if (status == JXL_DEC_COLOR_ENCODING) {
                preferSrgb(dec.get(), info);
                blocks.icc = dataProfile(dec.get(), info);
            } else if (status == JXL_DEC_BOX) {
                box.finish();
                JxlBoxType type;
                if (JxlDecoderGetBoxType(dec.get(), type, JXL_TRUE) != JXL_DEC_SUCCESS)
                    break;
                const QByteArrayView name(type, 4);
                if (name == "Exif" && blocks.exif.isEmpty())
                    box.start(&blocks.exif);
                else if (name == "xml " && blocks.xmp.isEmpty())
                    box.start(&blocks.xmp);
            } else if (status == JXL_DEC_BOX_NEED_MORE_OUTPUT) {
                if (!box.target || !box.grow())
                    break; // larger than any block we carry: what came before is kept
            } else {
                if (status == JXL_DEC_SUCCESS)
                    box.finish();
                break; // the end, or damage past the boxes already read
            }
        }
    } catch (const std::exception&) {
    }
    return blocks;
}

} // namespace bordalys
