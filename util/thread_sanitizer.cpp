// The ThreadSanitizer build's options and suppressions, built into every
// program and test of that build, so that a test, the tool it starts and a
// hand run of either all check the same way without an environment variable.

#include "util/thread_sanitizer.h"

namespace bordalys {
void linkThreadSanitizerSettings() {}
} // namespace bordalys

#if defined(__SANITIZE_THREAD__)

extern "C" const char* __tsan_default_options() {
    // A race fails the program (TSan's exit code 66); the second stack of a
    // lock-order inversion names both places.
    return "second_deadlock_stack=1 history_size=4";
}

extern "C" const char* __tsan_default_suppressions() {
    return R"(
# ThreadSanitizer suppressions: only libraries of the system, built without
# instrumentation, whose own synchronisation TSan cannot see. Each entry drops
# a report only when a frame of that library is on one of its two stacks; a
# race between two places of our own code is always reported.

# Qt 6 locks with futexes of its own (QMutex, QBasicMutex) and counts shared
# data with atomics compiled into the library: the hand-over of a photo from a
# background thread (QThread, signals across threads, QThreadPool) and every
# implicitly shared QImage/QByteArray look unsynchronised from outside.
race:libQt6Core.so.6
race:libQt6Gui.so.6
race:libQt6Widgets.so.6

# GLib, under Qt's event dispatcher and thread pool (QImage's smooth scaling
# runs on the pool): its allocator hands memory between threads behind locks
# of its own (futex-based GMutex), so a free on one pooled thread looks
# unordered with the allocation on another.
race:libglib-2.0.so.0

# glibc reads the time zone under a lock of its own (tzset_lock), which is
# not a pthread mutex: the first local times of two workers look unguarded.
race:tzset_internal

# The thread pools inside the codecs libheif and libjxl drive: x265 (the
# tests' HEIC encoder), dav1d and libde265 (AVIF and HEVC decoding), libjxl
# and its runner, which calls our pixel callback from its workers and joins
# them with atomics of its own.
race:libx265.so.199
race:libdav1d.so.6
race:libde265.so.0
race:libjxl.so.0.7
race:libjxl_threads.so.0.7

# The text stack under Qt's font engine: fontconfig's and HarfBuzz's caches
# (the language and script tables) are filled lock-free with their own atomics.
race:libfontconfig.so.1
race:libharfbuzz.so.0
race:libfreetype.so.6

# GraphicsMagick's OpenMP loops (libgomp synchronises with futexes too).
race:libGraphicsMagick-Q16.so.3
race:libgomp.so.1
)";
}

#endif
