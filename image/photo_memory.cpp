#include "image/photo_memory.h"

#include "util/error.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <thread>
#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace bordalys {

#ifdef __linux__
namespace {

constexpr size_t kHugePage = size_t(2) << 20;
// Below this the gain is lost in the noise and small pictures stay with malloc.
constexpr size_t kLargePicture = size_t(16) << 20;

struct Mapping {
    void* start;
    size_t size;
};

void unmap(void* info) {
    auto* mapping = static_cast<Mapping*>(info);
    munmap(mapping->start, mapping->size);
    delete mapping;
}

} // namespace
#endif

QImage allocatePhotoImage(int64_t width, int64_t height, const DecodeLimits& limits) {
    checkImageSize(width, height, limits);
#ifdef __linux__
    const size_t bytes = size_t(width) * size_t(height) * 4;
    if (bytes >= kLargePicture) {
        // One huge page more than needed, so the pixels can start on a
        // huge-page boundary.
        const size_t size = (bytes + kHugePage - 1) / kHugePage * kHugePage + kHugePage;
        void* start = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (start != MAP_FAILED) {
            const auto address = reinterpret_cast<uintptr_t>(start);
            auto* pixels = reinterpret_cast<uchar*>((address + kHugePage - 1) / kHugePage * kHugePage);
            madvise(pixels, size - (pixels - static_cast<uchar*>(start)), MADV_HUGEPAGE);
            auto* mapping = new Mapping{start, size};
            QImage image(pixels, int(width), int(height), qsizetype(width) * 4, QImage::Format_ARGB32, unmap,
                         mapping);
            if (!image.isNull())
                return image;
            unmap(mapping);
        }
    }
#endif
    return allocateImage(width, height, QImage::Format_ARGB32, limits);
}

struct PagesAhead::Worker {
    std::thread thread;
};

PagesAhead::PagesAhead(QImage& image) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    const size_t bytes = size_t(image.sizeInBytes());
    if (bytes < kLargePicture)
        return;
    uchar* const bits = image.bits(); // detaches here, on the caller's thread, if it must
    const auto page = size_t(sysconf(_SC_PAGESIZE));
    auto* const first = reinterpret_cast<uchar*>(reinterpret_cast<uintptr_t>(bits) / page * page);
    const size_t length = size_t(bits + bytes - first);
    try {
        worker_ = new Worker;
        // From the top, in huge-page steps, as the decoder writes. Populating
        // maps the pages writable without writing into them, so the decoder's
        // rows, wherever it has got to, are never touched.
        worker_->thread = std::thread([first, length] {
            for (size_t done = 0; done < length; done += kHugePage) {
                const size_t n = std::min(kHugePage, length - done);
                if (madvise(first + done, n, MADV_POPULATE_WRITE) != 0)
                    return; // an older kernel: the decoder faults them itself
            }
        });
    } catch (const std::exception&) { // no thread to be had: slower, not wrong
        delete worker_;
        worker_ = nullptr;
    }
#else
    (void)image;
#endif
}

PagesAhead::~PagesAhead() {
    if (!worker_)
        return;
    if (worker_->thread.joinable())
        worker_->thread.join();
    delete worker_;
}

} // namespace bordalys
