/*
 * Renders one JPEG stored as 400 x 300 with EXIF orientation 6, with and without --no-orient, and
 * reads the original size back from the status2 line.
 */
#include "cli_run.h"
#include "exif/exif_fixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
using namespace exif_test;

// The tool opens photos as the program does: upright from their EXIF
// orientation unless asked not to.
TEST(CliOrientation, RenderTurnsUprightUnlessNoOrientIsGiven) {
    QTemporaryDir dir;
    const QString photo = writeFile(
        dir.filePath("o6.jpg"), withExif(encodeJpeg(cornerPicture(400, 300)), orientationBlock(false, 6)));
    // Orientation 6 asks for a quarter turn, so width and height change places: 400 x 300 is
    // reported as 300 x 400.
    const CliRun turned = runCli({"render", photo, "--out", dir.filePath("a.png"), "--set", "taillecadre=0"});
    ASSERT_EQ(turned.status, 0) << turned.err.toStdString();
    EXPECT_TRUE(turned.out.contains("status2: Taille d'origine de la Photo (L: 300 / H: 400)"))
        << turned.out.toStdString();
    const CliRun kept =
        runCli({"render", photo, "--out", dir.filePath("b.png"), "--no-orient", "--set", "taillecadre=0"});
    ASSERT_EQ(kept.status, 0) << kept.err.toStdString();
    EXPECT_TRUE(kept.out.contains("status2: Taille d'origine de la Photo (L: 400 / H: 300)"))
        << kept.out.toStdString();
}

} // namespace
