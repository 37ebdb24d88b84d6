/*
 * Runs the save commands of the main window from an opened photo to the file on disk, and checks
 * the file, the messages shown and whether the session counts the photo as saved. The fixture
 * opens and frames a picture, and chooseSaveName stands in for the file dialog. A ModalCloser must
 * be armed before a command that opens a window, since the command waits until that window is
 * closed.
 */
#include "app/main_window.h"
#include "editor/window/editor_window.h"
#include "output/window/result_dialog.h"
#include "session/session.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace bordalys;

namespace {

// Closes whatever modal window the command opens, remembering its texts.
struct ModalCloser {
    // The window title comes first, then the label texts; the failure test relies on first() being
    // the title.
    QStringList seen;
    // The timer fires once an event loop runs, normally that of the modal window. If none is open
    // yet it arms itself again, so the object must stay alive until a window has been closed.
    void arm() {
        QTimer::singleShot(0, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return arm();
            seen << modal->windowTitle();
            for (QLabel* l : modal->findChildren<QLabel*>())
                seen << l->text();
            if (auto* d = qobject_cast<QDialog*>(modal))
                d->accept();
        });
    }
};

struct SaveFixture : ::testing::Test {
    Session session;
    Windows w = createWindows(session);
    QTemporaryDir dir;
    ~SaveFixture() override {
        for (auto it = w.creationOrder.rbegin(); it != w.creationOrder.rend(); ++it)
            delete *it;
    }
    void openAndFrame() {
        QImage img(400, 300, QImage::Format_RGB32);
        img.fill(0xFF446688);
        ASSERT_TRUE(img.save(dir.filePath("photo.png")));
        w.main->ouvrirfichier(dir.filePath("photo.png"));
        w.main->onFrame();
        // Framing shows the editor, which is not needed for saving.
        w.editor->hide();
    }
};

TEST_F(SaveFixture, SavingProposesTheFramedNameAddsJpgAndShowsTheQuality) {
    openAndFrame();
    QString proposed;
    w.main->chooseSaveName = [&](const QString& p) {
        proposed = p;
        return dir.filePath("sortie.jpeg");
    };
    ModalCloser closer;
    closer.arm();
    w.main->onSaveFramed();
    EXPECT_EQ(proposed, dir.filePath("photo_cadre.jpg"));
    // Only ".jpg" counts as the extension, so "sortie.jpeg" gets a second one.
    EXPECT_TRUE(QFile::exists(dir.filePath("sortie.jpeg.jpg")));
    EXPECT_TRUE(session.photoenregistree());
    EXPECT_TRUE(closer.seen.contains(QString::fromUtf8("Résultat d'enregistrement")));
    EXPECT_TRUE(closer.seen.contains(QString::fromUtf8("Qualité de l'image : 95")));
    // The frame adds 80 in each direction: 400 + 80 by 300 + 80.
    EXPECT_EQ(QImage(dir.filePath("sortie.jpeg.jpg")).size(), QSize(480, 380));
}

TEST_F(SaveFixture, CancellingWritesNothingAndAFailureShowsTheErrorOnly) {
    openAndFrame();
    w.main->chooseSaveName = [](const QString&) { return QString(); };
    w.main->onSaveFramed();
    EXPECT_FALSE(session.photoenregistree());
    EXPECT_FALSE(QFile::exists(dir.filePath("photo_cadre.jpg")));

    // The folder does not exist, so writing fails and the first window must not be the result
    // dialog.
    w.main->chooseSaveName = [&](const QString&) { return dir.filePath("no/such/folder/x.jpg"); };
    ModalCloser closer;
    closer.arm();
    w.main->onSaveFramed();
    EXPECT_FALSE(session.photoenregistree());
    ASSERT_FALSE(closer.seen.isEmpty());
    EXPECT_NE(closer.seen.first(), QString::fromUtf8("Résultat d'enregistrement"));
}

TEST_F(SaveFixture, TheSaveDialogsRefuseThePhotoItself) {
    QImage img(400, 300, QImage::Format_RGB32);
    img.fill(0xFF446688);
    const QString photo = dir.filePath("photo.jpg");
    ASSERT_TRUE(img.save(photo, "JPEG", 90));
    QFile f(photo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    w.main->ouvrirfichier(photo);
    w.main->onFrame();
    w.editor->hide();
    // With ".jpg" added and "./" resolved, this is photo.jpg, the opened file. The comparison
    // therefore has to be made on the completed path, not on the text as typed.
    w.main->chooseSaveName = [&](const QString&) { return dir.filePath("./photo"); };
    for (void (MainWindow::*save)() : {&MainWindow::onSaveFramed, &MainWindow::onSaveNotesImage}) {
        ModalCloser closer;
        closer.arm();
        (w.main->*save)();
        ASSERT_FALSE(closer.seen.isEmpty());
        EXPECT_TRUE(closer.seen.join(' ').contains(QString::fromUtf8("est la photo d'origine")))
            << closer.seen.join(' ').toStdString();
    }
    EXPECT_FALSE(session.photoenregistree());
    // The bytes are compared because a photo saved again as JPEG could keep its size and name and
    // still differ.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
}

} // namespace
