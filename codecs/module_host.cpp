// Built into every decoder module, never into the core: the core's helpers an
// adapter calls, as calls through the host the module was handed, so that an
// adapter compiles the same into a module and into the core (fuzz builds).

#include "codecs/decoder_module.h"
#include "image/photo_memory.h"
#include "util/parallel.h"

namespace bordalys {

QImage allocatePhotoImage(int64_t width, int64_t height, const DecodeLimits& limits) {
    return moduleHost()->allocatePhotoImage(width, height, limits);
}

void checkImageSize(int64_t width, int64_t height, const DecodeLimits& limits) {
    moduleHost()->checkImageSize(width, height, limits);
}

DecodeLimits& pictureLimits() {
    return moduleHost()->pictureLimits();
}

int hardwareThreads() {
    return moduleHost()->hardwareThreads();
}

void parallelChunks(int count, int threads, const std::function<void(int, int)>& body) {
    moduleHost()->parallelChunks(count, threads, body);
}

} // namespace bordalys
