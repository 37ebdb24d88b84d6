// libFuzzer: the webp adapter on any bytes, the picture and the metadata
// blocks (with the EXIF block's TIFF structure looked for in them). A picture
// or an Error, never a crash, a leak or an endless loop.
//   build-fuzz/fuzz/fuzz_webp -max_total_time=180 -rss_limit_mb=2560 fuzz-out/webp fuzz/corpus/webp

#include "codecs/webp_decoder.h"
#include "fuzz_support.h"
#include "util/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes = bordalys::fuzz::bytes(data, size);
    try {
        const QImage image = bordalys::decodeWebp(bytes, bordalys::fuzz::kLimits);
        if (image.isNull() || image.format() != QImage::Format_ARGB32)
            __builtin_trap(); // success must mean a picture
    } catch (const bordalys::Error&) {
    }
    const bordalys::ContainerBlocks blocks = bordalys::readWebpBlocks(bytes);
    const QByteArray tiff = bordalys::tiffStructureOf(bordalys::ContainerFormat::WebP, blocks.exif);
    if (tiff.size() > bordalys::kMaxContainerExifBytes)
        __builtin_trap();
    return 0;
}
