// The editor's "Fichier" commands through their dialogs: a model and its
// pattern round trip, the photo's own parameters written only after a save.

#include "editor_fixture.h"

#include "app/main_window.h"
#include "widgets/picture_open_dialog.h"

#include "editor/window/preview_widget.h"
#include "output/save_framed.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QTranslator>

using namespace bordalys;
using namespace editor_test;

namespace {

TEST_F(EditorFixture, AModelAndThePatternPickedFromThePhotoRoundTrip) {
    click("typecadre2");
    click("pipcadre");
    // The signal is emitted directly, with the pixel in picture coordinates, so the pick does not
    // depend on the zoom or on where the widget lies.
    emit child<PreviewWidget>("ImgView321")->pressed({420, 120}, Qt::LeftButton);
    QString title, filter, suffix;
    // Stands in for the file dialog. It keeps what the command asked for and answers with a name
    // that has no extension, so the suffix has to be added afterwards.
    editor.chooseFile = [&](const QString& t, const QString& f, const QString& s, bool) {
        title = t;
        filter = f;
        suffix = s;
        return dir.filePath("bleu");
    };
    editor.onSaveModel();
    EXPECT_EQ(title, QString::fromUtf8("Enregistrer un Modèle"));
    EXPECT_EQ(filter, QString::fromUtf8("Modèles de cadre|*.bdm"));
    EXPECT_EQ(suffix, ".bdm");
    // The answer "bleu" becomes two files side by side: the settings in bleu.bdm and the picked
    // tile in bleu_motif.jpg.
    ASSERT_TRUE(QFile::exists(dir.filePath("bleu.bdm")));
    ASSERT_TRUE(QFile::exists(dir.filePath("bleu_motif.jpg")));
    // Copied after the save, so the comparison below is with the settings as the command left
    // them.
    const FrameSettings saved = session.settings();

    // A second session with its own window shares nothing with the first but the folder, so what
    // it shows after the load comes from the files.
    Session other;
    EditorWindow second(other);
    other.ouvrirfichier(dir.filePath("photo.png"));
    second.chooseFile = [&](const QString& t, const QString& f, const QString&, bool) {
        title = t;
        filter = f;
        return dir.filePath("bleu.bdm");
    };
    second.onLoadModel();
    EXPECT_EQ(title, QString::fromUtf8("Ouvrir un Modèle"));
    EXPECT_EQ(filter, QString::fromUtf8("Modèle de cadre|*.bdm"));
    EXPECT_EQ(other.settings(), saved);
    // The tile comes back through a JPEG, which does not keep exact pixels, so its size is
    // compared.
    EXPECT_EQ(other.motifimage().size(), QSize(40, 40));
    EXPECT_FALSE(other.last().result.empty()) << "loading a model redraws";
}

TEST_F(EditorFixture, PhotoParametersAreWrittenOnlyWhenTheSaveSucceeded) {
    child<QAbstractButton>("troisd")->click();
    // The hook returns nothing, so the command cannot learn from a return value whether a file was
    // written. Here none is, and no photo.bdc may appear.
    editor.saveFramedPhoto = [] {}; // the save dialog cancelled
    editor.onSaveFramedWithParameters();
    EXPECT_FALSE(QFile::exists(dir.filePath("photo.bdc")));

    // The framed picture gets another name than the photo, which shows which of the two names the
    // parameters: photo.bdc, not photo_cadre.bdc.
    editor.saveFramedPhoto = [&] { session.saveFramedAs(dir.filePath("photo_cadre.jpg")); };
    editor.onSaveFramedWithParameters();
    EXPECT_TRUE(QFile::exists(dir.filePath("photo_cadre.jpg")));
    ASSERT_TRUE(QFile::exists(dir.filePath("photo.bdc"))) << "beside the photo that was opened";

    // No load command is called here: opening the photo is enough to bring back the parameters
    // beside it. troisd is false in fresh settings, so true can only come from photo.bdc.
    Session next;
    next.ouvrirfichier(dir.filePath("photo.png"));
    EXPECT_TRUE(next.settings().troisd);
}

TEST(QtTranslations, QtsOwnTextsAreFrench) {
    // installed by the program at start; here on its own
    QTranslator translator;
    ASSERT_TRUE(translator.load("qtbase_fr", QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    QCoreApplication::installTranslator(&translator);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Annuler");
    // Taken out again, so that later tests in the same process see Qt's untranslated texts.
    QCoreApplication::removeTranslator(&translator);
}

} // namespace

namespace {

TEST(PictureOpenDialog, PreviewsTheSelectedPictureInQtsOwnDialog) {
    QTemporaryDir dir;
    QImage picture(800, 400, QImage::Format_RGB32);
    picture.fill(0xFF2266AA);
    ASSERT_TRUE(picture.save(dir.filePath("a.png")));
    // The name passes the dialog's filter but the content is no picture, so the preview has to
    // cope with a file that does not decode.
    QFile text(dir.filePath("b.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    PictureOpenDialog dialog(nullptr, "Ouvrir", {"Images (*.png)"});
    // A platform's native dialog has no room for an extra widget, so the preview needs Qt's own.
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    dialog.showPreview(dir.filePath("a.png"));
    // 800 by 400 is reduced to a quarter, 200 by 100, with its proportions kept.
    EXPECT_EQ(dialog.preview()->pixmap().size(), QSize(200, 100));
    // Shown after a good picture, so this also checks that the earlier preview does not stay.
    dialog.showPreview(dir.filePath("b.png"));
    EXPECT_TRUE(dialog.preview()->pixmap().isNull());
    EXPECT_EQ(dialog.preview()->text(), QString::fromUtf8("Pas d'aperçu"));
}

TEST(Windows, OnlyTheMainWindowKeepsTheProgramRunning) {
    Session session;
    Windows w = createWindows(session);
    // Qt quits when the last visible window with WA_QuitOnClose is closed. A secondary window with
    // the attribute would keep the program alive after the main one has gone.
    for (QWidget* window : w.creationOrder)
        EXPECT_EQ(window->testAttribute(Qt::WA_QuitOnClose), window == w.main)
            << window->windowTitle().toStdString();
    // Deleted newest first, so a window goes before those created ahead of it. The session,
    // declared first, outlives them all.
    for (auto it = w.creationOrder.rbegin(); it != w.creationOrder.rend(); ++it)
        delete *it;
}

// A load changes many controls at once: their rules do not run one by one
// (no render per control), the controls show the loaded values, and the
// command renders once.
TEST_F(EditorFixture, AModelLoadShowsEveryValueAndRendersOnce) {
    session.editSettings([](FrameSettings& s) {
        s.troisd = true;
        s.intens = 40;
        s.ombredroite = false;
        s.ombregauche = true;
        s.tailleombre = 6;
        s.posexif = 1;
        s.infosexifs = true;
        s.texteg = true;
        s.textec = false;
    });
    editor.chooseFile = [&](const QString&, const QString&, const QString&, bool) {
        return dir.filePath("m");
    };
    editor.onSaveModel();
    // Back to the defaults, so the values checked after the load can only come from m.bdm.
    session.editSettings([](FrameSettings& s) { s = FrameSettings(); });
    ASSERT_FALSE(child<QAbstractButton>("troisd")->isChecked());
    // The edits above may have rendered, so the count starts again just before the load.
    renders = 0;
    editor.chooseFile = [&](const QString&, const QString&, const QString&, bool) {
        return dir.filePath("m.bdm");
    };
    editor.onLoadModel();
    EXPECT_EQ(renders, 1);
    EXPECT_TRUE(child<QAbstractButton>("troisd")->isChecked());
    EXPECT_TRUE(child<QWidget>("intens")->isEnabled());
    EXPECT_TRUE(child<QAbstractButton>("ombregauche")->isChecked());
    EXPECT_FALSE(child<QAbstractButton>("ombredroite")->isChecked());
    EXPECT_TRUE(child<QAbstractButton>("posexif1")->isChecked());
    EXPECT_TRUE(child<QAbstractButton>("texteg")->isChecked());
    EXPECT_FALSE(child<QAbstractButton>("textec")->isChecked());
    // The session is checked as well as the controls: showing the loaded values must not write
    // others back through the button groups.
    EXPECT_TRUE(session.settings().troisd && session.settings().ombregauche && session.settings().texteg);
}

} // namespace
