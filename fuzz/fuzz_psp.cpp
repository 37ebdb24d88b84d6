/*
 * Feeds arbitrary bytes to the PSP decoder under the small fuzzing pixel budget; it must throw
 * Error or return a non-null ARGB32 image.
 */
#include "fuzz_support.h"
#include "readers/own_readers.h"
#include "util/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const QImage image = bordalys::decodePsp(bordalys::fuzz::bytes(data, size), bordalys::fuzz::kLimits);
        if (image.isNull() || image.format() != QImage::Format_ARGB32)
            __builtin_trap();
    } catch (const bordalys::Error&) {
    }
    return 0;
}
