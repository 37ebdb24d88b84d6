/*
 * Checks the start of the program and the opening of photos with the complete set of windows:
 * their order and captions, the state of the commands, the command line, and the data passed to
 * the crop window. Photos go in through the main window or the session, and the results are read
 * back mostly from the session, which all the windows share. Each test creates its own session and
 * windows and writes its pictures to a temporary directory.
 */
#include "app/main_window.h"
#include "crop/window/crop_window.h"
#include "editor/window/editor_window.h"
#include "session/session.h"
#include "util/error.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bordalys;

namespace {

QAction* findAction(QWidget* w, const char* name) {
    return w->findChild<QAction*>(name);
}

struct AppFixture : ::testing::Test {
    Session session;
    Windows w = createWindows(session);
    QTemporaryDir dir;
    // Deletes the main window last, as it was created first, and the session after all of them.
    ~AppFixture() override {
        for (auto it = w.creationOrder.rbegin(); it != w.creationOrder.rend(); ++it)
            delete *it;
    }
    // Writes a picture of one colour in the format its extension names. A folder inside the name
    // must already exist, since saving does not create it.
    QString writePhoto(const QString& name, int width, int height) {
        QImage img(width, height, QImage::Format_RGB32);
        img.fill(0xFF336699);
        const QString path = dir.filePath(name);
        img.save(path);
        return path;
    }
};

TEST_F(AppFixture, WindowsAreCreatedOnceInTheirOrderWithTheirCaptions) {
    QStringList captions;
    for (QWidget* win : w.creationOrder)
        captions << win->windowTitle();
    EXPECT_EQ(captions, (QStringList{"Bordalys", "Recadrage", "A propos", "Bordalys",
                                     "Suppression des Favoris", "Nouveau Favoris",
                                     QString::fromUtf8("Résultat d'enregistrement"), "Traitement par lot"}));
    EXPECT_EQ(w.creationOrder.front(), w.main);
}

TEST_F(AppFixture, SaveFramedIsDisabledUntilFramingAndAgainAfterOpening) {
    QAction* enregistrer = findAction(w.main, "Enregistrer1");
    ASSERT_TRUE(enregistrer);
    EXPECT_FALSE(enregistrer->isEnabled());
    for (const char* name : {"Ouvrir2", "Quitter1", "raitementparlot1", "APropos1"})
        EXPECT_TRUE(findAction(w.main, name) && findAction(w.main, name)->isEnabled()) << name;

    w.main->ouvrirfichier(writePhoto("a.png", 300, 200));
    w.main->onFrame();
    EXPECT_TRUE(enregistrer->isEnabled());
    // The frame adds 40 on each side and one more row in height, so 300 x 200 becomes 380 x 281.
    EXPECT_EQ(session.last().result.size(), QSize(300 + 80, 200 + 80 + 1));

    w.main->ouvrirfichier(writePhoto("b.png", 200, 300));
    // Opening replaces the framed photo, so saving is blocked until the next framing, even though
    // the visible editor has already rendered the new picture.
    EXPECT_FALSE(enregistrer->isEnabled());
    // The editor was visible: opening re-rendered it with the new photo.
    EXPECT_EQ(session.last().result.size(), QSize(200 + 80, 300 + 80 + 1));
    EXPECT_EQ(w.editor->windowTitle(), "Bordalys (" + dir.filePath("b.png") + ")");
    w.editor->hide();
}

TEST_F(AppFixture, ADamagedFileKeepsThePreviousPhotoItsPathAndCaption) {
    const QString good = writePhoto("good.png", 120, 80);
    w.main->ouvrirfichier(good);
    const QImage before = session.photosource().image();
    const QString damaged = dir.filePath("damaged.png");
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The PNG signature is right but no valid chunk follows, so the file is recognised by its
    // first bytes and fails only on decoding.
    f.write("\x89PNG\r\n\x1a\n garbage");
    f.close();
    // Called on the session, where the error reaches the caller as an exception. The checks below
    // show that nothing is replaced before decoding has succeeded.
    EXPECT_THROW(session.ouvrirfichier(damaged), Error);
    EXPECT_EQ(session.photosource().image(), before);
    EXPECT_EQ(session.photoPath(), good);
    EXPECT_EQ(session.crop().imgrecadree.size(), QSize(120, 80));
    EXPECT_EQ(session.editorCaption(), "Bordalys (" + good + ")");
}

TEST_F(AppFixture, CommandLinePiecesAreJoinedAndOnlyRegisteredExtensionsOpen) {
    QDir(dir.path()).mkpath("Mes photos");
    const QString photo = writePhoto("Mes photos/a.png", 50, 40);
    const QString folder = dir.path() + "/Mes";
    // A path with an unquoted space arrives in two pieces, here ".../Mes" and "photos/a.png";
    // joined by a space they name the real file.
    w.main->setCommandLine({folder, "photos/a.png"});
    // The stored command line is acted on when the window is shown, not in setCommandLine().
    w.main->show();
    EXPECT_EQ(session.photoPath(), photo);
    EXPECT_EQ(session.photosource().size(), QSize(50, 40));
    w.main->hide();

    w.main->setCommandLine({dir.filePath("notes.txt")});
    w.main->show();
    // The photo opened before is dropped as well: its path does not survive a start with an
    // extension that is not registered.
    EXPECT_TRUE(session.photoPath().isEmpty());
    w.main->hide();
}

TEST_F(AppFixture, RecadrerRestoresTheMaximumSizeTheUserTyped) {
    session.editSettings([](FrameSettings& f) { f.taillemax = 300; });
    // Zero means that no size was typed, so the 300 in the settings stays; the 750 set below
    // replaces it.
    session.setTaillemaxuser(0);
    w.main->onCrop();
    EXPECT_EQ(session.editor().settings.taillemax, 300);
    session.setTaillemaxuser(750);
    w.main->onCrop();
    EXPECT_EQ(session.editor().settings.taillemax, 750);
    w.crop->hide();
}

TEST_F(AppFixture, TransmetphotoPreparesTheCropWindowData) {
    w.main->ouvrirfichier(writePhoto("square.png", 64, 64));
    // The ratio is width to height: 64 / 64 = 1.0 here, and 300 / 200 = 1.5 for the second photo.
    EXPECT_DOUBLE_EQ(session.crop().rapportorig, 1.0);
    EXPECT_DOUBLE_EQ(session.crop().rapportsel, 1.0);
    EXPECT_EQ(session.crop().fmtsel, 0);
    w.main->ouvrirfichier(writePhoto("wide.png", 300, 200));
    EXPECT_DOUBLE_EQ(session.crop().rapportorig, 1.5);
    EXPECT_EQ(session.photoorig().image(), session.photosource().image());
}

} // namespace

namespace {

TEST_F(AppFixture, TheCropViewIsSizedForTheOpenedPhotoAtTheCropZoom) {
    w.main->ouvrirfichier(writePhoto("wide.png", 1200, 800));
    auto* view = w.crop->findChild<QWidget*>("ImgView321");
    ASSERT_TRUE(view);
    // Landscape: the height is scaled first, the width follows from the ratio.
    const double zoom = w.crop->zoomfactor();
    EXPECT_GT(zoom, 0.0);
    EXPECT_EQ(view->size(), cropViewSize(1200, 800, zoom));
    EXPECT_EQ(cropViewSize(1200, 800, 0.25), QSize(300, 200));
    // In portrait the width is scaled first. 200 x 1201 / 801 is about 299.88, so the height must
    // be rounded to 300 and not cut to 299.
    EXPECT_EQ(cropViewSize(801, 1201, 0.25), QSize(200, 300)); // portrait: 200.25 -> 200, then 200 x 1.4994
}

} // namespace

#include "widgets/error_dialog.h"

#include <QDialog>

namespace {

TEST_F(AppFixture, ALaterStartDuringABatchRunRaisesTheBatchWindowAndKeepsThePhoto) {
    w.main->show();
    w.main->ouvrirfichier(writePhoto("a.png", 120, 80));
    w.main->hide(); // as the batch run does
    // A plain modal dialog is enough to play the batch window: while it is open, bringToFront()
    // must leave the main window hidden.
    QDialog batch;
    batch.setModal(true);
    batch.show();
    w.main->bringToFront();
    EXPECT_FALSE(w.main->isVisible());
    EXPECT_EQ(session.photosource().size(), QSize(120, 80)); // the start-up sequence did not run again
    // Without a modal window in the way, the same call shows the main window again.
    batch.hide();
    w.main->bringToFront();
    EXPECT_TRUE(w.main->isVisible());
    w.main->hide();
}

} // namespace
