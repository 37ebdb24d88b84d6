// libFuzzer: the raw adapter on any bytes at full and half size, and the
// raw's EXIF as the save would carry it. A picture or an Error, never a
// crash, a leak or an endless loop; the EXIF always fits one segment.
//   build-fuzz/fuzz/fuzz_raw -max_total_time=180 -rss_limit_mb=2560 fuzz-out/raw fuzz/corpus/raw

#include "codecs/raw_decoder.h"
#include "exif/raw_metadata.h"
#include "fuzz_support.h"
#include "util/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes = bordalys::fuzz::bytes(data, size);
    bordalys::DecodeLimits limits = bordalys::fuzz::kLimits;
    // The first byte picks full or half size, so that both paths are walked.
    if (size > 0 && (data[0] & 1))
        limits.neededSize = QSize(1, 1);
    try {
        const QImage image = bordalys::decodeRaw(bytes, limits);
        if (image.isNull() || image.format() != QImage::Format_ARGB32)
            __builtin_trap(); // success must mean a picture
    } catch (const bordalys::Error&) {
    }
    const bordalys::ContainerMetadata m = bordalys::readRawMetadata(bytes);
    if (m.exif.size() > bordalys::kMaxContainerExifBytes)
        __builtin_trap();
    return 0;
}
