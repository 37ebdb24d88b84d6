// The caption fields and the final format from a script: `fields` lists a
// photo's values, and render, frame and batch take --set formatfinal and
// texts with fields.
#include "cli_run.h"
#include "exif/camera_block.h"
#include "exif/exif_fixtures.h"
#include "file_bytes.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace exif_test;

namespace {

// One 900 x 600 JPEG with the EXIF block of a Fujifilm camera. Its file name matters too, since
// FileName is one of the listed fields and batch derives its output names from it.
struct CliFields : ::testing::Test {
    QTemporaryDir dir;
    QString photo;
    void SetUp() override {
        CameraBlock block;
        block.maker = Maker::Fujifilm;
        photo = writeFile(dir.filePath("DSCF0042.jpg"),
                          withExif(encodeJpeg(cornerPicture(900, 600)), block.build()));
    }
};

TEST_F(CliFields, ListsEachFieldAsNameAndValue) {
    // The two settings shape Width and Height: 500 less two borders of 20 leaves 460 for the
    // photo, 460 x 600 / 900 rounds to 307, and the borders bring the height to 347. The French
    // locale must not turn "f/5.6" into "f/5,6".
    const CliRun r =
        runCli({"fields", photo, "--set", "taillemax=500", "--set", "taillecadre=20"}, "fr_FR.UTF-8");
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Trimming removes the final newline, which would otherwise add an empty element. Fields
    // without a value, such as Lens, are still expected with their name.
    const QStringList lines = r.out.trimmed().split('\n');
    // clang-format off
    const QStringList expected{
        "Make: Fujifilm", "Model: Test Camera 1", "Lens: ", "FocalLength: 50 mm", "FocalLength35: ",
        "FNumber: f/5.6", "ExposureTime: 1/125 s", "ISO: 200", "ExposureBias: ",
        "Date: 05/06/2021", "DateTime: 05/06/2021 14:29", "Artist: ", "Copyright: ",
        "FileName: DSCF0042.jpg", "Width: 500", "Height: 347",
        QString::fromUtf8("Settings: 50 mm \u00B7 f/5.6 \u00B7 1/125 s \u00B7 ISO 200"),
    };
    // clang-format on
    EXPECT_EQ(lines, expected);
    // No photo given is a usage error, 2; a photo that does not exist is a read error, 1.
    EXPECT_EQ(runCli({"fields"}).status, 2);
    EXPECT_EQ(runCli({"fields", dir.filePath("absente.jpg")}).status, 1);
}

TEST_F(CliFields, RenderFrameAndBatchTakeTheFinalFormat) {
    // The photo has no lens value, so the title also covers a field that comes out empty.
    const QStringList sets{"--set", "formatfinal=2",
                           "--set", "taillemax=500",
                           "--set", QString::fromUtf8("titre={Make} {Model} \u00B7 {Lens}")};
    const CliRun render = runCli(QStringList{"render", photo, "--out", dir.filePath("r.png")} + sets);
    ASSERT_EQ(render.status, 0) << render.err.toStdString();
    EXPECT_EQ(QImage(dir.filePath("r.png")).size(), QSize(400, 501)); // 4:5 and the spare row

    const CliRun frame =
        runCli(QStringList{"frame", photo, "-o", dir.filePath("f.jpg"), "--set", "formatfinal=6"});
    ASSERT_EQ(frame.status, 0) << frame.err.toStdString();
    // No taillemax is given, so the width is 750, and 750 x 9 / 16 = 421.875 rounds to 422. A
    // framed file has no spare row, unlike the render above.
    EXPECT_EQ(QImage(dir.filePath("f.jpg")).size(), QSize(750, 422)); // 16:9

    const QString out = dir.filePath("lot");
    QDir().mkpath(out);
    // Two workers at once, each filling its photo's fields.
    const QString second = writeFile(dir.filePath("DSCF0043.jpg"), readAll(photo));
    // Both photos have the same bytes and differ only in name, so each worker must write under its
    // own photo's name.
    const CliRun batch =
        runCli(QStringList{"batch", "--dest", out, "-j", "2"} + sets + QStringList{photo, second});
    ASSERT_EQ(batch.status, 0) << batch.err.toStdString() << batch.out.toStdString();
    EXPECT_EQ(QImage(out + "/DSCF0042_cadres.jpg").size(), QSize(400, 500));
    EXPECT_EQ(QImage(out + "/DSCF0043_cadres.jpg").size(), QSize(400, 500));
    // A format number out of range is refused as a usage error before any photo counts.
    EXPECT_EQ(runCli({"batch", "--dest", out, "--set", "formatfinal=12", photo}).status, 2);
}

} // namespace
