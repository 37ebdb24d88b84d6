// The core's side of the "raw" module (raw_module.cpp): LibRaw is loaded by
// the first raw file, not at start.

#include "codecs/decoder_module.h"
#include "codecs/raw_decoder.h"

namespace bordalys {

QImage decodeRaw(QByteArrayView data, const DecodeLimits& limits) {
    return decoderModule(QStringLiteral("raw")).decode(data, QStringLiteral("raw"), limits, {});
}

} // namespace bordalys
