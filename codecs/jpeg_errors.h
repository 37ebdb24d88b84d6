#pragma once
// libjpeg's error handling, shared by the decoder and the encoder. libjpeg
// reports a fatal error by calling error_exit, which must not return: ours
// keeps the library's message and jumps back to the setjmp of the one frame
// that calls into the library. That frame holds no C++ object needing a
// destructor, and no C++ exception ever crosses libjpeg's C frames.
//
//     JpegErrors errors;
//     cinfo.err = errors.install();
//     if (setjmp(errors.jump)) { ... errors.reason, errors.text() ... }

#include <QString>

#include <csetjmp>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace bordalys {

struct JpegErrors {
    jpeg_error_mgr pub; // first: libjpeg hands back a pointer to it
    std::jmp_buf jump;
    // 0 for the library's own errors; a caller's callbacks stop with their
    // own reason code through jpegStop.
    int reason = 0;
    char message[JMSG_LENGTH_MAX] = {};

    // The standard manager with our exit; warnings are ignored unless the
    // caller gives its own handler (level < 0 is a warning, >= 0 trace output).
    jpeg_error_mgr* install(void (*onMessage)(j_common_ptr, int level) = nullptr);
    // The library's message (or the one a callback left), as text.
    QString text() const { return QString::fromLocal8Bit(message); }
};

// Called from inside a libjpeg callback: keeps the library's message for
// the current error, records `reason` and jumps back.
[[noreturn]] void jpegFail(j_common_ptr cinfo, int reason);
// The same with a message of our own (empty for none), for a failure of ours.
[[noreturn]] void jpegStop(JpegErrors& errors, int reason, const char* message = "");

} // namespace bordalys
