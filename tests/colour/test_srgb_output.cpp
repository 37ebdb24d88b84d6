// "Convertir en sRGB": the photo converted before it is framed, the file
// carrying a compact sRGB profile counted by the weight limit; off, the
// file is the one saved before the setting existed, whether the render was
// for a screen or not.

#include "cli_run.h"
#include "colour_samples.h"
#include "file_bytes.h"

#include "batch/batch_run.h"
#include "codecs/embedded_profile.h"
#include "codecs/picture_loader.h"
#include "colour/colour_transform.h"
#include "session/session.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bordalys;
using namespace colour_test;

namespace {

// Each test gets its own temporary folder holding one JPEG of the patch picture, tagged with the
// Adobe RGB profile. dir must stay declared before photo, whose initialiser calls it.
struct SrgbOutput : ::testing::Test {
    QTemporaryDir dir;
    QString photo = dir.filePath("adobe.jpg");
    QByteArray adobe = adobeRgbProfile();

    void SetUp() override { ASSERT_TRUE(writeAll(photo, jpegWithProfile(patchPicture(), adobe))); }

    // Opens, sets and renders, in that order, since the settings are meant for the photo just
    // opened. tailleko is written on each call, so leaving it out puts the limit back to 0.
    // taillemax stays at 300 so that files from different sessions can be compared byte for byte.
    static void frame(Session& s, const QString& path, bool convsrgb, int tailleko = 0) {
        s.ouvrirfichier(path);
        s.editSettings([&](FrameSettings& f) {
            f.taillemax = 300;
            f.tailleko = tailleko;
            f.convsrgb = convsrgb;
        });
        s.dessine();
    }
    // Gives the bytes on disk rather than anything the session reports. The caller must have run
    // frame() first.
    QByteArray saved(Session& s, const QString& name) {
        s.setOutputPath(dir.filePath(name));
        s.enregistrerfichier();
        return readAll(dir.filePath(name));
    }
    // Each patch of the render against lcms2's conversion of the decoded source pixel.
    void expectPatchesConverted(const RenderResult& r, const Bitmap32& source, int tolerance) {
        // The frame moves and scales the photo, so the render is read at the patch's centre inside
        // rectphoto, while the source is read at the same patch's x on row 30. source must be the
        // unconverted decoding: the helper applies the conversion from adobe itself.
        for (int i = 0; i < 4; ++i) {
            const QPoint at = patchCentre(i, r.rectphoto.toQRect());
            const TColor32 want =
                referenceConversion(adobe, {}, source.pixel(patchCentre(i, source.boundsRect()).x(), 30));
            EXPECT_EQ(colourMismatch(r.result.pixel(at.x(), at.y()), want, tolerance), "") << "patch " << i;
        }
    }
};

TEST_F(SrgbOutput, OffTheFileIsTodaysForTheToolAndForTheScreenAlike) {
    Session tool;
    frame(tool, photo, false);
    // Today's road: the photo as decoded, nothing converted, the source's metadata.
    RenderJob job = tool.renderJob();
    // Only the local job is changed. The expected file is then rendered and written through the
    // free functions, so it does not depend on what the session does when it saves.
    job.inputs.profile = {};
    job.inputs.inSrgb = false;
    const RenderResult today = dessine(job.settings, job.inputs);
    enregistrerfichier(today.result, 0, photo, dir.filePath("today.jpg"));
    const QByteArray expected = readAll(dir.filePath("today.jpg"));
    // An empty expectation would let the comparisons below succeed on two files that hold nothing.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(embeddedIccProfile(expected), adobe);

    EXPECT_EQ(saved(tool, "tool.jpg"), expected);
    Session screen;
    // Set before frame(), which makes the render that last() returns.
    screen.setRendersForScreen(true);
    frame(screen, photo, false);
    // The screen's render is in sRGB ...
    expectPatchesConverted(screen.last(), loadPicture(photo), 1);
    EXPECT_TRUE(screen.last().profile.isSrgb());
    // ... and the file is not.
    EXPECT_EQ(saved(screen, "screen.jpg"), expected);
}

TEST_F(SrgbOutput, OnThePixelsAreLcmsConversionAndTheFileSaysSrgb) {
    const Bitmap32 source = loadPicture(photo);
    for (const bool forScreen : {false, true}) {
        SCOPED_TRACE(forScreen ? "screen" : "tool");
        Session s;
        s.setRendersForScreen(forScreen);
        frame(s, photo, true);
        // Checked before encoding, where one level per channel is enough for rounding.
        expectPatchesConverted(s.last(), source, 1);
        const QByteArray file = saved(s, forScreen ? "screen.jpg" : "tool.jpg");
        EXPECT_EQ(embeddedIccProfile(file), compactSrgbProfile());
        // Through the encoder at quality 95: a few levels.
        RenderResult reread = s.last();
        // Only the pixels are replaced. The copy keeps the rectphoto of the render, which tells
        // the helper where the patches lie in the decoded file.
        reread.result = loadPicture(dir.filePath(forScreen ? "screen.jpg" : "tool.jpg"));
        expectPatchesConverted(reread, source, 4);
    }
    // Both files exist only once the loop has ended. With the setting on, as with it off,
    // rendering for a screen must leave no trace in the file.
    EXPECT_EQ(readAll(dir.filePath("screen.jpg")), readAll(dir.filePath("tool.jpg")));
}

TEST_F(SrgbOutput, TheEditorsRendersConvertAndResampleOncePerPhoto) {
    Session screen;
    screen.setRendersForScreen(true);
    frame(screen, photo, false);
    // Counted after the first render, so the test asks for no further stretch and does not depend
    // on how many the first one needed.
    const int stretches = screen.scaledPhotos().stretchesMade();
    // A line colour alters neither the photo nor its size, so the scaled photo already made still
    // fits.
    screen.editSettings([](FrameSettings& f) { f.lis1color = 0x00FF00; });
    screen.dessine();
    EXPECT_EQ(screen.scaledPhotos().stretchesMade(), stretches);
    // The same pixels as a render that keeps nothing.
    RenderJob job = screen.renderJob();
    EXPECT_EQ(dessine(job.settings, job.inputs).result, screen.last().result);
}

TEST_F(SrgbOutput, TheWeightLimitCountsTheProfile) {
    Session s;
    frame(s, photo, true);
    const qint64 unlimited = saved(s, "free.jpg").size();
    // A limit the quality-95 file misses by less than the profile weighs.
    const int tailleko = int((unlimited - compactSrgbProfile().size() / 2) / 1024);
    // Half the profile's size comes off before the division, and the division drops the remainder,
    // so the limit falls under the unlimited size. Without that gap the save could keep quality 95
    // and the test would show nothing.
    ASSERT_LT(qint64(tailleko) * 1024, unlimited);
    frame(s, photo, true, tailleko);
    s.setOutputPath(dir.filePath("limited.jpg"));
    const SaveOutcome outcome = s.enregistrerfichier();
    const QByteArray file = readAll(dir.filePath("limited.jpg"));
    // Three checks together: the whole file, profile included, fits the limit; the quality was
    // lowered to get there; and the profile was not dropped to gain room.
    EXPECT_LE(file.size(), qint64(tailleko) * 1024);
    EXPECT_LT(outcome.quality, 95);
    EXPECT_EQ(embeddedIccProfile(file), compactSrgbProfile());
}

TEST_F(SrgbOutput, AProfileOnlyWhereTheSourceHadOne) {
    QImage plain = patchPicture();
    const QString png = dir.filePath("plain.png");
    ASSERT_TRUE(plain.save(png));
    const QString none = dir.filePath("none.jpg");
    ASSERT_TRUE(writeAll(none, jpegWithProfile(patchPicture(), {})));
    for (const QString& source : {none, png}) {
        // Two separate sessions, so that neither file can owe anything to a render made with the
        // other setting.
        Session off, on;
        frame(off, source, false);
        frame(on, source, true);
        // Nothing to convert, nothing to name: the same file.
        EXPECT_EQ(saved(on, "on.jpg"), saved(off, "off.jpg")) << source.toStdString();
        EXPECT_EQ(embeddedIccProfile(readAll(dir.filePath("on.jpg"))), QByteArray()) << source.toStdString();
    }
    // A PNG with a profile: converted, and its file names sRGB.
    const QString wide = dir.filePath("wide.png");
    ASSERT_TRUE(writeAll(wide, pngWithProfile(patchPicture(), iccpPayload(adobe))));
    Session off, on;
    frame(off, wide, false);
    frame(on, wide, true);
    // With the setting off, a PNG's profile is not carried into the JPEG, whereas a JPEG source
    // hands its own on, as the first test checks.
    EXPECT_EQ(embeddedIccProfile(saved(off, "wide-off.jpg")), QByteArray());
    EXPECT_EQ(embeddedIccProfile(saved(on, "wide-on.jpg")), compactSrgbProfile());
    // The helper converts from adobe, which holds here because the PNG was given that same
    // profile.
    expectPatchesConverted(on.last(), loadPicture(wide), 1);
}

TEST_F(SrgbOutput, TheBatchRunSavesWhatIsSavedEvenBesideTheEditor) {
    // Returns two paths: index 0 is the run with rendering for the screen off, index 1 the run
    // with it on.
    const auto outputs = [&](bool convsrgb) {
        QStringList files;
        for (const bool forScreen : {false, true}) {
            auto settings = std::make_shared<IniStorage>();
            // When off, the key is left out rather than set to FALSE, so this also covers settings
            // that never mention it.
            settings->loadText(convsrgb ? "[cadre]\r\nconvsrgb=TRUE\r\n" : "[cadre]\r\n");
            Session s;
            s.setRendersForScreen(forScreen);
            BatchOptions options;
            // Four combinations, four folders: the photo is the same each time, and a shared
            // folder could mix up the outputs being compared.
            options.dest = dir.filePath(QString(forScreen ? "screen" : "tool") + (convsrgb ? "-srgb" : ""));
            QDir().mkpath(options.dest);
            const PhotoOutcome outcome = framePhoto(s, options, SettingsSource{{}, settings}, photo);
            // EXPECT and not ASSERT, because a fatal assertion returns without a value and this
            // lambda returns a list.
            EXPECT_EQ(outcome.state, PhotoState::Framed) << outcome.message.toStdString();
            files << outcome.output;
        }
        return files;
    };
    const QStringList on = outputs(true);
    EXPECT_EQ(embeddedIccProfile(readAll(on[0])), compactSrgbProfile());
    EXPECT_EQ(readAll(on[0]), readAll(on[1]));
    const QStringList off = outputs(false);
    EXPECT_EQ(embeddedIccProfile(readAll(off[0])), adobe);
    EXPECT_EQ(readAll(off[0]), readAll(off[1]));
}

TEST_F(SrgbOutput, TheToolSetsItByName) {
    const QString out = dir.filePath("cli.jpg");
    const CliRun r = runCli({"frame", photo, "-o", out, "--no-params", "--set", "convsrgb=true"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(embeddedIccProfile(readAll(out)), compactSrgbProfile());
    // Writes to the same path without the setting. Finding the Adobe profile there afterwards
    // shows both that the default is off and that the first run's file was replaced.
    const CliRun off = runCli({"frame", photo, "-o", out, "--no-params"});
    ASSERT_EQ(off.status, 0) << off.err.toStdString();
    EXPECT_EQ(embeddedIccProfile(readAll(out)), adobe);
}

} // namespace
