/*
 * Feeds arbitrary bytes to the EPS preview extraction, which must either throw Error or return a
 * non-empty preview no longer than its input.
 */
#include "fuzz_support.h"
#include "readers/own_readers.h"
#include "util/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const bordalys::EpsPreview preview = bordalys::extractEpsPreview(bordalys::fuzz::bytes(data, size));
        if (preview.bytes.isEmpty() || preview.bytes.size() > qsizetype(size))
            __builtin_trap();
    } catch (const bordalys::Error&) {
    }
    return 0;
}
