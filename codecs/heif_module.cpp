// libheif's adapter (heif_decoder.cpp) as the decoder module "heif": libheif
// brings the HEVC and AV1 decoders (libde265, dav1d, libaom, x265) whose
// set-up code would otherwise run in every process (decoder_module.h).

#include "codecs/decoder_module.h"
#include "codecs/heif_decoder.h"

namespace {

QImage decode(QByteArrayView data, const QString& codec, const bordalys::DecodeLimits& limits,
              QByteArrayView) {
    return bordalys::decodeHeif(data, codec.toUpper(), limits);
}

} // namespace

extern "C" __attribute__((visibility("default"))) const bordalys::DecoderModule*
bordalys_heif_module(const bordalys::DecoderHost* host) {
    using namespace bordalys;
    static const DecoderModule module{kDecoderModuleInterface, BORDALYS_VERSION, nullptr,          &decode,
                                      &decodeHeifPreview,      &readHeifBlocks,  &heifDecoderNames};
    moduleHost() = host;
    return &module;
}
