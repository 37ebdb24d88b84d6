// libjxl's adapter (jxl_decoder.cpp) as the decoder module "jxl": libjxl
// brings Highway, Brotli and lcms2, whose set-up code would otherwise run in
// every process (decoder_module.h).

#include "codecs/decoder_module.h"
#include "codecs/jxl_decoder.h"

namespace {

QImage decode(QByteArrayView data, const QString&, const bordalys::DecodeLimits& limits, QByteArrayView) {
    return bordalys::decodeJxl(data, limits);
}

} // namespace

extern "C" __attribute__((visibility("default"))) const bordalys::DecoderModule*
bordalys_jxl_module(const bordalys::DecoderHost* host) {
    using namespace bordalys;
    static const DecoderModule module{kDecoderModuleInterface, BORDALYS_VERSION, nullptr, &decode, nullptr,
                                      &readJxlBlocks,          nullptr};
    moduleHost() = host;
    return &module;
}
