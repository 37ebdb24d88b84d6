// Pattern files from the tool: the "_motif.jpg" a model or a photo's
// parameters name is found from any folder, and a pattern path that names no
// file changes nothing, whichever way the set arrives.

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

// The working directory is the point here: the tests pass relative paths and check what the tool
// makes of them. A run that did not finish gives -1, which equals no expected status.
CliRun runCliIn(const QString& folder, const QStringList& args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C");
    env.remove("QT_QPA_PLATFORM");
    const ProgramRun r = runProgram(BORDALYS_CLI, args, {}, env, 120000, folder);
    return {r.finished ? r.status : -1, QString::fromUtf8(r.out), QString::fromUtf8(r.err)};
}

TEST(CliPatterns, TheWrittenPatternPathIsAbsoluteWhateverTheCommandWasGiven) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("md");
    QImage photo(200, 150, QImage::Format_RGB32);
    photo.fill(0xFF808080);
    ASSERT_TRUE(photo.save(dir.filePath("md/photo.png")));
    // Each case gives the arguments, the file the path is recorded in, and the pattern file
    // expected. The second output path contains "./" and "..", which must be gone from the
    // recorded path; the third goes through the photo's parameters instead of a model.
    const struct {
        QStringList args;
        const char *settingsFile, *pattern;
    } cases[] = {
        {{"model", "--out", "md/pat.bdm", "--set", "typecadre=2"}, "md/pat.bdm", "md/pat_motif.jpg"},
        {{"model", "--out", "./md/../md/pat2.bdm", "--set", "typecadre=4"},
         "md/pat2.bdm",
         "md/pat2_motif.jpg"},
        {{"frame", "md/photo.png", "-o", "out.jpg", "--save-params", "--set", "typecadre=2"},
         "md/photo.bdc",
         "md/photo_motif.jpg"},
    };
    for (const auto& c : cases) {
        const CliRun r = runCliIn(dir.path(), c.args);
        ASSERT_EQ(r.status, 0) << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
        // Only the temporary folder and the tidy relative name are joined here, so the expected
        // text has no dots to resolve and the comparison is exact.
        const QString expected = QDir(dir.path()).absoluteFilePath(c.pattern);
        EXPECT_EQ(IniStorage(dir.filePath(c.settingsFile)).readString("cadre\\chemin motif"), expected)
            << c.args.join(' ').toStdString();
        // The recorded path must also lead to a real file, not just have the right form.
        EXPECT_TRUE(QFile::exists(expected)) << c.pattern;
    }
}

TEST(CliPatterns, APatternPathNamingNoFileChangesNothing) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("in");
    QDir(dir.path()).mkpath("out");
    QImage photo(200, 150, QImage::Format_RGB32);
    photo.fill(0xFF808080);
    const QString photoPath = dir.filePath("in/photo.png");
    ASSERT_TRUE(photo.save(photoPath));
    // This path is only ever mentioned, in the model and on a command line; no file is created
    // there.
    const QString absent = dir.filePath("absent_motif.jpg");
    const QString model = dir.filePath("motif.bdm");
    QFile f(model);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Written by hand because a model saved by the tool would come with its pattern file. Both
    // simple and motif are given, so the set clearly asks for a pattern frame.
    f.write(("[cadre]\r\nsimple=FALSE\r\nmotif=TRUE\r\ncouleur cadre=-14540254\r\nchemin motif=" + absent +
             "\r\n")
                .toUtf8());
    f.close();
    const QString png = dir.filePath("r.png");
    // The missing path arrives through a settings file, through --set and through a batch model,
    // and each command must still print the start of its usual success line. The two batch cases
    // write the same photo into the same folder, hence --replace.
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{"render", photoPath, "--out", png, "--settings", model}, "result: "},
        {{"render", photoPath, "--out", png, "--set", "typecadre=2", "--set", "motifpath=" + absent},
         "result: "},
        {{"frame", photoPath, "-o", dir.filePath("f.jpg"), "--settings", model}, "quality: "},
        {{"batch", "--dest", dir.filePath("out"), "--replace", "--model", model, photoPath}, "ok "},
        {{"batch", "--dest", dir.filePath("out"), "--replace", "--settings", model, photoPath}, "ok "},
    };
    for (const auto& c : cases) {
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.status, 0) << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(c.says)) << r.out.toStdString();
    }
    // The band is the tile of the set's frame colour, as without a path.
    const CliRun r = runCli({"render", photoPath, "--out", png, "--settings", model});
    ASSERT_EQ(r.status, 0);
    // The point 5,5 lies in the band at the top left corner. The model's colour -14540254, read as
    // an unsigned 32-bit value, is 0xFF222222, so this pixel shows that the frame colour filled
    // the tile.
    EXPECT_EQ(QImage(png).pixel(5, 5), 0xFF222222u);
}

} // namespace
