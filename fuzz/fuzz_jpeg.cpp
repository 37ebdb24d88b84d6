// libFuzzer: the JPEG decoder on any bytes. Each input must end in a picture
// or an Error, never a crash, a leak or an endless loop. The budget is kept
// small so a lying header cannot push the run over the sanitizer's memory cap.
//   build-fuzz/fuzz/fuzz_jpeg -max_total_time=60 -rss_limit_mb=2560 fuzz-out/jpeg fuzz/corpus/jpeg

#include "codecs/jpeg_decoder.h"
#include "util/error.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bordalys::DecodeLimits limits;
    limits.maxPixels = 16'000'000;
    try {
        const QImage image = bordalys::decodeJpeg(
            QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)), limits);
        if (image.isNull() || image.format() != QImage::Format_ARGB32)
            __builtin_trap(); // success must mean a picture
    } catch (const bordalys::Error&) {
    }
    return 0;
}
