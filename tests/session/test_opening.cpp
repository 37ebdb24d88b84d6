/*
 * Builds small JPEGs in a temporary folder, some carrying an Exif orientation block, opens them
 * through a session and checks which stored corner ends up where. The corner colours of the test
 * picture identify the turn, so size and pixels together tell a rotation from a mirror image. One
 * test also renders and saves each photo, then reads the Orientation back from the written file
 * with a separate reader.
 */
#include "exif/exif_fixtures.h"
#include "session/session.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bordalys;
using namespace exif_test;

namespace {

// Opening through the session, as the windows, the batch run and the tool do.
TEST(Opening, OrientationSixTurnsClockwiseOnlyWhenAutoorientIsChecked) {
    QTemporaryDir dir;
    const QString photo =
        writeFile(dir.filePath("o6.jpg"),
                  withExif(encodeJpeg(cornerPicture(4000, 3000), 80), orientationBlock(true, 6)));
    Session session;
    session.ouvrirfichier(photo);
    const Bitmap32& p = session.photosource();
    // Both sides swap under a quarter turn: 4000 x 3000 becomes 3000 x 4000. This is fatal on
    // failure because the pixel reads below rely on these bounds.
    ASSERT_EQ(p.size(), QSize(3000, 4000));
    EXPECT_TRUE(nearColor(p.pixel(5, 5), kBottomLeft)); // the former bottom-left corner
    EXPECT_TRUE(nearColor(p.pixel(2994, 5), kTopLeft)); // the former top-left corner
    EXPECT_EQ(session.photoorig().size(), QSize(3000, 4000));
    EXPECT_EQ(session.crop().imgrecadree.size(), QSize(3000, 4000));
    EXPECT_EQ(session.donneesexif().orientationText(), QString::fromUtf8("CounterClockwise 90°"));
    EXPECT_EQ(session.thumbnail().width() > session.thumbnail().height(), true); // the file as stored

    // The photo is opened again after the change, and now keeps its stored 4000 x 3000.
    session.setAutoorient(false);
    session.ouvrirfichier(photo);
    EXPECT_EQ(session.photosource().size(), QSize(4000, 3000));
}

// The photo is what every viewer shows for the source, and the saved copy
// says so: its Orientation reads 1, whatever shape the source stored it in.
TEST(Opening, EveryOrientationOpensUprightAndSavesAsNormal) {
    QTemporaryDir dir;
    const QImage picture = cornerPicture(200, 100);
    const struct {
        uint16_t orientation, storedAs;
        // Orientation 5, for example, mirrors across the diagonal: the top-left corner stays and
        // the stored bottom-left corner moves to the top right.
        QRgb topLeft, topRight; // of the opened photo
    } cases[] = {
        {1, type::Short, kTopLeft, kTopRight},       {2, type::Short, kTopRight, kTopLeft},
        {3, type::Short, kBottomRight, kBottomLeft}, {4, type::Short, kBottomLeft, kBottomRight},
        {5, type::Short, kTopLeft, kBottomLeft},     {6, type::Short, kBottomLeft, kTopLeft},
        {7, type::Short, kBottomRight, kTopRight},   {8, type::Short, kTopRight, kBottomRight},
        {6, type::Long, kBottomLeft, kTopLeft},      {6, type::SLong, kBottomLeft, kTopLeft},
    };
    Session session;
    for (const bool bigEndian : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << c.orientation << " type " << c.storedAs << (bigEndian ? " MM" : " II"));
            session.ouvrirfichier(writeFile(
                dir.filePath("o.jpg"),
                withExif(encodeJpeg(picture), orientationBlock(bigEndian, c.orientation, c.storedAs))));
            const Bitmap32& p = session.photosource();
            // Values 5 to 8 swap width and height; 1 to 4 keep 200 x 100.
            const bool quarter = c.orientation >= 5;
            ASSERT_EQ(p.size(), quarter ? QSize(100, 200) : QSize(200, 100));
            EXPECT_TRUE(nearColor(p.pixel(5, 5), c.topLeft));
            // Six from the width is the same inset as x = 5 on the left: column 94 when turned,
            // 194 otherwise.
            EXPECT_TRUE(nearColor(p.pixel(p.width() - 6, 5), c.topRight));

            session.dessine();
            session.setOutputPath(dir.filePath("o_cadre.jpg"));
            session.enregistrerfichier();
            ExifReader saved;
            saved.readFile(session.outputPath());
            // The pixels are already upright, so a copied 6 would make a viewer turn the saved
            // photo a second time.
            EXPECT_EQ(saved.orientation(), 1);
        }
}

TEST(Opening, PhotosWithoutExifAreLeftAsStored) {
    QTemporaryDir dir;
    Session session;
    session.ouvrirfichier(writeFile(dir.filePath("plain.jpg"), encodeJpeg(cornerPicture(200, 100))));
    EXPECT_FALSE(session.donneesexif().hasExif());
    EXPECT_EQ(session.photosource().size(), QSize(200, 100));
    EXPECT_TRUE(nearColor(session.photosource().pixel(5, 5), kTopLeft));
}

} // namespace
