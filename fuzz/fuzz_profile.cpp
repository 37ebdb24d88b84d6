#include "codecs/embedded_profile.h"
#include "colour/colour_transform.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Never throws; whatever profile comes out goes to lcms2 as a photo's would.
    const QByteArrayView file = bordalys::fuzz::bytes(data, size);
    if (bordalys::embeddedIccProfile(file).size() > (qsizetype(16) << 20))
        __builtin_trap(); // larger than any profile is read
    const bordalys::ColourProfile profile = bordalys::photoColourProfile(file);
    if (const auto t = bordalys::colourTransform(profile.icc, {}))
        (void)t->apply(0xFF336699u);
    // The bytes themselves as a profile.
    if (const auto t = bordalys::colourTransform(file.toByteArray(), {}))
        (void)t->apply(0xFF336699u);
    return 0;
}
