#pragma once
// The pixel memory of a decoded photo. A 24-megapixel ARGB32 picture is
// 96 MB; taken in 4 KB pages its first write costs a fault per page, a fifth
// of the whole JPEG decoding time. Large pictures are taken in 2 MB pages
// where the system offers them.

#include "image/decode_limits.h"

#include <QImage>

namespace bordalys {

// An uninitialised Format_ARGB32 image of that size, after checkImageSize;
// throws Error when the memory cannot be had.
QImage allocatePhotoImage(int64_t width, int64_t height, const DecodeLimits& limits);

// The kernel zeroes each page of a fresh picture on its first write, in the
// writer's time: 10 to 90 ms for a 24-megapixel photo. A decoder that fills
// its picture from the top keeps one of these while it works: another core
// faults the pages in ahead of it, without touching their contents. The
// destructor waits for that core to be done. Small pictures, and systems
// that cannot populate pages without writing them, are left alone.
class PagesAhead {
public:
    explicit PagesAhead(QImage& image);
    ~PagesAhead();
    PagesAhead(const PagesAhead&) = delete;
    PagesAhead& operator=(const PagesAhead&) = delete;

private:
    struct Worker;
    Worker* worker_ = nullptr;
};

} // namespace bordalys
