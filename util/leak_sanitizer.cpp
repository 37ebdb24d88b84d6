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

# x265 (the tests' HEIC encoder, through libheif) keeps its encoder's thread
# pool and lookahead buffers to the end of the process: Debian 12's 3.5
# frees them in a static destructor that LeakSanitizer runs after.
leak:libx265.so

# dav1d 1.0.0 keeps a 40-byte allocation when libheif hands it a malformed
# AV1 stream (the fuzzers' own list has it too).
leak:libdav1d.so

# fontconfig caches the system's fonts for the process's life.
leak:libfontconfig.so
)";
}

#endif
