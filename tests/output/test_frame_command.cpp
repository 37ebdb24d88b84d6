/*
 * Runs the frame command through runCli and checks its exit status, its printed lines and the file
 * it leaves. The helper puts the subcommand name ahead of the arguments and cuts the output into
 * lines, which the first test reads by position, so adding or moving a printed line breaks it.
 * Status 0 is success, 2 a usage error and 1 a failure such as a missing photo.
 */
#include "cli_run.h"
#include "output/save_framed.h"
#include "output_fixtures.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bordalys;
using namespace bordalys::test;

namespace {

struct FrameRun {
    int exitCode;
    QStringList lines;
};
FrameRun frame(const QStringList& args) {
    const CliRun r = runCli(QStringList{"frame"} + args);
    // Dropping empty parts removes the piece after the last newline, so the count is that of
    // non-blank lines.
    return {r.status, r.out.split('\n', Qt::SkipEmptyParts)};
}

} // namespace

TEST(FrameCommand, RendersSavesAndPrintsTheRenderThenTheSave) {
    QTemporaryDir dir;
    const QString photo = dir.filePath("photo.jpg"), out = dir.filePath("out.jpg");
    QFile f(photo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(jpegWithSegments(segment(0xFE, "kept comment"), detailedPicture(600, 400)));
    f.close();

    const FrameRun r = frame({photo, "-o", out, "--tailleko", "60", "--set", "taillecadre=30"});
    ASSERT_EQ(r.exitCode, 0);
    ASSERT_EQ(r.lines.size(), 11) << r.lines.join('\n').toStdString();
    EXPECT_EQ(r.lines[0], "result: 660x461"); // not enlarged: the photo and its 30-pixel band
    EXPECT_TRUE(r.lines[1].startsWith("rectphoto: "));
    EXPECT_TRUE(r.lines[2].startsWith("taillemax: "));
    EXPECT_EQ(r.lines[6], "status3: Poids Maxi : 60 Ko ");
    ASSERT_TRUE(r.lines[7].startsWith("quality: "));
    // The prefix "quality: " is nine characters long, so the number starts at index 9.
    const int quality = r.lines[7].mid(9).toInt();
    EXPECT_LT(quality, 95);
    EXPECT_EQ(r.lines[8], QString("bytes: %1").arg(taillefichier(out)));
    EXPECT_LE(taillefichier(out), 60 * 1024);
    // 600 + 2 * 30 by 400 + 2 * 30: the file has one row fewer than the 461 of the result line.
    EXPECT_EQ(r.lines[9], "size: 660x460");
    EXPECT_EQ(r.lines[10], "written: " + out);
    EXPECT_EQ(QImageReader(out).size(), QSize(660, 460));
    QFile saved(out);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("kept comment"));
}

TEST(FrameCommand, BadArgumentsAreUsageErrorsAndFailuresErrors) {
    QTemporaryDir dir;
    EXPECT_EQ(frame({"photo.jpg"}).exitCode, 2);                 // no -o
    EXPECT_EQ(frame({"-o", dir.filePath("o.jpg")}).exitCode, 2); // no photo
    EXPECT_EQ(frame({dir.filePath("none.jpg"), "-o", dir.filePath("o.jpg")}).exitCode, 1);
    EXPECT_FALSE(QFile::exists(dir.filePath("o.jpg")));
}
