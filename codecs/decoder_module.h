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

#include "codecs/container_metadata.h"
#include "image/decode_limits.h"

#include <QByteArrayView>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

namespace bordalys {

// What the core lends a module: the helpers every decoder shares, so that
// the budget, the photo memory and the cores a thread may use are the core's
// own. In a module, codecs/module_host.cpp defines these functions of the
// core as calls through the host, so an adapter's source is the same in a
// module and linked into the core.
struct DecoderHost {
    QImage (*allocatePhotoImage)(int64_t width, int64_t height, const DecodeLimits& limits);
    void (*checkImageSize)(int64_t width, int64_t height, const DecodeLimits& limits);
    DecodeLimits& (*pictureLimits)();
    int (*hardwareThreads)();
    void (*parallelChunks)(int count, int threads, const std::function<void(int begin, int end)>& body);
};

// Bumped whenever DecoderHost, DecoderModule or what they pass (DecodeLimits) change.
constexpr int kDecoderModuleInterface = 5;

// What a module offers. Failures are thrown as Error (util/error.h, all
// inline: its type is the same on both sides), never anything of the library's.
struct DecoderModule {
    int interface;       // kDecoderModuleInterface of the module's build
    const char* version; // BORDALYS_VERSION of the module's build
    // Called once, before the first use; may be null.
    void (*start)();
    // `extra` is whatever else the codec reads (a Dr Halo picture's palette).
    QImage (*decode)(QByteArrayView data, const QString& codec, const DecodeLimits& limits,
                     QByteArrayView extra);
    // What the module's front in the core may ask besides, null where it has
    // none; none of them throws: a small picture for a glance (a null image
    // when there is none), the metadata of a container, the names of the
    // library's own decoders behind a codec.
    QImage (*preview)(QByteArrayView data, const DecodeLimits& limits);
    ContainerBlocks (*metadata)(QByteArrayView data);
    QStringList (*describe)(const QString& codec);
};

using DecoderModuleEntry = const DecoderModule* (*)(const DecoderHost* host);

// Inside a module: the host its entry was handed (each module has its own).
inline const DecoderHost*& moduleHost() {
    static const DecoderHost* host = nullptr;
    return host;
}

// The module, loaded and started on the first call from any thread; throws
// Error (French) when it cannot be found or is not this build's.
const DecoderModule& decoderModule(const QString& name);

// The same, or nothing when it cannot be had, for the fronts that never throw.
const DecoderModule* decoderModuleIfAny(const QString& name);

} // namespace bordalys
