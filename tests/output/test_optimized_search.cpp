#include "codecs/picture_loader.h"
#include "output/jpeg_encoder.h"
#include "output/output_fixtures.h"
#include "output/quality_search.h"
#include "requirements.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace bordalys;
using namespace bordalys::test;

namespace {

// Camera and scanner photos of the sample folder, and one made here.
const char* const kPhotos[] = {"exif/canon_pillow_flower.jpg", "iptc/gm_sunrise.jpg",
                               "exif/nikon_jhead_35mmequiv-tag.jpg", "comment/jhead_gps-many-digits.jpg",
                               "orientation/markers/pillow_hopper_orientation_3.jpg"};

// The first step whose file fits, else the floor: the walk that saving did
// with the standard tables.
int walk(const std::vector<qint64>& sizes, qint64 limit) {
    size_t i = 0;
    while (i + 1 < sizes.size() && sizes[i] > limit)
        ++i;
    return kQualitySteps[i];
}

} // namespace

// Over limits around each step's weight with the standard tables, the search
// with fitted tables lands on the same quality or a higher one, and at every
// quality its file decodes to the standard file's pixels.
TEST(OptimizedSearch, RealPhotosGetTheSameOrAHigherQualityWithTheSamePixels) {
    std::vector<Bitmap32> photos{withSpareRow(detailedPicture(400, 300, 11))};
    for (const char* name : kPhotos) {
        const QString path = sharedTestData() + "/" + name;
        REQUIRE_SAMPLE(path);
        photos.push_back(withSpareRow(loadPicture(path)));
    }
    for (const Bitmap32& photo : photos) {
        const int rows = photo.height() - 1;
        std::vector<qint64> standardSizes;
        for (const int q : kQualitySteps) {
            const QByteArray standard = encodeJpeg(photo, q, rows, HuffmanCoding::Standard);
            const QByteArray optimized = encodeJpeg(photo, q, rows);
            EXPECT_LE(optimized.size(), standard.size()) << photo.width() << " wide, quality " << q;
            EXPECT_EQ(QImage::fromData(optimized, "JPEG"), QImage::fromData(standard, "JPEG"))
                << photo.width() << " wide, quality " << q;
            standardSizes.push_back(standard.size());
        }
        for (const qint64 size : standardSizes) {
            for (const qint64 limit : {size - 1, size, (size + 1023) / 1024 * 1024}) {
                const QualityChoice chosen = chooseQuality(photo, rows, limit, MetadataSplice());
                EXPECT_GE(chosen.quality, walk(standardSizes, limit))
                    << photo.width() << " wide, limit " << limit;
            }
        }
    }
}
