/*
 * Runs the crop command on plain grey photos and checks what it prints, the pictures it writes and
 * its exit status. A format number and an optional selection go in; the fitted selection, its
 * status text and the cropped size come out, followed by the frame's figures when a framed copy is
 * asked for. Each test works in its own temporary folder, so the files of one run cannot reach
 * another test.
 */
#include "cli_photo.h"
#include "cli_run.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The fitted selection runs from y = 18.5 to 1981.5, so it is 1963 high, and the status text shows
// its top as 18. The format is met by the framed picture, not by the crop: 748 / 561 is 4:3, while
// 2999 / 1963 is about 1.53.
TEST(CliCrop, AWholeFrameFormatCropsTunesTheSizeAndFrames) {
    QTemporaryDir dir;
    const QString cropped = dir.filePath("recadree.jpg"), framed = dir.filePath("encadree.jpg");
    const CliRun r = runCli({"crop", writePhoto(dir, 3000, 2000), "--format", "8", "--set", "tailleombre=10",
                             "--set", "supl=40", "--out", cropped, "--frame", framed});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(
        QString::fromUtf8("selection: 0,18.5,2999,1981.5\n"
                          "status: Dimensions de la selection :  2999 x  1963  Position : X=    0  Y=   18\n"
                          "cropped: 2999x1963\n"
                          "taillemax: 748\n"
                          "result: 748x562\n")))
        << r.out.toStdString();
    // One row less than the 748x562 of the result line: the framed file is saved without the spare
    // row.
    EXPECT_TRUE(r.out.contains("\nsize: 748x561\n")) << r.out.toStdString();
    EXPECT_EQ(QImage(cropped).size(), QSize(2999, 1963));
    EXPECT_EQ(QImage(framed).size(), QSize(748, 561));
}

// Format 4 is square: the 1200 x 800 selection keeps its corner at 100,200 and shrinks to 800 x
// 800. With no selection given, format 3 is centred: (2000 - 1687) / 2 = 156.5.
TEST(CliCrop, AGivenSelectionIsFittedFromItsTopLeftCorner) {
    QTemporaryDir dir;
    const QString photo = writePhoto(dir, 3000, 2000);
    const struct {
        QStringList args;
        QString expected;
    } cases[] = {
        {{"--format", "4", "--select", "100,200,1300,1000"},
         "selection: 100,200,900,1000\n"
         "status: Dimensions de la selection :   800 x   800  Position : X=  100  Y=  200\n"
         "cropped: 800x800\n"},
        // "Libre" keeps a selection partly outside; the crop holds only the photo.
        {{"--format", "5", "--select", "-100,-50,500,300"},
         "selection: -100,-50,500,300\n"
         "status: Dimensions de la selection :   600 x   350  Position : X= -100  Y=  -50\n"
         "cropped: 500x300\n"},
        {{"--format", "3"},
         "selection: 0,156.5,2999,1843.5\n"
         "status: Dimensions de la selection :  2999 x  1687  Position : X=    0  Y=  156\n"
         "cropped: 2999x1687\n"},
    };
    for (const auto& c : cases) {
        const CliRun r = runCli(QStringList{"crop", photo} + c.args);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        // The whole output is compared, so a line added to the command's report fails here.
        EXPECT_EQ(r.out, c.expected);
    }
}

TEST(CliCrop, BadArgumentsExitTwoAndUnreadablePhotosExitOne) {
    QTemporaryDir dir;
    const QString photo = writePhoto(dir, 30, 20);
    // Status 2 is for arguments that cannot be used, 1 for a photo that cannot be read or a result
    // that cannot be written. "nan" and "1e30" are both valid spellings of a floating-point
    // number, so parsing alone does not turn them away.
    const struct {
        QStringList args;
        int status;
    } cases[] = {
        {{"crop", photo}, 2},
        {{"crop", photo, "--format", "10"}, 2},
        {{"crop", photo, "--format", "deux"}, 2},
        {{"crop", photo, "--format", "1", "--select", "1,2,3"}, 2},
        {{"crop", photo, "--format", "1", "--select", "0,0,nan,10"}, 2},
        {{"crop", photo, "--format", "1", "--select", "0,0,1e30,10"}, 2},
        {{"crop", photo, "--format", "1", "--bogus"}, 2},
        {{"crop", dir.filePath("absente.png"), "--format", "1"}, 1},
        {{"crop", photo, "--format", "1", "--out", dir.filePath("no/such/folder/x.jpg")}, 1},
    };
    for (const auto& c : cases) {
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.join(' ').toStdString();
        // Once trimmed, the message must hold no line break: a script gets one line for each
        // failure.
        EXPECT_EQ(r.err.trimmed().count('\n'), 0) << r.err.toStdString();
        EXPECT_FALSE(r.err.trimmed().isEmpty());
    }
}

} // namespace
