// Model and per-photo file names, the pattern file, and a model written with
// or without the pattern it needs.

#include "settings/models.h"
#include "util/error.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bordalys;

namespace {

// A flat colour, so that lossy compression hardly alters it and a single pixel is enough to check.
QImage tile(int side, QRgb colour) {
    QImage t(side, side, QImage::Format_RGB32);
    t.fill(colour);
    return t;
}

// JPEG is lossy, so each channel may be off by up to 3. Alpha is not compared.
bool near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 3 && std::abs(qGreen(a) - qGreen(b)) <= 3 &&
           std::abs(qBlue(a) - qBlue(b)) <= 3;
}

TEST(ModelNames, ExtensionsAndCompanionFiles) {
    struct Case {
        const char* chosen;
        const char* model;
    } const models[] = {
        {"/m/bleu", "/m/bleu.bdm"},           {"/m/bleu.bdm", "/m/bleu.bdm"},
        {"/m/bleu.BDM", "/m/bleu.BDM"},       {"/m/bleu.txt", "/m/bleu.txt.bdm"},
        {"/m/v2.0/bleu", "/m/v2.0/bleu.bdm"}, {"/m/bleu.bdm.bak", "/m/bleu.bdm.bak.bdm"},
    };
    // The model extension is recognised in either case and is otherwise appended, never put in
    // place of another: bleu.txt becomes bleu.txt.bdm. A dot in a folder's name, as in v2.0, does
    // not count as an extension.
    for (const Case& c : models)
        EXPECT_EQ(withModelExtension(c.chosen), c.model) << c.chosen;

    // These names work the other way and replace the extension, but only the last one: IMG.tar.JPG
    // gives IMG.tar.bdc. A name without one just gains the new one.
    EXPECT_EQ(perPhotoFileName("/p/img_0042.jpg"), "/p/img_0042.bdc");
    EXPECT_EQ(perPhotoFileName("/p/IMG.tar.JPG"), "/p/IMG.tar.bdc");
    EXPECT_EQ(perPhotoFileName("/p.d/scan"), "/p.d/scan.bdc");
    EXPECT_EQ(patternFileName("/c/bleu.bdm"), "/c/bleu_motif.jpg");
    EXPECT_EQ(patternFileName("/p/img_0042.jpg"), "/p/img_0042_motif.jpg");
}

TEST(PatternFile, IsAJpegOfTheTileAndAFailedWriteLeavesNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath("bleu_motif.jpg");
    savePatternFile(tile(40, 0xFF2050A0), path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // JPEG data starts with these three bytes, so this checks the real format and not just the
    // file's name.
    EXPECT_TRUE(f.read(3) == QByteArray("\xFF\xD8\xFF"));
    const QImage back(path);
    EXPECT_EQ(back.size(), QSize(40, 40));
    EXPECT_TRUE(near(back.pixel(20, 20), 0xFF2050A0));

    // The missing folder is not created for a pattern, whereas flushing an IniStorage does create
    // its folder.
    EXPECT_THROW(savePatternFile(tile(8, 0xFF000000), dir.filePath("absent/x.jpg")), Error);
    EXPECT_FALSE(QFile::exists(dir.filePath("absent/x.jpg")));
    // A null image is an error as well, and must not leave an empty file under the chosen name.
    EXPECT_THROW(savePatternFile(QImage(), dir.filePath("empty.jpg")), Error);
    EXPECT_FALSE(QFile::exists(dir.filePath("empty.jpg")));
}

TEST(ModelFile, WritesThePatternOnlyWhenTheTypeNeedsOneAndNoneIsNamed) {
    QTemporaryDir dir;
    struct Case {
        int type;
        const char* motifpath;
        bool patternWritten;
    } const cases[] = {
        {Motif, "", true},   {Masque, "", true},   {Motif, "/ailleurs/bois.png", false},
        {Simple, "", false}, {Interne, "", false}, {ImageFlou, "", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString model = dir.filePath(QString("m%1.bdm").arg(n++));
        FrameSettings s;
        s.typecadre = c.type;
        s.motifpath = c.motifpath;
        const QString pattern = patternFileName(model);
        // The pattern's path comes back in the returned settings, so a caller that wants to go on
        // with the written state must take that result.
        const FrameSettings written = saveModelFile(model, s, tile(40, 0xFF808000), pattern);
        // n was already raised when the model was named, so a failure that shows 1 concerns
        // m0.bdm.
        EXPECT_EQ(QFile::exists(pattern), c.patternWritten) << n;
        EXPECT_EQ(written.motifpath, c.patternWritten ? pattern : QString(c.motifpath)) << n;
        // Read again from disk, to show that the file and the returned settings name the same
        // pattern.
        EXPECT_EQ(IniStorage(model).readString("cadre\\chemin motif"), written.motifpath) << n;
    }
}

TEST(ModelFile, KeepsForeignKeysAndStopsBeforeTheSettingsWhenThePatternFails) {
    QTemporaryDir dir;
    const QString model = dir.filePath("bleu.bdm");
    {
        QFile f(model);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[cadre]\r\nmaison=1\r\ntaillecadre=3\r\n");
    }
    FrameSettings s;
    s.taillecadre = 25;
    // The default frame type needs no pattern, so a null tile is accepted here.
    saveModelFile(model, s, QImage(), patternFileName(model));
    EXPECT_EQ(IniStorage(model).readInteger("cadre\\maison", 0), 1);
    EXPECT_EQ(IniStorage(model).readInteger("cadre\\taillecadre", 0), 25);

    s.typecadre = Motif;
    s.taillecadre = 60;
    // The pattern is written before the settings. When it fails, the model keeps its 25 and does
    // not receive the 60, so it never ends up naming a pattern that was not saved.
    EXPECT_THROW(saveModelFile(model, s, tile(8, 0xFF000000), dir.filePath("absent/bleu_motif.jpg")), Error);
    EXPECT_EQ(IniStorage(model).readInteger("cadre\\taillecadre", 0), 25)
        << "no settings after a failed pattern";

    // A file where the folder should be: the model cannot be written.
    EXPECT_THROW(saveModelFile(model + "/m.bdm", FrameSettings(), QImage(), QString()), Error);
}

TEST(ModelFile, LoadingAMissingFileIsAnErrorAndAPhotoWithoutParametersKeepsItsState) {
    QTemporaryDir dir;
    EditorState state;
    state.settings.taillecadre = 12;
    // A model is chosen explicitly, so its absence is an error, and the state must come through
    // untouched.
    EXPECT_THROW(loadModelFile(dir.filePath("absent.bdm"), state), Error);
    EXPECT_EQ(state.settings.taillecadre, 12);
    // A photo without a parameter file of its own is an ordinary case, so this returns false and
    // does not throw.
    EXPECT_FALSE(chargevaleursphoto(dir.filePath("img.jpg"), state));
    EXPECT_EQ(state.settings.taillecadre, 12);
}

} // namespace
