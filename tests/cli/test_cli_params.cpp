// The photo's own parameters from the tool: applied as the opening does,
// skipped with --no-params, written by frame --save-params after a save; and
// a pattern model's "_motif.jpg".

#include "cli_photo.h"
#include "cli_run.h"
#include "settings/ini_storage.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bordalys;

namespace {

// The file is closed, and so flushed, when f goes out of scope, before the tool is run on it. A
// failed ASSERT leaves only this helper: the test that called it goes on.
void writeText(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

TEST(CliParams, ThePhotosOwnParametersApplyUnlessSkippedAndSetHasTheLastWord) {
    QTemporaryDir dir;
    const QString photo = writePhoto(dir, 600, 400);
    // writePhoto names its picture photo.png, so the parameters have to be called photo.bdc to be
    // taken as that photo's own.
    writeText(dir.filePath("photo.bdc"), "[cadre]\r\ntaillecadre=12\r\npoids=33\r\n");
    const QString out = dir.filePath("r.png");
    // The first case takes both values from the file, the second falls back to the defaults 40 and
    // 150, and the third replaces the border alone: 7 comes from --set while 33 still comes from
    // the file. The comma that ends each rect text closes the number, so "12,12," does not match
    // "12,120".
    const struct {
        QStringList extra;
        const char *rect, *poids;
    } cases[] = {
        {{}, "rectphoto: 12,12,", "Poids Maxi : 33 Ko"},
        {{"--no-params"}, "rectphoto: 40,40,", "Poids Maxi : 150 Ko"},
        {{"--set", "taillecadre=7"}, "rectphoto: 7,7,", "Poids Maxi : 33 Ko"},
    };
    for (const auto& c : cases) {
        const CliRun r = runCli(QStringList{"render", photo, "--out", out} + c.extra);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(c.rect)) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(c.poids)) << r.out.toStdString();
    }
}

TEST(CliParams, FrameSavesTheParametersBesideTheSourceOnlyAfterASave) {
    QTemporaryDir dir;
    const QString photo = writePhoto(dir, 300, 200);
    // The folder "absent" does not exist, so the save fails and the parameters must not be written
    // either.
    const CliRun failed = runCli({"frame", photo, "-o", dir.filePath("absent/x.jpg"), "--save-params"});
    EXPECT_EQ(failed.status, 1);
    EXPECT_FALSE(QFile::exists(dir.filePath("photo.bdc")));

    const CliRun saved =
        runCli({"frame", photo, "-o", dir.filePath("x.jpg"), "--save-params", "--set", "taillecadre=9"});
    ASSERT_EQ(saved.status, 0) << saved.err.toStdString();
    EXPECT_TRUE(saved.out.contains("params: " + dir.filePath("photo.bdc"))) << saved.out.toStdString();
    // The fallback is 0, so a missing key cannot be mistaken for the 9 that was set.
    EXPECT_EQ(IniStorage(dir.filePath("photo.bdc")).readInteger("cadre\\taillecadre", 0), 9);
}

TEST(CliParams, APatternModelWithoutPictureGetsItsPatternFile) {
    QTemporaryDir dir;
    const QString model = dir.filePath("bois.bdm");
    // A pattern frame is asked for with no motifpath, so the tool has to make the tile itself,
    // store it beside the model and record its path in the model.
    const CliRun r =
        runCli({"model", "--out", model, "--set", "typecadre=2", "--set", "couleurcadre32=4280295456"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QString pattern = dir.filePath("bois_motif.jpg");
    EXPECT_TRUE(r.out.contains("pattern: " + pattern)) << r.out.toStdString();
    EXPECT_EQ(IniStorage(model).readString("cadre\\chemin motif"), pattern);
    EXPECT_EQ(QImage(pattern).size(), QSize(40, 40));

    // A model with the default frame needs no pattern, so no file may appear beside it.
    const CliRun plain = runCli({"model", "--out", dir.filePath("simple.bdm")});
    ASSERT_EQ(plain.status, 0);
    EXPECT_FALSE(QFile::exists(dir.filePath("simple_motif.jpg")));
}

} // namespace

namespace {

TEST(CliParams, UserSettingsIsTheWindowsOwnFileAndExcludesSettings) {
    QTemporaryDir home;
    const QString photo = writePhoto(home, 600, 400);
    // Home and configuration folders are both moved into the temporary folder, so the settings of
    // the person running the tests can neither change the result nor be touched.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath(".config"));
    env.remove("QT_QPA_PLATFORM");
    const QString out = home.filePath("r.png");
    // Every run skips the photo's own parameters, so the border can only come from the settings or
    // from the defaults.
    const auto run = [&](const QStringList& extra) {
        return runProgram(BORDALYS_CLI, QStringList{"render", photo, "--out", out, "--no-params"} + extra, {},
                          env);
    };
    // The window has never written its file: the defaults.
    const ProgramRun fresh = run({"--user-settings"});
    // A settings file that does not exist yet is not an error with --user-settings, unlike a
    // missing file named with --settings, which is refused.
    ASSERT_EQ(fresh.status, 0) << fresh.err.constData();
    EXPECT_TRUE(fresh.out.contains("rectphoto: 40,40,")) << fresh.out.constData();

    QDir(home.path()).mkpath("Documents");
    writeText(home.filePath("Documents/bordalys.ini"), "[cadre]\r\ntaillecadre=12\r\n");
    const ProgramRun own = run({"--user-settings"});
    ASSERT_EQ(own.status, 0) << own.err.constData();
    EXPECT_TRUE(own.out.contains("rectphoto: 12,12,")) << own.out.constData();
    // The file is now in place with a border of 12, yet a run without the option must still give
    // the default 40.
    const ProgramRun plain = run({});
    EXPECT_TRUE(plain.out.contains("rectphoto: 40,40,")) << "read only when asked";

    // Both options name the one set to start from, so giving them together is a usage error even
    // when they lead to the same file.
    const ProgramRun both = run({"--user-settings", "--settings", home.filePath("Documents/bordalys.ini")});
    EXPECT_EQ(both.status, 2);
}

} // namespace
