// LibRaw's adapter (raw_decoder.cpp) as the decoder module "raw": LibRaw
// brings lcms2 and OpenMP, which a process that never opens a raw file need
// not load (decoder_module.h).

#include "codecs/decoder_module.h"
#include "codecs/raw_decoder.h"

namespace {

QImage decode(QByteArrayView data, const QString&, const bordalys::DecodeLimits& limits, QByteArrayView) {
    return bordalys::decodeRaw(data, limits);
}

} // namespace

extern "C" __attribute__((visibility("default"))) const bordalys::DecoderModule*
bordalys_raw_module(const bordalys::DecoderHost* host) {
    using namespace bordalys;
    static const DecoderModule module{
        kDecoderModuleInterface, BORDALYS_VERSION, nullptr, &decode, nullptr, nullptr, nullptr};
    moduleHost() = host;
    return &module;
}
