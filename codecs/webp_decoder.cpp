// The one place that speaks to libwebp and libwebpdemux. They report by
// status codes, which become Error here; their objects are freed by the
// holders below on every path.
#include "codecs/webp_decoder.h"

#include "image/photo_memory.h"
#include "util/error.h"

#include <QtGlobal>
#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace bordalys {

namespace {

// Format_ARGB32 in memory: B, G, R, A on a little-endian machine; straight
// alpha (the lower-case modes are the premultiplied ones).
constexpr WEBP_CSP_MODE kArgb32Mode = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? MODE_BGRA : MODE_ARGB;

struct AnimDecoderDelete {
    void operator()(WebPAnimDecoder* d) const { WebPAnimDecoderDelete(d); }
};
struct DemuxDelete {
    void operator()(WebPDemuxer* d) const { WebPDemuxDelete(d); }
};

QString statusText(VP8StatusCode status) {
    switch (status) {
    case VP8_STATUS_OUT_OF_MEMORY:
        return QString::fromUtf8("mémoire insuffisante");
    case VP8_STATUS_INVALID_PARAM:
        return QString::fromUtf8("paramètre refusé");
    case VP8_STATUS_BITSTREAM_ERROR:
        return QString::fromUtf8("flux d'image invalide");
    case VP8_STATUS_UNSUPPORTED_FEATURE:
        return QString::fromUtf8("fonction non prise en charge");
    case VP8_STATUS_SUSPENDED:
    case VP8_STATUS_NOT_ENOUGH_DATA:
        return QString::fromUtf8("fichier tronqué");
    case VP8_STATUS_USER_ABORT:
    case VP8_STATUS_OK:
        break;
    }
    return QString::fromUtf8("erreur inconnue");
}

[[noreturn]] void throwWebpFailure(const QString& reason) {
    throw Error(QString::fromUtf8("Le fichier WebP est illisible ou endommagé (libwebp : %1).").arg(reason));
}

// libwebp's scaled decode averages the decoded rows down as they come: the
// smallest size at least twice `needed` both ways, the proportions kept, or
// the full size when `needed` is more than half of it.
QSize scaledSize(QSize full, QSize needed) {
    if (needed.isEmpty() || 2 * int64_t(needed.width()) > full.width() ||
        2 * int64_t(needed.height()) > full.height())
        return full;
    const double f = std::max(2.0 * needed.width() / full.width(), 2.0 * needed.height() / full.height());
    return QSize(std::min(full.width(), int(std::ceil(full.width() * f))),
                 std::min(full.height(), int(std::ceil(full.height() * f))));
}

QImage decodeStill(QByteArrayView data, const WebPBitstreamFeatures& features, const DecodeLimits& limits,
                   const SizeRequest& request) {
    const QSize full(features.width, features.height);
    const QSize size = request ? scaledSize(full, request(full)) : full;
    QImage out = allocatePhotoImage(size.width(), size.height(), limits);
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config))
        throwWebpFailure(QString::fromUtf8("version de la bibliothèque"));
    if (size != full) {
        config.options.use_scaling = 1;
        config.options.scaled_width = size.width();
        config.options.scaled_height = size.height();
    }
    config.output.colorspace = kArgb32Mode;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = out.bits();
    config.output.u.RGBA.stride = int(out.bytesPerLine());
    config.output.u.RGBA.size = size_t(out.sizeInBytes());
    config.options.use_threads = 1;
    const VP8StatusCode status =
        WebPDecode(reinterpret_cast<const uint8_t*>(data.data()), size_t(data.size()), &config);
    WebPFreeDecBuffer(&config.output); // frees nothing of ours: the memory is external
    if (status != VP8_STATUS_OK)
        throwWebpFailure(statusText(status));
    return out;
}

// The first frame as a viewer shows it: composed on the canvas (a frame may
// cover part of it only), the rest transparent or the background colour as
// libwebp's animation decoder fills it.
QImage decodeFirstFrame(QByteArrayView data, const DecodeLimits& limits) {
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options))
        throwWebpFailure(QString::fromUtf8("version de la bibliothèque"));
    options.color_mode = kArgb32Mode;
    options.use_threads = 1;
    const WebPData webp{reinterpret_cast<const uint8_t*>(data.data()), size_t(data.size())};
    const std::unique_ptr<WebPAnimDecoder, AnimDecoderDelete> decoder(WebPAnimDecoderNew(&webp, &options));
    if (!decoder)
        throwWebpFailure(QString::fromUtf8("animation invalide ou tronquée"));
    WebPAnimInfo info;
    if (!WebPAnimDecoderGetInfo(decoder.get(), &info))
        throwWebpFailure(QString::fromUtf8("animation invalide"));
    QImage out = allocatePhotoImage(info.canvas_width, info.canvas_height, limits);
    uint8_t* canvas = nullptr;
    int timestamp = 0;
    if (!WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp) || !canvas)
        throwWebpFailure(QString::fromUtf8("première image de l'animation illisible"));
    const qsizetype row = qsizetype(info.canvas_width) * 4;
    for (int y = 0; y < out.height(); ++y)
        std::memcpy(out.scanLine(y), canvas + y * row, size_t(row));
    return out;
}

QByteArray chunk(const WebPDemuxer* demux, const char fourcc[4]) {
    WebPChunkIterator it;
    QByteArray bytes;
    if (WebPDemuxGetChunk(demux, fourcc, 1, &it)) {
        if (it.chunk.size <= size_t(kMaxContainerBlockBytes))
            bytes = QByteArray(reinterpret_cast<const char*>(it.chunk.bytes), qsizetype(it.chunk.size));
        WebPDemuxReleaseChunkIterator(&it);
    }
    return bytes;
}

} // namespace

QImage decodeWebp(QByteArrayView data, const DecodeLimits& limits, const SizeRequest& request) {
    WebPBitstreamFeatures features;
    const VP8StatusCode status =
        WebPGetFeatures(reinterpret_cast<const uint8_t*>(data.data()), size_t(data.size()), &features);
    if (status != VP8_STATUS_OK)
        throwWebpFailure(statusText(status));
    // For an extended file this is the canvas, which every frame lies in.
    checkImageSize(features.width, features.height, limits);
    return features.has_animation ? decodeFirstFrame(data, limits)
                                  : decodeStill(data, features, limits, request);
}

ContainerBlocks readWebpBlocks(QByteArrayView data) {
    ContainerBlocks blocks;
    const WebPData webp{reinterpret_cast<const uint8_t*>(data.data()), size_t(data.size())};
    const std::unique_ptr<WebPDemuxer, DemuxDelete> demux(WebPDemux(&webp));
    if (!demux)
        return blocks;
    blocks.exif = chunk(demux.get(), "EXIF");
    blocks.icc = chunk(demux.get(), "ICCP");
    blocks.xmp = chunk(demux.get(), "XMP ");
    return blocks;
}

} // namespace bordalys
