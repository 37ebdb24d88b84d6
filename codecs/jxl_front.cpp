// The core's side of the "jxl" module (jxl_module.cpp): libjxl is loaded by
// the first JPEG XL file, not at start.

#include "codecs/decoder_module.h"
#include "codecs/jxl_decoder.h"

namespace bordalys {

QImage decodeJxl(QByteArrayView data, const DecodeLimits& limits) {
    return decoderModule(QStringLiteral("jxl")).decode(data, QStringLiteral("jxl"), limits, {});
}

ContainerBlocks readJxlBlocks(QByteArrayView data) {
    const DecoderModule* jxl = decoderModuleIfAny(QStringLiteral("jxl"));
    return jxl ? jxl->metadata(data) : ContainerBlocks();
}

} // namespace bordalys
