#include "session/session.h"
#include "exif/exif_fixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bordalys;
using namespace exif_test;

namespace {

// Opening through the session, as the windows, the batch run and the tool do.
TEST(Opening, OrientationSixTurnsClockwiseOnlyWhenAutoorientIsChecked) {
    QTemporaryDir dir;
    const QString photo = writeFile(dir.filePath("o6.jpg"),
                                    withExif(encodeJpeg(cornerPicture(4000, 3000), 80), orientationBlock(true, 6)));
    Session session;
    session.ouvrirfichier(photo);
    const Bitmap32& p = session.photosource();
    ASSERT_EQ(p.size(), QSize(3000, 4000));
    EXPECT_TRUE(nearColor(p.pixel(5, 5), kBottomLeft));  // the former bottom-left corner
    EXPECT_TRUE(nearColor(p.pixel(2994, 5), kTopLeft));  // the former top-left corner
    EXPECT_EQ(session.photoorig().size(), QSize(3000, 4000));
    EXPECT_EQ(session.crop().imgrecadree.size(), QSize(3000, 4000));
    EXPECT_EQ(session.donneesexif().orientationText(), QString::fromUtf8("CounterClockwise 90°"));
    EXPECT_EQ(session.thumbnail().width() > session.thumbnail().height(), true); // the file as stored

    session.setAutoorient(false);
    session.ouvrirfichier(photo);
    EXPECT_EQ(session.photosource().size(), QSize(4000, 3000));
}

TEST(Opening, MirroredOrientationsAndPhotosWithoutExifAreLeftAsStored) {
    QTemporaryDir dir;
    const QImage picture = cornerPicture(200, 100);
    Session session;
    for (uint16_t orientation : {2, 4, 5, 7}) {
        session.ouvrirfichier(writeFile(dir.filePath(QString("o%1.jpg").arg(orientation)),
                                        withExif(encodeJpeg(picture), orientationBlock(false, orientation))));
        EXPECT_EQ(session.photosource().size(), QSize(200, 100)) << orientation;
        EXPECT_TRUE(nearColor(session.photosource().pixel(5, 5), kTopLeft)) << orientation;
    }
    session.ouvrirfichier(writeFile(dir.filePath("plain.jpg"), encodeJpeg(picture)));
    EXPECT_FALSE(session.donneesexif().hasExif());
    EXPECT_TRUE(nearColor(session.photosource().pixel(5, 5), kTopLeft));
}

} // namespace
