#include "session/core_startup.h"

#include "codecs/picture_loader.h"
#include "exif/exiv2_decode.h"
#include "util/c_numeric.h"
#include "util/leak_sanitizer.h"
#include "util/thread_sanitizer.h"

#include <QGuiApplication>
#include <QPalette>

#include <ctime>

namespace bordalys {

void startCore() {
    linkThreadSanitizerSettings();
    linkLeakSanitizerSettings();
    keepCNumericLocale();
    initDecoders();
    initExiv2();
    // The C library reads the time zone on the first local time it converts
    // (a file's date): read here once, not by the first workers side by side.
    tzset();
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        (void)QGuiApplication::palette();
}

} // namespace bordalys
