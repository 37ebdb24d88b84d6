/*
 * Runs the batch command of the tool on photos made for each test, then checks three things
 * against each other: exit status, report on standard output, and the files left in the
 * destination. Several tests run the same list with one worker and with several; the single
 * worker's report and bytes are the reference the others must match. Most runs go through runCli,
 * while the tests that must signal a run or overlap two of them start the process themselves.
 * Photos and destinations lie below one temporary folder, so each run writes to a folder named by
 * the test.
 */
#include "batch_fixtures.h"
#include "cli_run.h"
#include "file_bytes.h"

#include <QDirIterator>
#include <QImage>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

using namespace batch_test;

namespace {

// Every file below the folder, by its name relative to it.
QStringList filesBelow(const QString& folder) {
    QStringList names;
    // Hidden files are listed too, so a temporary output whose name starts with a dot would show
    // up and fail the comparison.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(folder).relativeFilePath(it.next());
    // The iterator promises no order. Callers compare the result with ==, so the lists they expect
    // must be in sorted order as well.
    names.sort();
    return names;
}

// A new fixture is built for each test, so no test sees another's photos or outputs. The folder
// must stay declared before the model: members are initialised in that order, and the model file
// is written into the folder.
struct BatchCli : ::testing::Test {
    BatchFolder folder;
    QString model = folder.parameters(folder.dir.filePath("bleu.bdm"),
                                      {"taillecadre=20", "signature=Atelier", "texte titre=Titre"});

    // Makes the destination before handing out its path, since the command refuses a folder that
    // does not exist. It lies beside in/, so outputs never mix with the photos.
    QString dest(const QString& name) const {
        const QString path = folder.dir.filePath(name);
        QDir().mkpath(path);
        return path;
    }
};

TEST_F(BatchCli, FramesTheGoodPhotosReportsEachFailureAndWritesTheSameFilesOnOneWorkerOrEight) {
    using namespace exif_test;
    // In name order, three photos that can be framed and then three that fail. The checks below
    // use the index here as the line number in the report.
    const QStringList photos = {
        folder.file("a.jpg", withExif(encodeJpeg(cornerPicture(400, 300)), orientationBlock(false, 6))),
        folder.photo("b.JPG", 300, 400, 0xFF30A040),
        folder.inPath("c.png"),
        folder.file("damaged.jpg", damagedJpeg()),
        folder.photo("e_blocked.jpg"),
        folder.file("notes.jpg", "une liste de courses, pas une photo\n"),
    };
    // inPath only gave the name for this one; the file is written here, as a PNG by its extension.
    cornerPicture(320, 240).save(photos[2]);
    const auto run = [&](const QString& out, const QString& jobs, const QStringList& extra = {}) {
        // The shell's order is not the list's: the run sorts.
        return runCli(QStringList{"batch", "--dest", out, "--model", model, "--use-texts", "-j", jobs} +
                      extra + QStringList{photos[5], photos[3], photos[0], photos[4], photos[2], photos[1]});
    };
    const QString one = dest("one"), eight = dest("eight");
    // A folder stands where this photo's output should go. filesBelow lists files only, so it does
    // not appear among the outputs compared later.
    for (const QString& out : {one, eight})
        QDir().mkpath(out + "/e_blocked_cadres.jpg"); // cannot be written

    const CliRun r1 = run(one, "1");
    const CliRun r8 = run(eight, "8");
    // Status 1 means the run went to its end but some photos failed; 0 is for runs without
    // failures and 2 for bad arguments.
    ASSERT_EQ(r1.status, 1) << r1.err.toStdString();
    ASSERT_EQ(r8.status, 1) << r8.err.toStdString();
    const QStringList lines = r1.out.split('\n', Qt::SkipEmptyParts);
    // Six photos and the line of totals. The checks below index into the list, so a wrong size has
    // to end the test here.
    ASSERT_EQ(lines.size(), 7) << r1.out.toStdString();
    for (int i : {0, 1, 2}) {
        const QString out = one + "/" + QFileInfo(photos[i]).completeBaseName() + "_cadres.jpg";
        EXPECT_EQ(lines[i], "ok " + photos[i] + " -> " + out + " quality 95");
    }
    for (int i : {3, 4, 5}) {
        EXPECT_TRUE(lines[i].startsWith("failed " + photos[i] + ": ")) << lines[i].toStdString();
        // More than ten characters must follow the prefix, so a failure without a real reason does
        // not pass.
        EXPECT_GT(lines[i].size(), ("failed " + photos[i] + ": ").size() + 10) << lines[i].toStdString();
    }
    EXPECT_TRUE(lines[4].contains("e_blocked_cadres.jpg")) << lines[4].toStdString();
    EXPECT_EQ(lines[6], "framed: 3 skipped: 0 failed: 3");
    // The two reports may differ only in the destination. With its folder renamed, the
    // eight-worker report must match line for line, which also proves that lines come out in list
    // order and not as workers finish.
    EXPECT_EQ(QString(r8.out).replace(eight, one), r1.out);

    // The same files, byte for byte, and nothing else: no partial output.
    const QStringList written = filesBelow(one);
    EXPECT_EQ(written, QStringList({"a_cadres.jpg", "b_cadres.jpg", "c_cadres.jpg"}));
    EXPECT_EQ(filesBelow(eight), written);
    for (const QString& name : written) {
        // Two missing or empty files would compare equal, so the content is checked first.
        EXPECT_FALSE(readAll(one + "/" + name).isEmpty()) << name.toStdString();
        EXPECT_EQ(readAll(one + "/" + name), readAll(eight + "/" + name)) << name.toStdString();
    }
    // The photo is stored as 400 by 300 with orientation 6, a quarter turn. Framed upright it is
    // about 300 by 400 plus the frame, hence taller than wide.
    const QImage a(one + "/a_cadres.jpg");
    EXPECT_GT(a.height(), a.width()); // turned upright

    // Again without --replace: what was framed is skipped, as a resumed run needs.
    const QByteArray before = readAll(one + "/a_cadres.jpg");
    const CliRun again = run(one, "4");
    // The three bad photos fail again, so the status stays 1 even though the good ones are merely
    // skipped.
    EXPECT_EQ(again.status, 1);
    const QStringList resumed = again.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(resumed.size(), 7) << again.out.toStdString();
    EXPECT_EQ(resumed[0], "skipped " + photos[0] + ": " + one + "/a_cadres.jpg exists");
    EXPECT_TRUE(resumed[3].startsWith("failed ")) << resumed[3].toStdString();
    EXPECT_EQ(resumed[6], "framed: 0 skipped: 3 failed: 3");
    EXPECT_EQ(readAll(one + "/a_cadres.jpg"), before);
}

// x/pN and y/pN both lead to pN_cadres.jpg. Whatever the number of workers, the result must be
// that of handling the list in order: the first photo's output stays without --replace, the second
// one's with it.
TEST_F(BatchCli, OneOutputNameTwiceEndsAsOneWorkerWouldLeaveIt) {
    // Many pairs, so that eight workers would race if they could.
    QStringList photos;
    // Given alternately, the photos are sorted by the run into all of x/ and then all of y/. The
    // shapes differ, 300 by 200 against 200 by 300, so an output tells which photo it came from.
    for (int i = 0; i < 6; ++i) {
        photos << folder.photo(QString("x/p%1.jpg").arg(i), 300, 200)
               << folder.photo(QString("y/p%1.jpg").arg(i), 200, 300);
    }
    for (const bool replace : {false, true}) {
        // Each run gets a folder of its own; otherwise outputs of an earlier run would count as
        // existing and change the totals.
        const QString one = dest(replace ? "r1" : "k1"), eight = dest(replace ? "r8" : "k8");
        const QStringList extra = replace ? QStringList{"--replace"} : QStringList{};
        const CliRun r1 = runCli(QStringList{"batch", "--dest", one, "-j", "1"} + extra + photos);
        // The joined spelling -j8 is used here, the separate one above, so both forms are covered.
        const CliRun r8 = runCli(QStringList{"batch", "--dest", eight, "-j8"} + extra + photos);
        ASSERT_EQ(r1.status, 0) << r1.err.toStdString();
        ASSERT_EQ(r8.status, 0) << r8.err.toStdString();
        EXPECT_EQ(QString(r8.out).replace(eight, one), r1.out);
        // Twelve photos share six names. Replacing frames all twelve; keeping frames the six of x/
        // and skips the six of y/, which is no failure, so the status is 0.
        EXPECT_TRUE(r1.out.endsWith(replace ? "framed: 12 skipped: 0 failed: 0\n"
                                            : "framed: 6 skipped: 6 failed: 0\n"))
            << r1.out.toStdString();
        for (int i = 0; i < 6; ++i) {
            const QString name = QString("/p%1_cadres.jpg").arg(i);
            EXPECT_EQ(readAll(one + name), readAll(eight + name)) << i;
            const QImage kept(one + name);
            EXPECT_EQ(kept.height() > kept.width(), replace) << i; // y/ comes after x/
        }
    }
}

TEST_F(BatchCli, TheExifBlockOfTheSettingsIsDrawnAlikeByEveryWorker) {
    using namespace exif_test;
    QStringList photos;
    // Orientation 1 leaves the photos as stored, so any added height comes from the settings. The
    // first argument of the block alternates between photos.
    for (int i = 0; i < 4; ++i)
        photos << folder.file(QString("e%1.jpg").arg(i),
                              withExif(encodeJpeg(cornerPicture(400, 300)), orientationBlock(i % 2, 1)));
    const QString settings =
        folder.parameters(folder.dir.filePath("cadres.ini"), {"infosexif=TRUE", "infosexif pos bas=TRUE"});
    // The run into plain has no settings file and serves as the measure for the height without the
    // block.
    const QString one = dest("one"), four = dest("four"), plain = dest("plain");
    ASSERT_EQ(runCli(QStringList{"batch", "--dest", one, "--settings", settings, "-j", "1"} + photos).status,
              0);
    ASSERT_EQ(runCli(QStringList{"batch", "--dest", four, "--settings", settings, "-j", "4"} + photos).status,
              0);
    ASSERT_EQ(runCli(QStringList{"batch", "--dest", plain} + photos).status, 0);
    for (int i = 0; i < 4; ++i) {
        const QString name = QString("/e%1_cadres.jpg").arg(i);
        EXPECT_EQ(readAll(one + name), readAll(four + name)) << i;
        EXPECT_GT(QImage(one + name).height(), QImage(plain + name).height()) << i; // the block below
    }
}

TEST_F(BatchCli, BadArgumentsExitTwoBeforeAnythingIsWritten) {
    const QString photo = folder.photo("a.jpg");
    const QString out = dest("out");
    // The photo is good and the other arguments of a row are valid, so each refusal comes from the
    // one thing the row gets wrong.
    const QStringList cases[] = {
        {"batch", photo},                                          // no --dest
        {"batch", "--dest", out},                                  // no photo
        {"batch", "--dest", folder.dir.filePath("absent"), photo}, // no such folder
        {"batch", "--dest", out, "--suffix", "", photo},           // no name text
        {"batch", "--dest", out, "--model", folder.dir.filePath("absent.bdm"), photo},
        {"batch", "--dest", out, "--settings", folder.dir.filePath("absent.ini"), photo},
        {"batch", "--dest", out, "-j", "0", photo},
        {"batch", "--dest", out, "-j", "beaucoup", photo},
        {"batch", "--dest", out, "--replce", photo},
    };
    for (const QStringList& args : cases) {
        const CliRun r = runCli(args);
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString() << "\n" << r.err.toStdString();
        EXPECT_FALSE(r.err.isEmpty()) << args.join(' ').toStdString();
    }
    // Checked after all the rows: a refused command must not have framed the photo before finding
    // the bad argument.
    EXPECT_TRUE(filesBelow(out).isEmpty());

    // The suffix, and a photo whose name starts like an option after "--"
    // and holds what looks like a placeholder.
    const QString dashed = folder.photo("-moins %3.jpg");
    // A text inserted by QString::arg is searched again by the next arg call, so a report built
    // that way could replace the %3 of this name. The name must come out unchanged in both the
    // file and the line.
    const CliRun r = runCli({"batch", "--dest", out, "--suffix", "_web", "--", dashed});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(filesBelow(out), QStringList({"-moins %3_web.jpg"}));
    EXPECT_TRUE(r.out.startsWith("ok " + dashed + " -> " + out + "/-moins %3_web.jpg quality 95\n"))
        << r.out.toStdString();
}

TEST_F(BatchCli, CtrlCStopsAfterThePhotosInProgressAndLeavesNoTemporaryFile) {
    QStringList photos;
    // Two-digit numbers make the sorted order the same as this list's. Forty large photos keep the
    // run busy well after its first line, so the signal arrives in the middle.
    for (int i = 0; i < 40; ++i)
        photos << folder.photo(QString("p%1.jpg").arg(i, 2, 10, QChar('0')), 2400, 1600);
    const QString out = dest("out");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The tool has to start without a Qt platform chosen for it through the environment.
    env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    p.start(BORDALYS_CLI, QStringList{"batch", "--dest", out, "-j", "2"} + photos);
    ASSERT_TRUE(p.waitForStarted());
    QByteArray seen;
    // Waits for one whole line, which shows that the run is under way. The loop also ends when the
    // process stops or nothing comes for a minute; the check after it then fails.
    while (!seen.contains("\n") && p.waitForReadyRead(60000))
        seen += p.readAllStandardOutput();
    ASSERT_TRUE(seen.startsWith("ok ")) << seen.toStdString();
    ::kill(pid_t(p.processId()), SIGINT);
    ASSERT_TRUE(p.waitForFinished(60000));
    seen += p.readAllStandardOutput();
    // The tool must end by itself after the signal, not be killed by it. It still reports the
    // shell's usual code for an interrupt, 128 + 2 = 130.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 128 + SIGINT);
    EXPECT_TRUE(p.readAllStandardError().contains("interrompu"));

    const QStringList lines = QString::fromUtf8(seen).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    // The last line holds the totals, every other one a framed photo. Fewer than forty proves the
    // run was cut short.
    const int framed = int(lines.size()) - 1;
    EXPECT_LT(framed, 40);
    EXPECT_EQ(lines.last(), QString("framed: %1 skipped: 0 failed: 0").arg(framed));
    // Only whole outputs, one per line, each of the photos at the head of the list.
    QStringList expected;
    // No gaps are allowed: with three framed, the outputs must be p00, p01 and p02. A worker that
    // has begun a photo finishes it, and none takes a new one.
    for (int i = 0; i < framed; ++i) {
        expected << QString("p%1_cadres.jpg").arg(i, 2, 10, QChar('0'));
        EXPECT_TRUE(lines[i].startsWith("ok " + photos[i] + " -> ")) << lines[i].toStdString();
    }
    EXPECT_EQ(filesBelow(out), expected);
    for (const QString& name : expected)
        EXPECT_FALSE(QImage(out + "/" + name).isNull()) << name.toStdString();
}

} // namespace

namespace {

TEST_F(BatchCli, TwoRunsIntoOneFolderWriteEachOutputOnceAndTheOtherSkipsIt) {
    // Large enough that both runs are framing the same photo at once.
    QStringList photos;
    // Each channel rises by 16 per photo and stays below 256 up to the eighth, so no carry reaches
    // the next channel. Neighbouring photos are 48 apart in the summed difference used below.
    for (int i = 0; i < 8; ++i)
        photos << folder.photo(QString("p%1.jpg").arg(i), 1600, 1200, 0xFF204060 + 0x101010 * uint(i));
    const QString out = dest("out");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    QProcess runs[2];
    // Both processes are started before either is waited for, so that they overlap.
    for (QProcess& p : runs) {
        p.setProcessEnvironment(env);
        p.start(BORDALYS_CLI, QStringList{"batch", "--dest", out, "-j", "2"} + photos);
    }
    QStringList lines[2];
    for (int r = 0; r < 2; ++r) {
        ASSERT_TRUE(runs[r].waitForFinished(120000));
        EXPECT_EQ(runs[r].exitCode(), 0) << runs[r].readAllStandardError().toStdString();
        lines[r] = QString::fromUtf8(runs[r].readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines[r].size(), photos.size() + 1);
    }
    for (int i = 0; i < photos.size(); ++i) {
        const QString output = out + QString("/p%1_cadres.jpg").arg(i);
        // Both reports follow the list, so line i is the same photo in each. If the first run did
        // not write it, the second must have: two skips fail the next check, two writes the one
        // after.
        const bool firstWrote = lines[0][i].startsWith("ok ");
        const QString& loser = lines[firstWrote ? 1 : 0][i];
        EXPECT_TRUE(lines[firstWrote ? 0 : 1][i].startsWith("ok ")) << lines[0][i].toStdString();
        EXPECT_EQ(loser, "skipped " + photos[i] + ": " + output + " exists");
        // What stands there is what the winner wrote, whole.
        const QImage written(output), photo(photos[i]);
        ASSERT_FALSE(written.isNull()) << i;
        // The centre of the output lies inside the photo, and 800, 600 is the centre of the
        // original. JPEG is lossy, so a summed difference of 9 is allowed, for instance 3 per
        // channel.
        const QRgb a = written.pixel(written.width() / 2, written.height() / 2), b = photo.pixel(800, 600);
        EXPECT_LE(
            std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)), 9)
            << i;
    }
    QStringList expected;
    for (int i = 0; i < photos.size(); ++i)
        expected << QString("p%1_cadres.jpg").arg(i);
    EXPECT_EQ(filesBelow(out), expected); // no temporary file left
}

} // namespace
