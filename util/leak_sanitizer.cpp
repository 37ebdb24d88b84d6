// The sanitizer build's leak suppressions, built into every program and test
// of that build, so that the documented ctest run, the tool it starts and a
// hand run all check the same way without an environment variable.

#include "util/leak_sanitizer.h"

namespace bordalys {
void linkLeakSanitizerSettings() {}
} // namespace bordalys

#if defined(__SANITIZE_ADDRESS__)

extern "C" const char* __lsan_default_suppressions() {
    return R"(
# Only allocations made and kept by libraries of the system, never ours: an
# entry drops a leak only when a frame of that library allocated it.

# x265 3.5 (Debian 12; the tests' HEIC encoder, through libheif) leaves a
# few of its own x265_malloc blocks (4.6 KB a HEIC written) after the encoder
# is closed, whatever the caller frees.
leak:libx265.so
)";
}

#endif
