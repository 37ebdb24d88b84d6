/*
 * Runs the tool's render and model commands on pictures made in a temporary folder, then judges
 * them by exit status, printed lines, pixels of the written PNG and text of the saved model. The
 * photos come from writePhoto, which uses the one name photo.png: a second call in the same folder
 * replaces the first picture, and a photo.bdc beside it applies to any later render there. That
 * makes the order of steps matter where a test writes such a file between two runs.
 */
#include "cli_photo.h"
#include "cli_run.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(CliRender, PrintsTheRenderLinesAndWritesTheResultWithItsSpareRow) {
    QTemporaryDir dir;
    const QString out = dir.filePath("r.png");
    const CliRun r = runCli(
        {"render", writePhoto(dir, 3000, 2000), "--out", out, "--set", "tailleombre=10", "--set", "supl=40"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The numbers follow from one another: 750 less two borders of 40 and a shadow of 10 leaves
    // 660, and 660 x 2 / 3 = 440. The corners of the photo are then 40,40 and 700,480. The height
    // is 440 + 80 + 10 + 40 for supl = 570, and the spare row makes the written picture 571 high.
    EXPECT_EQ(r.out, QString::fromUtf8("result: 750x571\n"
                                       "rectphoto: 40,40,700,480\n"
                                       "taillemax: 750\n"
                                       "status0: Taille Photo(L: 660 / H: 440) = 1.500\n"
                                       "status1: Taille Photo encadrée (L: 750 / H: 570) = 1.316\n"
                                       "status2: Taille d'origine de la Photo (L: 3000 / H: 2000) = 1.500\n"
                                       "status3: Poids Maxi : 150 Ko \n"
                                       "written: ") +
                         out + "\n");
    const QImage written(out);
    EXPECT_EQ(written.size(), QSize(750, 571));
    // Row 570 is the last one, the spare row, and it is white.
    EXPECT_EQ(written.pixel(0, 570), 0xFFFFFFFFu);
    // An opaque result is written without an alpha channel: colour type 2 in IHDR.
    QFile png(out);
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    // The colour type is byte 25 of a PNG: 8 bytes of signature, 8 of chunk length and name, 4
    // each for width and height, and 1 for the bit depth come before it.
    EXPECT_EQ(int(png.read(26).at(25)), 2);
}

TEST(CliRender, RatiosFollowTheLocale) {
    QTemporaryDir dir;
    const CliRun r =
        runCli({"render", writePhoto(dir, 600, 400), "--out", dir.filePath("r.png")}, "fr_FR.UTF-8");
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Qt knows the French number format whether or not the system has the locale.
    EXPECT_TRUE(r.out.contains("status0: Taille Photo(L: 600 / H: 400) = 1,500\n")) << r.out.toStdString();
    // A photo smaller than the limit is not enlarged: 600 plus two borders of 40 gives 680.
    EXPECT_TRUE(r.out.contains("taillemax: 680\n")) << r.out.toStdString();
}

TEST(CliRender, BadArgumentsExitTwoAndUnreadablePhotosExitOne) {
    QTemporaryDir dir;
    const QString photo = writePhoto(dir, 10, 10);
    // Everything wrong with the command line gives 2, from an unknown field or a value of the
    // wrong kind to an unknown command; only the photo that is not there gives 1.
    const struct {
        QStringList args;
        int status;
    } cases[] = {
        {{"render", photo}, 2}, // no --out
        {{"render", photo, "--out", dir.filePath("r.png"), "--set", "nosuchfield=1"}, 2},
        {{"render", photo, "--out", dir.filePath("r.png"), "--set", "taillecadre=grand"}, 2},
        {{"render", photo, "--out", dir.filePath("r.png"), "--set", "repet=11"}, 2}, // out of range
        {{"render", photo, "--out", dir.filePath("r.png"), "--bogus"}, 2},
        {{"nosuchcommand"}, 2},
        {{"render", dir.filePath("missing.png"), "--out", dir.filePath("r.png")}, 1},
    };
    for (const auto& c : cases) {
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.join(' ').toStdString();
        EXPECT_FALSE(r.err.trimmed().isEmpty());
        // After trimming, a single line has no newline left, so any count above 0 means the
        // message ran over several lines.
        EXPECT_EQ(r.err.trimmed().count('\n'), 0) << r.err.toStdString(); // one line
    }
}

} // namespace

namespace {

TEST(CliRender, APatternFrameTilesThePictureNamedByMotifpath) {
    QTemporaryDir dir;
    QImage pattern(16, 16, QImage::Format_RGB32);
    // One flat colour makes the check independent of where the tiles start.
    pattern.fill(0xFFCC2211);
    const QString patternPath = dir.filePath("motif.png");
    ASSERT_TRUE(pattern.save(patternPath));
    const QString out = dir.filePath("r.png");
    const CliRun r = runCli({"render", writePhoto(dir, 600, 400), "--out", out, "--set", "typecadre=2",
                             "--set", "motifpath=" + patternPath});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QImage written(out);
    // With the default border of 40, the point 10,10 is in the band, while 300,200 is well inside
    // the photo and keeps the grey of writePhoto.
    EXPECT_EQ(written.pixel(10, 10), 0xFFCC2211u);   // the band
    EXPECT_EQ(written.pixel(300, 200), 0xFF808080u); // the photo
}

} // namespace

namespace {

TEST(CliRender, ATypeGivenWithSetFollowsTheTypeRules) {
    QTemporaryDir dir;
    const QString model = dir.filePath("flou.bdm");
    // The two settings contradict each other on purpose: the frame type decides about the outer
    // shadow, so the explicit false must not reach the model.
    const CliRun r = runCli({"model", "--out", model, "--set", "typecadre=1", "--set", "ombreexterne=false"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QFile f(model);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("ombre externe=TRUE\r\n")); // "Image Flou  " always shades outside
}

TEST(CliRender, SetValuesFollowTheRulesOfTheirControls) {
    QTemporaryDir dir;
    const QString out = dir.filePath("r.png");
    const CliRun red = runCli({"render", writePhoto(dir, 300, 200), "--out", out, "--set", "cadrecolor=255"});
    ASSERT_EQ(red.status, 0) << red.err.toStdString();
    // The value given is in the order where red is the lowest byte, while QImage's pixel has red
    // above green and blue.
    EXPECT_EQ(QImage(out).pixel(10, 10), 0xFFFF0000u); // 0x0000FF is red

    const QString model = dir.filePath("m.bdm");
    // Only one member of each pair is set, and the model must show the other one switched off:
    // texted turns textec off, and the left shadow turns the right one off.
    const CliRun r = runCli({"model", "--out", model, "--set", "texted=true", "--set", "ombregauche=true"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QFile f(model);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    for (const char* line :
         {"textec=FALSE\r\n", "texted=TRUE\r\n", "ombre a droite=FALSE\r\n", "ombre a gauche=TRUE\r\n"})
        EXPECT_TRUE(text.contains(line)) << line;

    // On the defaults textec is the button that is down, so releasing it without pressing another
    // would leave none, and the value is refused.
    const CliRun none = runCli({"render", writePhoto(dir, 300, 200), "--out", out, "--set", "textec=false"});
    EXPECT_EQ(none.status, 2);
    // Judged on the photo's own parameters, where another button is down.
    QFile own(dir.filePath("photo.bdc"));
    // Written only after the run above, which has to see the defaults and not these parameters.
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("[cadre]\r\ntextec=FALSE\r\ntexted=TRUE\r\n");
    own.close();
    // The same --set is accepted now, because texted is already down in the photo's parameters. It
    // names the photo already there instead of making it again.
    const CliRun up = runCli({"render", dir.filePath("photo.png"), "--out", out, "--set", "textec=false"});
    EXPECT_EQ(up.status, 0) << up.err.toStdString();
}

} // namespace
