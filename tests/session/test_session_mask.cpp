// The mask picture of a "Masque" set: read when the set is applied, kept
// between renders, and left as it was when a set names a picture that cannot
// be read.

#include "session/session.h"

#include "settings/settings_io.h"
#include "util/error.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bordalys;

namespace {

// Writes a mask set as a settings file and returns its path. A failed write is recorded as a test
// failure but the path still comes back. The layer rectangle is fixed at 100 x 100 with its corner
// at (10, 20), which the pixel checks below depend on.
QString writeModel(const QTemporaryDir& dir, const QString& name, const QString& maskPath, bool masquescale) {
    FrameSettings s;
    s.typecadre = Masque;
    s.motifpath = maskPath;
    s.masquescale = masquescale;
    s.rectlayer = {10, 20, 110, 120};
    const QString path = dir.filePath(name);
    IniStorage storage(path);
    EXPECT_TRUE(enregistrevaleurs(storage, s));
    return path;
}

TEST(SessionMask, AppliedSetReadsTheMaskOnceAndPlacesItAtRectlayer) {
    QTemporaryDir dir;
    QImage picture(50, 50, QImage::Format_RGB32);
    picture.fill(0xFFFFFFFF);
    picture.setPixel(0, 0, 0xFF112233);
    const QString maskPath = dir.filePath("masque.png");
    ASSERT_TRUE(picture.save(maskPath));
    QImage photo(200, 100, QImage::Format_RGB32);
    photo.fill(0xFF808080);
    ASSERT_TRUE(photo.save(dir.filePath("photo.png")));

    Session session;
    session.chargevaleurs(IniStorage(writeModel(dir, "main.bdm", maskPath, false)));
    const MaskLayer& layer = session.masklayer();
    ASSERT_EQ(layer.bitmap.size(), QSize(50, 50));
    // White in the picture becomes fully transparent: the colour bits stay and alpha drops to 0.
    EXPECT_EQ(layer.bitmap.pixel(1, 1), 0x00FFFFFFu);
    EXPECT_EQ(layer.location, (FloatRect{10, 20, 110, 120}));
    EXPECT_EQ(layer.rubberband.location, layer.location);
    EXPECT_TRUE(layer.rubberband.active); // placed by hand

    session.ouvrirfichier(dir.filePath("photo.png"));
    // The address of the pixel buffer is compared, not its content, so a second read of an
    // identical picture would normally show up as a new buffer.
    const uchar* pixels = session.masklayer().bitmap.image().constBits();
    for (int i = 0; i < 2; ++i) {
        const RenderResult& r = session.dessine();
        // The 50 x 50 mask fills 100 x 100, a factor of 2, so its pixel (0, 0) covers x 10 to 11
        // and y 20 to 21.
        EXPECT_EQ(r.result.pixel(10, 20), 0xFF112233u); // the mask's one dark pixel, stretched to 2 x 2
        // Less the offset this is (35, 30) in the layer, so mask pixel (17, 15), which is white
        // and lets the grey photo through.
        EXPECT_EQ(r.result.pixel(45, 50), 0xFF808080u); // the photo under a transparent part
        EXPECT_EQ(session.masklayer().bitmap.image().constBits(), pixels); // never read again
    }

    // A copy, since a reference would follow the session's own bitmap and compare it with itself.
    const Bitmap32 before = session.masklayer().bitmap;
    const QString absent = dir.filePath("absent.png");
    try {
        session.chargevaleurs(IniStorage(writeModel(dir, "broken.bdm", absent, true)));
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(absent)) << e.message().toStdString();
    }
    EXPECT_EQ(session.masklayer().bitmap, before);
}

// A .bdc file with the photo's base name is picked up when that photo opens. Both photos are the
// same readable picture, so the second opening can fail only because its set names a mask that
// does not exist.
TEST(SessionMask, APhotosOwnMaskSetBringsItsPictureOrChangesNothing) {
    QTemporaryDir dir;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(0xFF000000);
    const QString maskPath = dir.filePath("masque.png");
    ASSERT_TRUE(picture.save(maskPath));
    QImage photo(200, 100, QImage::Format_RGB32);
    photo.fill(0xFF808080);
    ASSERT_TRUE(photo.save(dir.filePath("framed.png")));
    ASSERT_TRUE(photo.save(dir.filePath("broken.png")));
    writeModel(dir, "framed.bdc", maskPath, false);
    writeModel(dir, "broken.bdc", dir.filePath("absent.png"), false);

    Session session;
    session.ouvrirfichier(dir.filePath("framed.png"));
    EXPECT_EQ(session.settings().typecadre, Masque);
    EXPECT_EQ(session.masklayer().bitmap.size(), QSize(40, 30));

    const Bitmap32 before = session.masklayer().bitmap;
    EXPECT_THROW(session.ouvrirfichier(dir.filePath("broken.png")), Error);
    // Photo, settings and mask must still belong together: all three are those of the first
    // opening.
    EXPECT_EQ(session.photoPath(), dir.filePath("framed.png"));
    EXPECT_EQ(session.settings().motifpath, maskPath);
    EXPECT_EQ(session.masklayer().bitmap, before);
}

} // namespace
