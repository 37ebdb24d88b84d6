#include "image/photo_memory.h"
#include "util/peak_memory.h"

#include <gtest/gtest.h>

using namespace bordalys;

// Pages faulted in on another core while the decoder writes from the top:
// every row written stays as written, and the whole picture is resident
// once the faulting is done, written or not.
TEST(PhotoMemory, PagesAheadNeverTouchWhatTheDecoderWrites) {
    QImage photo = allocatePhotoImage(4000, 2000, DecodeLimits{}); // 32 MB
    ASSERT_FALSE(photo.isNull());
    const int64_t before = residentBytes();
    {
        const PagesAhead ahead(photo);
        for (int y = 0; y < photo.height() / 2; ++y) {
            auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
            for (int x = 0; x < photo.width(); ++x)
                line[x] = QRgb(0xFF000000u | uint32_t(x * 31 + y));
        }
    }
    if (before > 0) {
        EXPECT_GE(residentBytes() - before, photo.sizeInBytes() * 9 / 10)
            << "the lower half was faulted in too";
    }
    for (int y = 0; y < photo.height() / 2; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(photo.constScanLine(y));
        for (int x = 0; x < photo.width(); ++x)
            ASSERT_EQ(line[x], QRgb(0xFF000000u | uint32_t(x * 31 + y))) << x << "," << y;
    }
}
