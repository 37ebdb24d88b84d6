// The editor's "Fichier" commands through the session: a model and its
// pattern file round trip, the photo's own parameters written and applied at
// the next opening, loads that change nothing when they fail.

#include "session/session.h"

#include "exif/exif_fixtures.h"
#include "settings/models.h"
#include "util/error.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bordalys;
using namespace exif_test;

namespace {

// Each test gets its own folder and a fresh 300 x 200 photo with no parameter file beside it, so a
// .bdc left by one test cannot affect another.
struct ModelsFixture : ::testing::Test {
    QTemporaryDir dir;
    QString photo;
    void SetUp() override {
        photo = writeFile(dir.filePath("img_0042.jpg"), encodeJpeg(cornerPicture(300, 200)));
    }
};

TEST_F(ModelsFixture, AMotifModelWritesItsPatternAndLoadsBackTheSameFrame) {
    Session a;
    a.ouvrirfichier(photo);
    a.editSettings([](FrameSettings& s) {
        s.typecadre = Motif;
        s.taillecadre = 30;
        s.couleurcadre32 = 0xFF3060C0;
        // The blanks around the name are deliberate test data: the settings comparison after
        // loading fails if the file loses them.
        s.signature = " Moi ";
    });
    // The fill tile has to follow the edited colour and width before the model is saved, as the
    // pattern file is checked for that colour later.
    a.refreshFillTile();
    const QString model = a.saveModel(dir.filePath("bleu"));
    EXPECT_EQ(model, dir.filePath("bleu.bdm"));
    EXPECT_TRUE(QFile::exists(dir.filePath("bleu_motif.jpg")));
    // Without this update the two sessions' settings would differ in motifpath, since the second
    // one reads the path from the model.
    EXPECT_EQ(a.settings().motifpath, dir.filePath("bleu_motif.jpg")) << "the editor names the file it wrote";

    Session b;
    b.ouvrirfichier(photo);
    b.loadModel(model);
    EXPECT_EQ(b.settings(), a.settings());
    EXPECT_EQ(b.motifimage().size(), QSize(30, 30)) << "the pattern is read with the model";
    const RenderResult& r = b.dessine();
    // (5, 5) lies inside the 30 pixel frame. The comparison is approximate because the pattern
    // went through JPEG.
    EXPECT_TRUE(nearColor(r.result.pixel(5, 5), 0xFF3060C0));

    // Saving again: the pattern is named now, so none is written twice.
    ASSERT_TRUE(QFile::remove(dir.filePath("bleu_motif.jpg")));
    b.saveModel(model);
    EXPECT_FALSE(QFile::exists(dir.filePath("bleu_motif.jpg")));
}

TEST_F(ModelsFixture, PhotoParametersAreWrittenBesideThePhotoAndAppliedAtTheNextOpening) {
    Session a;
    EXPECT_THROW(a.savePhotoParameters(), Error) << "no photo open";
    a.ouvrirfichier(photo);
    a.editSettings([](FrameSettings& s) { s.taillecadre = 17; });
    a.savePhotoParameters();
    EXPECT_TRUE(QFile::exists(dir.filePath("img_0042.bdc")));

    Session b;
    b.setEditorVisible(true);
    b.ouvrirfichier(photo);
    EXPECT_EQ(b.settings().taillecadre, 17);
    // A frame of 17 puts the photo's left edge at 17. No render is requested here, so last() holds
    // the one made by the opening.
    EXPECT_EQ(b.last().rectphoto.Left, 17) << "applied before the photo is shown";
}

TEST_F(ModelsFixture, AFailingLoadChangesNothing) {
    // The valid width of 12 stands before the unreadable value, so a load that applied fields as
    // it read them would leave 12 behind.
    writeFile(dir.filePath("bad.bdm"), "[cadre]\r\ntaillecadre=12\r\neffet 3d=peut-etre\r\n");
    writeFile(dir.filePath("pattern.bdm"), "[cadre]\r\nmotif=TRUE\r\nsimple=FALSE\r\nchemin motif=" +
                                               dir.filePath("broken.png").toUtf8() + "\r\n");
    // Only the PNG signature is right. The model naming this file parses, and the load fails
    // later, at the picture.
    writeFile(dir.filePath("broken.png"), "\x89PNG\r\n\x1a\n but nothing else");
    Session session;
    session.ouvrirfichier(photo);
    const FrameSettings before = session.settings();
    const EditorControls controls = session.controls();
    int changes = 0;
    // Counting signals also catches a load that applies values and then puts them back, which the
    // comparisons alone would miss.
    QObject::connect(&session, &Session::settingsChanged, [&] { ++changes; });
    for (const char* name : {"bad.bdm", "absent.bdm", "pattern.bdm"}) {
        EXPECT_THROW(session.loadModel(dir.filePath(name)), Error) << name;
        EXPECT_EQ(session.settings(), before) << name;
        EXPECT_EQ(session.controls(), controls) << name;
    }
    EXPECT_EQ(changes, 0);
}

TEST_F(ModelsFixture, ReloadingAppliesTheSettingsAsLastWrittenNotAsOnDisk) {
    QTemporaryDir exe;
    Session session;
    session.startUp({exe.path(), dir.path()});
    session.editSettings([](FrameSettings& s) { s.taillecadre = 21; });
    session.saveParameters();
    const QString file = session.stockage()->fileName();
    // Three values now compete: 21 was saved by the session, 99 is put on disk behind its back,
    // and 5 is the unsaved edit. Reloading must return 21.
    writeFile(file, "[cadre]\r\ntaillecadre=99\r\n");
    session.editSettings([](FrameSettings& s) { s.taillecadre = 5; });
    session.reloadParameters();
    EXPECT_EQ(session.settings().taillecadre, 21);
}

TEST_F(ModelsFixture, ThePatternIsSavedAsAJpegWithItsExtension) {
    Session session;
    session.editSettings([](FrameSettings& s) { s.couleurcadre32 = 0xFF00FF00; });
    session.refreshFillTile();
    // The name is not recognised as having its extension already: .jpeg gets .jpg added, and the
    // returned path is the one really written.
    EXPECT_EQ(session.savePattern(dir.filePath("vert.jpeg")), dir.filePath("vert.jpeg.jpg"));
    const QImage back(dir.filePath("vert.jpeg.jpg"));
    EXPECT_EQ(back.size(), QSize(8, 8));
    EXPECT_TRUE(nearColor(back.pixel(4, 4), 0xFF00FF00));
}

} // namespace
