#pragma once
// Decoding libraries that cost at start-up live in modules of their own,
// loaded the first time a picture needs one: GraphicsMagick alone brings some
// thirty libraries (HEIF, JPEG XL, WebP codecs...) whose set-up code would
// otherwise run before main, in every process, for every JPEG.
//
// A module NAME is the shared library "libbordalys_NAME.so", exporting
//     extern "C" const DecoderModule* bordalys_NAME_module(const DecoderHost* host);
// It is looked for beside the executable, then where `cmake --install` puts
// it (<libdir>/bordalys, relative to the executable's folder first), then in
// the build tree, so the program, the tool and the tests all run from there.
// Builds that link their modules in (BORDALYS_STATIC_MODULES: the fuzzers)
// find the entry among their own symbols. docs/decoders.md tells how to add one.

#include "image/decode_limits.h"

#include <QByteArrayView>
#include <QImage>
#include <QString>

namespace bordalys {

// What the core lends a module: the helpers every decoder shares, so that
// the budget and the photo memory are the core's own.
struct DecoderHost {
    QImage (*allocatePhotoImage)(int64_t width, int64_t height, const DecodeLimits& limits);
    void (*checkImageSize)(int64_t width, int64_t height, const DecodeLimits& limits);
};

// Bumped whenever DecoderHost or DecoderModule change.
constexpr int kDecoderModuleInterface = 1;

// What a module offers. Failures are thrown as Error (util/error.h, all
// inline: its type is the same on both sides), never anything of the library's.
struct DecoderModule {
    int interface;       // kDecoderModuleInterface of the module's build
    const char* version; // BORDALYS_VERSION of the module's build
    // Called once, before the first decode.
    void (*start)();
    // `extra` is whatever else the codec reads (a Dr Halo picture's palette).
    QImage (*decode)(QByteArrayView data, const QString& codec, const DecodeLimits& limits,
                     QByteArrayView extra);
};

using DecoderModuleEntry = const DecoderModule* (*)(const DecoderHost* host);

// The module, loaded and started on the first call from any thread; throws
// Error (French) when it cannot be found or is not this build's.
const DecoderModule& decoderModule(const QString& name);

} // namespace bordalys
