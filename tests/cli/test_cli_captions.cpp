// Texts, EXIF block and mask frames through bordalys-cli, as a script gets them.

#include "cli_photo.h"
#include "cli_run.h"
#include "render/ink.h"
#include "render/text_measure.h"
#include "settings/font_storage.h"
#include "settings/ini_storage.h"
#include "settings/settings_io.h"

#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bordalys;
using bordalys::test_ink::inkBox;

namespace {

QString writeSettings(const QTemporaryDir& dir, const QString& name, const FrameSettings& s) {
    const QString path = dir.filePath(name);
    IniStorage storage(path);
    // An ASSERT_ macro leaves through a plain return, which does not compile in a function
    // returning QString, hence EXPECT_TRUE. A failed write is recorded and the path is returned
    // all the same.
    EXPECT_TRUE(enregistrevaleurs(storage, s));
    return path;
}

TEST(CliCaptions, TextsComeFromSetWithTheFontsOfTheSettingsFile) {
    QTemporaryDir dir;
    FrameSettings s;
    s.fonttitre.Color = clRed;
    setFontHeight(s.fonttitre, -20);
    // Font colours hold blue in the high byte, so 0xFF0000 here is the 0xFF0000FF looked for in
    // the result.
    s.fontsignature.Color = 0xFF0000; // blue
    s.texted = true;                  // title 1 right-aligned
    s.textec = false;
    s.textelis = false;
    s.lis2color = clGreen; // away from the title's red
    const QString settings = writeSettings(dir, "cadres.ini", s);
    const QString out = dir.filePath("r.png");
    const CliRun r = runCli({"render", writePhoto(dir, 600, 400), "--out", out, "--settings", settings,
                             "--set", "titre=Les Calanques", "--set", "signature=JD"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The braces matter: with parentheses this line would declare a function taking a QImage named
    // out.
    const Bitmap32 written{QImage(out)};
    // 600 x 400 plus 40 pixels of frame on each side is 680 x 480, and one spare row below makes
    // 481. An ASSERT, since the rectangles below count on these sizes.
    ASSERT_EQ(written.size(), QSize(680, 481));

    // Right-aligned: its advance ends T from the right edge, centred in the bottom band.
    const int tw = textExtent(written.image(), s.fonttitre, "Les Calanques").width;
    const QRect title = inkBox(written, 0xFFFF0000, 40, QRect(0, 440, 680, 40));
    ASSERT_FALSE(title.isNull());
    // QRect::right() is the last column inside, hence the + 1 to get the edge. The title ends near
    // 640 and starts near 640 - tw.
    EXPECT_NEAR(title.right() + 1, 680 - 40, 3);
    EXPECT_NEAR(title.left(), 680 - 40 - tw, 3);
    EXPECT_NEAR(title.center().y(), 460, 4);
    // The signature inside the photo's bottom-right corner.
    const QRect signature = inkBox(written, 0xFF0000FF, 60, QRect(40, 40, 600, 400));
    ASSERT_FALSE(signature.isNull());
    // The photo ends at x = 640 and y = 440: the ink stops about 10 pixels before the right edge,
    // and its last row lies between 434 and 439.
    EXPECT_NEAR(signature.right() + 1, 640 - 10, 3);
    EXPECT_LE(signature.bottom(), 440 - 1);
    EXPECT_GE(signature.bottom(), 440 - 6);
}

TEST(CliCaptions, MaskFromSetOrFromAModelAndAMaskThatCannotBeRead) {
    QTemporaryDir dir;
    QImage mask(100, 100, QImage::Format_RGB32);
    mask.fill(0xFFFFFFFF);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 10; ++x)
            mask.setPixel(x, y, 0xFF30A050); // a band down the left side
    const QString maskPath = dir.filePath("masque.png");
    ASSERT_TRUE(mask.save(maskPath));
    const QString photo = writePhoto(dir, 600, 400);
    const QString out = dir.filePath("r.png");

    // Automatic: the mask covers the frame, 680 x 480; its band is 68 pixels wide.
    CliRun r =
        runCli({"render", photo, "--out", out, "--set", "typecadre=4", "--set", "motifpath=" + maskPath});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QImage written(out);
    EXPECT_EQ(written.pixel(5, 240), 0xFF30A050u);
    // 10 of the mask's 100 columns, stretched over 680 pixels, cover columns 0 to 67: this is the
    // last one of the band.
    EXPECT_EQ(written.pixel(67, 240), 0xFF30A050u);
    EXPECT_EQ(written.pixel(300, 240), 0xFF808080u);

    // A model placing it by hand at rectlayer.
    FrameSettings s;
    s.typecadre = Masque;
    s.motifpath = maskPath;
    s.masquescale = false;
    // Left, top, right and bottom in the result's pixels. The mask is 100 wide here, so its band
    // stays 10 wide and covers x = 100 to 109: 105 is green and 115 shows the photo.
    s.rectlayer = {100, 50, 200, 150};
    const QString model = writeSettings(dir, "masque.bdm", s);
    r = runCli({"render", photo, "--out", out, "--settings", model});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    written = QImage(out);
    EXPECT_EQ(written.pixel(105, 100), 0xFF30A050u);
    EXPECT_EQ(written.pixel(5, 240), 0xFFFFFFFFu); // the frame is bare
    EXPECT_EQ(written.pixel(115, 100), 0xFF808080u);

    const QString unreadable = dir.filePath("abîmé.png");
    QFile f(unreadable);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    // Closed before the run, as the text may still sit in QFile's buffer while the tool reads the
    // file from another process.
    f.close();
    const QString none = dir.filePath("none.png");
    r = runCli({"render", photo, "--out", none, "--set", "typecadre=4", "--set", "motifpath=" + unreadable});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(unreadable)) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(none));
}

TEST(CliCaptions, TheEXIFBlockPlaceWidensOrLengthensTheResult) {
    QTemporaryDir dir;
    const QString photo = writePhoto(dir, 600, 400);
    const struct {
        QString posexif;
        QSize notLessThan;
    } cases[] = {{"0", {690, 481}}, {"1", {690, 481}}, {"2", {680, 491}}};
    for (const auto& c : cases) {
        const CliRun r = runCli({"render", photo, "--out", dir.filePath("r.png"), "--set", "infosexifs=true",
                                 "--set", "posexif=" + c.posexif});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        const QImage written(dir.filePath("r.png"));
        // Lower bounds, not exact sizes: without the block the result is 680 x 481, and places 0
        // and 1 must add at least 10 columns, place 2 at least 10 rows.
        EXPECT_GE(written.width(), c.notLessThan.width()) << c.posexif.toStdString();
        EXPECT_GE(written.height(), c.notLessThan.height()) << c.posexif.toStdString();
    }
}

} // namespace
