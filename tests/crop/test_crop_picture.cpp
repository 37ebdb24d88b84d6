/*
 * Follows a crop from the selection to the saved JPEG. cropPlan() turns a selection with
 * fractional edges into whole source pixels and an output size, and cropPicture() copies or
 * stretches those pixels into a new bitmap. recadrer() makes the crop the current picture and
 * selects all of it, and saveCroppedPhoto() writes a crop with the metadata of the photo it came
 * from. The pictures are built in memory in plain colours, so a wrong row or column shows as a
 * wrong colour; files are used only for the saving tests.
 */
#include "crop_support.h"

#include "crop/crop_data.h"
#include "crop/crop_picture.h"
#include "exif/exif_fixtures.h"
#include "output/metadata_splice.h"
#include "util/error.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bordalys;

namespace {

// The source runs between the rounded corners, while the size is the rounded extent of the
// selection, so the two may differ by one. Edges 156.5 and 1843.5 round to 156 and 1844, which is
// 1688 source rows for an extent of 1687.
TEST(CropPlan, CornersAreRoundedHalvesToEvenAndOutsidePartsCut) {
    const QSize picture(3000, 2000);
    const struct {
        SelRect selection;
        std::optional<CropPlan> expected;
    } cases[] = {
        // 2999 x 1963 from (0, 18)-(2999, 1982): the 1964 source rows are stretched to 1963.
        {{0, 18.5, 2999, 1981.5}, CropPlan{QRect(0, 18, 2999, 1964), QSize(2999, 1963)}},
        {{0, 156.5, 2999, 1843.5}, CropPlan{QRect(0, 156, 2999, 1688), QSize(2999, 1687)}},
        {{500, 0, 2500, 2000}, CropPlan{QRect(500, 0, 2000, 2000), QSize(2000, 2000)}},
        // "Libre" partly outside: only the photo's own pixels.
        {{-100, -50, 500, 300}, CropPlan{QRect(0, 0, 500, 300), QSize(500, 300)}},
        {{2500, 1500, 3300, 2400}, CropPlan{QRect(2500, 1500, 500, 500), QSize(500, 500)}},
        // Thinner than a pixel, the rounded edges meet: the pixel at the edge,
        // at least 1 x 1, also at the picture's far side.
        {{1.5, 0, 2.4f, 10}, CropPlan{QRect(2, 0, 1, 10), QSize(1, 10)}},
        {{0, 499.5, 1, 500.5}, CropPlan{QRect(0, 500, 1, 1), QSize(1, 1)}},
        {{2999.6f, 0, 2999.9f, 10}, CropPlan{QRect(2999, 0, 1, 10), QSize(1, 10)}},
        // Nothing to crop: empty or wholly outside.
        {{-1, -1, -1, -1}, std::nullopt},
        {{3100, 0, 3500, 100}, std::nullopt},
        {{10, 10, 10, 50}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto plan = cropPlan(c.selection, picture);
        // Fatal on a mismatch, because both optionals are dereferenced below once plan is known to
        // hold a value.
        ASSERT_EQ(plan.has_value(), c.expected.has_value()) << c.selection.Left;
        if (!plan)
            continue;
        EXPECT_EQ(plan->source, c.expected->source);
        EXPECT_EQ(plan->size, c.expected->size);
    }
}

// Rows 2 and 3 red, the others blue.
Bitmap32 bandedPicture() {
    Bitmap32 b(4, 6);
    b.clear(0xFF0000FF);
    // The rectangle is x, y, width, height: it starts at row 2 and is 2 rows high. It must come
    // after clear(), which fills every row.
    b.fillRect(QRect(0, 2, 4, 2), 0xFFFF0000);
    return b;
}

TEST(CropPicture, CopiesOrStretchesOnlyTheSourceRectangle) {
    const Bitmap32 picture = bandedPicture();
    // (0, 1.5)-(4, 4.5): 3 rows wanted, source rows 2 and 3 stretched to them.
    const auto stretched = cropPlan({0, 1.5f, 4, 4.5f}, picture.size());
    // Edges 1.5 and 4.5 round to 2 and 4, so the source is rows 2 and 3 while the extent asks for
    // 3 rows.
    ASSERT_TRUE(stretched);
    const Bitmap32 a = cropPicture(picture, *stretched);
    ASSERT_EQ(a.size(), QSize(4, 3));
    // Any blue here would mean that the stretch had read rows 1 or 4, beside the source rectangle.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(a.pixel(x, y), 0xFFFF0000u) << x << "," << y;

    // Source and size agree, so this is a plain copy. The crop starts at row 1 of the picture: its
    // row 0 is blue, and its rows 1 and 2 are the red rows 2 and 3.
    const Bitmap32 b = cropPicture(picture, CropPlan{QRect(1, 1, 2, 3), QSize(2, 3)});
    ASSERT_EQ(b.size(), QSize(2, 3));
    EXPECT_EQ(b.pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(b.pixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(b.pixel(1, 2), 0xFFFF0000u);
    EXPECT_EQ(picture.pixel(1, 1), 0xFF0000FFu); // the picture itself is untouched
}

TEST(Recadrer, ASquareOnAOnePixelWidePictureCropsToOnePixel) {
    Bitmap32 photo(1, 1000);
    photo.clear(0xFF0000FF);
    // The centred square has side 1 and spans 499.5 to 500.5. Both edges round to the even 500, so
    // row 500 is the one that must survive, and it alone is red.
    photo.setPixel(0, 500, 0xFFFF0000);
    CropData d = cropDataFor(photo);
    d.fmtsel = FormatCarre;
    d.selectAll(kExampleFrame);
    ASSERT_TRUE(d.recadrer());
    ASSERT_EQ(d.imgrecadree.size(), QSize(1, 1));
    EXPECT_EQ(d.imgrecadree.pixel(0, 0), 0xFFFF0000u);
}

// The selection is 2999 x 1963 with its top at 18.5. After the crop, picture and location both
// describe the new picture, with its origin back at 0, 0.
TEST(Recadrer, CropsToTheSelectionThenSelectsTheWholeNewPicture) {
    CropData d = cropDataFor(Bitmap32(3000, 2000));
    d.fmtsel = FormatCadre4x3;
    d.selectAll(kExampleFrame);
    ASSERT_TRUE(d.recadrer());
    EXPECT_EQ(d.imgrecadree.size(), QSize(2999, 1963));
    EXPECT_EQ(d.picture, QSize(2999, 1963));
    EXPECT_EQ(d.location, (SelRect{0, 0, 2999, 1963}));
    EXPECT_EQ(d.status,
              "Dimensions de la selection :  2999 x  1963  Dimmensions de la photo :  2999 x  1963");
    EXPECT_DOUBLE_EQ(d.rapportorig, 1.5); // the opened photo's, not the crop's

    // Emptying selrect alone is enough for a refusal, even though location still spans the
    // picture. The earlier crop must then stay as it was.
    d.selrect = SelRect{};
    EXPECT_FALSE(d.recadrer());
    EXPECT_EQ(d.imgrecadree.size(), QSize(2999, 1963));
}

TEST(CropNames, ProposesUnderscoreOneAndAddsJpg) {
    EXPECT_EQ(proposedCropName("/photos/vacances.JPG"), "/photos/vacances_1.jpg");
    EXPECT_EQ(proposedCropName("/photos/IMG_0042.jpeg"), "/photos/IMG_0042_1.jpg");
    // The dot belongs to the folder, so only the file name may be searched for an extension.
    EXPECT_EQ(proposedCropName("/mes.photos/scan"), "/mes.photos/scan_1.jpg");
}

// The first luminance quantiser of a baseline stream: 2 at quality 95
// (16 x 10% rounded), 3 at 90.
int firstLuminanceQuantiser(const QByteArray& jpeg) {
    // FF DB opens a quantisation table segment: two marker bytes, two of length, one for precision
    // and table number, then the first quantiser at offset 5. The cast keeps values above 127
    // positive where char is signed.
    const qsizetype dqt = jpeg.indexOf("\xFF\xDB");
    return dqt < 0 ? -1 : uint8_t(jpeg[dqt + 5]);
}

TEST(SaveCroppedPhoto, WritesQuality95WithTheOpenedPhotosMetadata) {
    QTemporaryDir dir;
    const QString source =
        exif_test::writeFile(dir.filePath("source.jpg"),
                             exif_test::withExif(exif_test::encodeJpeg(exif_test::cornerPicture(120, 80)),
                                                 exif_test::orientationBlock(false, 6)));
    Bitmap32 crop(60, 40);
    crop.clear(0xFF336699);
    const QString out = dir.filePath("source_1.jpg");
    saveCroppedPhoto(crop, source, out);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    // Reads the quality from the file itself: a quantiser of 3 would mean that it had been saved
    // at 90.
    EXPECT_EQ(firstLuminanceQuantiser(written), 2);
    const SourceMetadata meta = readSourceMetadata(written);
    EXPECT_FALSE(meta.exif.isEmpty());
    EXPECT_TRUE(meta.exif.contains("Canon"));
    // The source is 120 x 80: the crop borrows its metadata, never its pixels or dimensions.
    EXPECT_EQ(QImage::fromData(written).size(), QSize(60, 40));

    // A source without metadata (a PNG) lends nothing; the crop is written all the same.
    const QString png = dir.filePath("source.png");
    ASSERT_TRUE(exif_test::cornerPicture(20, 20).save(png));
    saveCroppedPhoto(crop, png, dir.filePath("b.jpg"));
    EXPECT_EQ(QImage(dir.filePath("b.jpg")).size(), QSize(60, 40));
}

TEST(SaveCroppedPhoto, AFailedWriteThrowsAndLeavesTheTargetAlone) {
    QTemporaryDir dir;
    Bitmap32 crop(8, 8);
    crop.clear(0xFF000000);
    EXPECT_THROW(saveCroppedPhoto(crop, dir.filePath("none.jpg"), dir.filePath("no/such/x.jpg")), Error);
    // This target lies in a folder that exists, so the empty bitmap is what makes the save fail,
    // and no y.jpg may be left behind.
    EXPECT_THROW(saveCroppedPhoto(Bitmap32(), dir.filePath("none.jpg"), dir.filePath("y.jpg")), Error);
    EXPECT_FALSE(QFile::exists(dir.filePath("y.jpg")));
}

} // namespace
