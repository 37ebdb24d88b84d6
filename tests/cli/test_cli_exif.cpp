// bordalys-cli exif and notes: the EXIF list and the notes image as the main
// window holds and draws them, from a script.
#include "cli_run.h"
#include "exif/camera_block.h"
#include "exif/exif_fixtures.h"
#include "exif/exif_list.h"
#include "exif/notes_image.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bordalys;
using namespace exif_test;

namespace {

// Splits what a run printed into lines for comparison with an expected list. Nothing is trimmed,
// because a line holding a single space is part of what
// AMissingPhotoStillPrintsTheListsFailureLines expects.
QStringList outputLines(const CliRun& run) {
    QStringList lines = run.out.split('\n');
    // The newline that ends the output leaves an empty last element: "a\nb\n" splits into "a", "b"
    // and "". Only that one is dropped, so a further blank line at the end would still show up as
    // a difference.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Each test gets its own folder with one photo carrying EXIF data and one settings file. The
// folder goes away with the fixture, so outputs of one test are not seen by another.
struct CliExif : ::testing::Test {
    QTemporaryDir dir;
    QString photo, settings;
    void SetUp() override {
        CameraBlock block;
        // The accents and the spaces in the name are deliberate input: the path has to survive the
        // command line under the "C" locale as well as under a UTF-8 one.
        photo = writeFile(dir.filePath(QString::fromUtf8("Été à Marseille.jpg")),
                          withExif(encodeJpeg(cornerPicture(64, 48)), block.build()));
        // A favourite of three lines, current; another one; and notes settings.
        settings = writeFile(dir.filePath("cadres.ini"),
                             "[Menu]\r\nCount=2\r\nItem0=Expo\r\nItem1=Date\r\n\r\n"
                             "[DefaultMenu]\r\nitem=Date\r\n\r\n"
                             "[Expo]\r\nExposure Time=True\r\nFNumber=True\r\nErrStr=True\r\n\r\n"
                             "[Date]\r\nDate and Time (original)=True\r\n\r\n"
                             "[Notes]\r\nstyle=0\r\nfond=8454143\r\n");
    }
    // Builds the expected list in this process with the library's own reader. The comparison
    // therefore holds the tool to the library, and a change to litexif moves both sides together.
    // The photo must be read before litexif is asked for the lines.
    QStringList list() const {
        ExifReader r;
        r.readFile(photo);
        return litexif(r);
    }
};

TEST_F(CliExif, PrintsTheListAsTheWindowHoldsItInAnyLocale) {
    for (const char* locale : {"C", "fr_FR.UTF-8"}) {
        // The same expected list serves both locales, so a decimal comma or a mangled accent under
        // either of them fails the comparison.
        const CliRun run = runCli({"exif", photo}, locale);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(outputLines(run), list()) << locale;
        EXPECT_TRUE(run.err.isEmpty());
    }
}

TEST_F(CliExif, AFavouritePrintsOnlyItsLines) {
    // The name is given as "expo" while the file says "Expo", so the lookup has to ignore case.
    // The file's current favourite is Date, which shows that --favori overrides it. The lines
    // expected below start with ErrStr although the favourite names it last: the order is not
    // taken from the settings file.
    const CliRun run = runCli({"exif", photo, "--settings", settings, "--favori", "expo"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(outputLines(run),
              (QStringList{"ErrStr = <none>", "Exposure Time = 1/125 s", "FNumber = F5.6"}));
}

TEST_F(CliExif, BadArgumentsExitWithStatus2) {
    const QStringList cases[] = {
        {"exif"},
        {"exif", photo, photo},
        {"exif", photo, "--favori", "Expo"},                      // no settings file to find it in
        {"exif", photo, "--settings", settings, "--favori", "X"}, // no such favourite
        {"exif", photo, "--settings", dir.filePath("none.ini")},
        {"exif", photo, "--frobnicate"},
        {"notes", photo}, // no --out
        {"notes", photo, "--out", dir.filePath("n.png"), "--favori", "Expo"},
    };
    for (const QStringList& args : cases) {
        // Status 2 stands for a command line that cannot be carried out, as opposed to 1 for a
        // photo that cannot be read. Standard output must stay empty, so a script never takes part
        // of a list for a result.
        const CliRun run = runCli(args);
        EXPECT_EQ(run.status, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << args.join(' ').toStdString();
    }
}

TEST_F(CliExif, AMissingPhotoStillPrintsTheListsFailureLines) {
    // The exit status reports the failure, yet the list is still printed, with a lone space as its
    // first line and nothing after "ErrStr = ". The file's name goes to the error stream only.
    const CliRun run = runCli({"exif", dir.filePath("gone.jpg")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(outputLines(run),
              (QStringList{" ", QString::fromUtf8("-- Données-EXIF --------------- "), "ErrStr = "}));
    EXPECT_TRUE(run.err.contains("gone.jpg"));
    // Unlike exif, notes gives nothing to use on a missing photo: the status is 1 and no image may
    // be left behind.
    const CliRun notes = runCli({"notes", dir.filePath("gone.jpg"), "--out", dir.filePath("n.png")});
    EXPECT_EQ(notes.status, 1);
    EXPECT_FALSE(QFile::exists(dir.filePath("n.png")));
}

TEST_F(CliExif, NotesAreDrawnForTheFavouriteAndTheComment) {
    const QString out = dir.filePath("notes.png");
    const QString comment = QString::fromUtf8("Calanque de Sugiton\nau lever du soleil");
    const CliRun run = runCli(
        {"notes", photo, "--out", out, "--settings", settings, "--favori", "Expo", "--comment", comment});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // Repeats by hand the [Notes] section of the fixture's settings file, style=0 being Uniforme
    // here. The two must be changed together; whatever the section leaves out keeps its default in
    // both.
    NotesSettings s;
    s.style = Uniforme;
    s.fond = 8454143;
    // The picture is drawn here rather than compared with a stored one, so its size and its pixels
    // follow the fonts of the machine running the test.
    const Bitmap32 expected =
        creenote({"ErrStr = <none>", "Exposure Time = 1/125 s", "FNumber = F5.6"}, comment, s);
    EXPECT_EQ(run.out,
              QString("size: %1x%2\nwritten: %3\n").arg(expected.width()).arg(expected.height()).arg(out));
    const QImage drawn(out);
    // The sizes are checked first and stop the test, since a size mismatch says more than two
    // images that merely differ.
    ASSERT_EQ(drawn.size(), expected.size());
    // QImage's equality also looks at the pixel format, and the loaded PNG need not come back in
    // the format the notes were drawn in; hence the conversion.
    EXPECT_EQ(drawn.convertToFormat(QImage::Format_ARGB32), expected.image());

    // Without --favori, the settings' current favourite chooses, as after an opening.
    const CliRun current =
        runCli({"notes", photo, "--out", dir.filePath("date.jpg"), "--settings", settings});
    ASSERT_EQ(current.status, 0) << current.err.toStdString();
    // The current favourite is Date, so a single line is expected, and the comment is empty
    // because none was passed.
    const QSize size = notesSize({"Date and Time (original) = 2021:06:05 14:29:59"}, "", s.font);
    EXPECT_EQ(current.out, QString("size: %1x%2\nwritten: %3\n")
                               .arg(size.width())
                               .arg(size.height())
                               .arg(dir.filePath("date.jpg")));
    // JPEG is lossy, so only the size can be compared here, not the pixels as for the PNG above.
    EXPECT_EQ(QImage(dir.filePath("date.jpg")).size(), size);
}

// The block "en bas": the notes at the left edge under the photo, over the
// spare row, cut at the result's width.
QImage blockUnder(const QImage& result, const QSize& notes) {
    // The 1 taken off is the spare row at the bottom of a render. With a result 571 high and notes
    // 100 high, the copy starts at row 470 and ends at row 569, leaving row 570 out.
    return result.copy(0, result.height() - 1 - notes.height(), std::min(result.width(), notes.width()),
                       notes.height());
}

// The counterpart of blockUnder: both take the smaller of the two widths, so the two images have
// equal sizes whether the notes are narrower or wider than the result.
QImage visiblePart(const Bitmap32& notes, int width) {
    return notes.image().copy(0, 0, std::min(width, notes.width()), notes.height());
}

// Renders the photo twice with settings that differ only in favourite and comment, then looks for
// the separately drawn notes inside each result.
TEST_F(CliExif, TheEXIFBlockOfARenderShowsTheFavouritesLinesAndTheComment) {
    NotesSettings s;
    s.style = Uniforme;
    s.fond = 8454143;
    const QString comment = QString::fromUtf8("Calanque de Sugiton");
    // Returns the written picture in the format of the expected notes. The status is checked with
    // EXPECT because gtest's ASSERT macros return without a value and cannot be used in a lambda
    // that returns an image.
    auto render = [&](const QStringList& extra, const QString& name) {
        const CliRun run = runCli(QStringList{"render", photo, "--out", dir.filePath(name), "--settings",
                                              settings, "--set", "infosexifs=true", "--set", "posexif=2"} +
                                  extra);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        return QImage(dir.filePath(name)).convertToFormat(QImage::Format_ARGB32);
    };
    const QImage chosen = render({"--favori", "Expo", "--comment", comment}, "expo.png");
    // With no extra arguments the current favourite of the settings file, Date, supplies the line
    // and there is no comment.
    const QImage current = render({}, "current.png");

    const Bitmap32 expo =
        creenote({"ErrStr = <none>", "Exposure Time = 1/125 s", "FNumber = F5.6"}, comment, s);
    const Bitmap32 date = creenote({"Date and Time (original) = 2021:06:05 14:29:59"}, "", s);
    // Under the framed photo: the block's height is what the two notes differ by.
    EXPECT_EQ(chosen.height() - current.height(), expo.height() - date.height());
    EXPECT_EQ(blockUnder(chosen, expo.size()), visiblePart(expo, chosen.width()));
    EXPECT_EQ(blockUnder(current, date.size()), visiblePart(date, current.width()));

    // An unknown favourite is refused by render with the same status as by exif, even though the
    // EXIF block is not asked for here.
    const CliRun unknown = runCli(
        {"render", photo, "--out", dir.filePath("x.png"), "--settings", settings, "--favori", "Inconnu"});
    EXPECT_EQ(unknown.status, 2);
}

} // namespace
