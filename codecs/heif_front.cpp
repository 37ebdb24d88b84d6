// The core's side of the "heif" module (heif_module.cpp): libheif is loaded
// by the first HEIF or AVIF file, not at start.

#include "codecs/decoder_module.h"
#include "codecs/heif_decoder.h"

namespace bordalys {

namespace {

const QString kModule = QStringLiteral("heif");

} // namespace

QImage decodeHeif(QByteArrayView data, const QString& kind, const DecodeLimits& limits) {
    return decoderModule(kModule).decode(data, kind, limits, {});
}

QImage decodeHeifPreview(QByteArrayView data, const DecodeLimits& limits) {
    const DecoderModule* heif = decoderModuleIfAny(kModule);
    return heif ? heif->preview(data, limits) : QImage();
}

QStringList heifDecoderNames(const QString& codec) {
    const DecoderModule* heif = decoderModuleIfAny(kModule);
    return heif ? heif->describe(codec) : QStringList();
}

ContainerBlocks readHeifBlocks(QByteArrayView data) {
    const DecoderModule* heif = decoderModuleIfAny(kModule);
    return heif ? heif->metadata(data) : ContainerBlocks();
}

} // namespace bordalys
