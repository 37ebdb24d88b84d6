/*
 * Turns libjpeg's fatal errors into a longjmp: install points error_exit at onError, which leaves
 * through jpegFail with reason 0, while callbacks leave by jpegFail or jpegStop with a code of
 * their own.
 */
#include "codecs/jpeg_errors.h"

namespace bordalys {
namespace {

JpegErrors& errorsOf(j_common_ptr cinfo) {
    return *reinterpret_cast<JpegErrors*>(cinfo->err);
}

[[noreturn]] void onError(j_common_ptr cinfo) {
    jpegFail(cinfo, 0);
}

void ignoreMessage(j_common_ptr, int) {}

} // namespace

jpeg_error_mgr* JpegErrors::install(void (*onMessage)(j_common_ptr, int)) {
    // This call fills the whole of pub, so the two handlers must be set after it or they would be
    // overwritten.
    jpeg_error_mgr* standard = jpeg_std_error(&pub);
    pub.error_exit = onError;
    pub.emit_message = onMessage ? onMessage : ignoreMessage;
    return standard;
}

void jpegFail(j_common_ptr cinfo, int reason) {
    JpegErrors& errors = errorsOf(cinfo);
    errors.reason = reason;
    (*cinfo->err->format_message)(cinfo, errors.message);
    std::longjmp(errors.jump, 1);
}

void jpegStop(JpegErrors& errors, int reason, const char* message) {
    errors.reason = reason;
    std::snprintf(errors.message, sizeof errors.message, "%s", message);
    std::longjmp(errors.jump, 1);
}

} // namespace bordalys
