// A caption template from anywhere (a settings file, a model, a ".bdc"):
// parsed and filled, with a photo that has every field and with one that has
// none. Crashes and hangs are findings, and so is a text without fields that
// does not come back unchanged, or a filling with nothing to fill that grows.

#include "exif/text_fields.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    bordalys::PhotoFields full;
    full.make = "Nikon";
    full.model = "D750";
    full.fNumber = "f/1.8";
    full.iso = "100";
    full.captured = QDateTime(QDate(2024, 7, 14), QTime(18, 5, 9));
    full.width = 1080;
    (void)bordalys::expandFields(text, full);
    const QString empty = bordalys::expandFields(text, bordalys::PhotoFields());
    if (!bordalys::hasFields(text) && empty != text)
        std::abort();
    if (empty.size() > text.size())
        std::abort();
    return 0;
}
