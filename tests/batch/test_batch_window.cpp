/*
 * Drives the batch window through its own widgets, then checks what the list shows, which files
 * land in the output folder and, in two tests, that the command line tool agrees. The fixture
 * builds the application's windows around one session, and the tests reach the widgets by object
 * name. A click on the start button comes back only once the run has ended or been refused, so
 * whatever must happen during a run is set up before the click. Zero-delay timers and scripted
 * modal steps then act from inside the event loops that the run or its message boxes keep turning.
 */
#include "app/main_window.h"
#include "app/modal_steps.h"
#include "batch/window/batch_window.h"
#include "batch_fixtures.h"
#include "cli_run.h"
#include "crop/window/crop_window.h"
#include "editor/window/editor_window.h"
#include "session/session.h"
#include "util/file_name_bytes.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <cstdio>
#include <gtest/gtest.h>

using namespace bordalys;
using namespace batch_test;

namespace {

// Asks the accessibility interface, not the widget's accessibleName property, so a name Qt derives
// from a button's text or a label's buddy counts too. The widget must not be null.
QString accessibleName(QWidget* w) {
    return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
}

// Runs `step` at every pass of the event loop (during the run, that is inside
// its waits), until it returns true: a photo framed in less than a timer's
// interval still shows its progress to the step.
void whileRunning(QObject* context, const std::function<bool()>& step) {
    // The context owns the timer, so a step that never returns true ends with the context and does
    // not outlive the test.
    auto* timer = new QTimer(context);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, context, [timer, step] {
        // The timer is still emitting its signal here, so it is deleted later and not on the spot.
        if (step())
            timer->deleteLater();
    });
    timer->start();
}

// Notes the windows that a modal window keeps from the user.
struct BlockWatch : QObject {
    QStringList blocked;
    // Build the watch before the modal window opens: Qt sends WindowBlocked when the blocking
    // begins, and an earlier event would be missed.
    explicit BlockWatch(const QList<QWidget*>& windows) {
        for (QWidget* w : windows)
            w->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::WindowBlocked)
            blocked << o->objectName();
        // False lets the event go on to the window, so watching changes nothing in its behaviour.
        return false;
    }
};

// Members are initialised in the order they are declared, and each needs the ones above it: the
// windows take the session, and the list is looked up in the batch window.
struct BatchWindowFixture : ::testing::Test {
    BatchFolder folder;
    Session session;
    Windows w = createWindows(session);
    BatchWindow* batch = w.batch;
    QTreeWidget* list = batch->findChild<QTreeWidget*>("JvListView1");

    BatchWindowFixture() {
        QDir().mkpath(folder.dir.filePath("exe"));
        QDir().mkpath(folder.dir.filePath("docs"));
        // Points the start-up places into the test's own folder, so the outcome does not depend on
        // the folders of the machine.
        batch->startUpPlaces = [this] {
            return StartUpPlaces{folder.dir.filePath("exe"), folder.dir.filePath("docs")};
        };
        batch->findChild<QLineEdit*>("dest")->setText(folder.out);
    }
    ~BatchWindowFixture() override {
        // The windows go in reverse order of creation. This body runs before the members are
        // destroyed, so the session is still alive while the windows that use it are deleted.
        for (auto it = w.creationOrder.rbegin(); it != w.creationOrder.rend(); ++it)
            delete *it;
    }
    template <typename T> T* child(const char* name) { return batch->findChild<T*>(name); }
    // The mark is kept on the first column: a PhotoState once the run has dealt with the photo,
    // BatchWindow::NoMark until then.
    int state(int row) { return list->topLevelItem(row)->data(0, BatchWindow::StateRole).toInt(); }
    // Given out of order on purpose, so that a test can see the list sort them. a.jpg is the one
    // portrait photo.
    QStringList threePhotos() {
        return {folder.photo("c.jpg"), folder.photo("a.jpg", 200, 300), folder.photo("b.jpg")};
    }
};

TEST_F(BatchWindowFixture, ARunFramesAndMarksEveryPhotoShowingItsProgressAndQuitterWaitsForTheEnd) {
    batch->addPhotos(threePhotos());
    // Added as c, a, b and listed as a, b, c: row numbers in these tests follow the sorted order.
    EXPECT_EQ(batch->photos(),
              QStringList({folder.in + "/a.jpg", folder.in + "/b.jpg", folder.in + "/c.jpg"}));
    batch->show();
    // Keeps each progress text once for as long as it stays the same, since the step runs many
    // times per photo.
    QStringList seen;
    bool quitClicked = false;
    whileRunning(batch, [&] {
        const QString text = child<QLabel>("progress")->text();
        if (seen.isEmpty() || seen.last() != text)
            seen << text;
        EXPECT_TRUE(child<QPushButton>("JvXPButton2")->isEnabled() || !batch->running());
        if (batch->running() && !quitClicked) {
            child<QPushButton>("JvXPButton3")->click(); // "Quitter": the run goes on to its end
            quitClicked = true;
        }
        // Both conditions are needed: a pass that came before the run was under way would
        // otherwise end the watch with nothing seen.
        return !batch->running() && quitClicked;
    });
    child<QPushButton>("JvXPButton1")->click();

    EXPECT_TRUE(quitClicked);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(state(row), int(PhotoState::Framed)) << row;
        EXPECT_TRUE(list->topLevelItem(row)->text(1).contains(QString::fromUtf8("qualité 95"))) << row;
    }
    EXPECT_EQ(QDir(folder.out).entryList(QDir::Files),
              QStringList({"a_cadres.jpg", "b_cadres.jpg", "c_cadres.jpg"}));
    EXPECT_TRUE(seen.contains("1 / 3 : a.jpg")) << seen.join(" | ").toStdString();
    EXPECT_TRUE(seen.contains("3 / 3 : c.jpg")) << seen.join(" | ").toStdString();
    EXPECT_EQ(child<QLabel>("progress")->text(),
              QString::fromUtf8("Traitement terminé. Encadrées : 3, ignorées : 0, en échec : 0."));
    EXPECT_FALSE(batch->isVisible()); // closed once the run had ended
    EXPECT_FALSE(w.editor->isVisible());
    EXPECT_TRUE(child<QPushButton>("JvXPButton1")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("JvXPButton2")->isEnabled());
}

TEST_F(BatchWindowFixture, EscapeDuringARunStopsAfterTheCurrentPhotoAndClosesTheWindow) {
    batch->addPhotos(threePhotos());
    batch->show();
    // Escape while the first photo is being saved, after its last stop check.
    QMetaObject::Connection once;
    // Disconnects at the first rendering, so a single Escape is sent. The zero-delay shot puts the
    // key off until the event loop turns again, after the handlers of this signal have returned.
    once = QObject::connect(&session, &Session::rendered, batch, [&] {
        QObject::disconnect(once);
        QTimer::singleShot(0, batch, [&] { QTest::keyClick(batch, Qt::Key_Escape); });
    });
    child<QPushButton>("JvXPButton1")->click();

    EXPECT_EQ(state(0), int(PhotoState::Framed));
    // Photos the run never reached keep no mark at all, which tells them apart from skipped ones.
    EXPECT_EQ(state(1), BatchWindow::NoMark);
    EXPECT_EQ(state(2), BatchWindow::NoMark);
    EXPECT_EQ(QDir(folder.out).entryList(QDir::Files), QStringList({"a_cadres.jpg"}));
    EXPECT_FALSE(batch->isVisible());
    EXPECT_EQ(batch->result(), int(QDialog::Rejected));

    // Idle, Escape closes the window as it closes any dialog.
    batch->show();
    QTest::keyClick(batch, Qt::Key_Escape);
    EXPECT_FALSE(batch->isVisible());
}

TEST_F(BatchWindowFixture, AnErrorStandsBesideItsPhotoAndTheRunGoesOn) {
    // The damaged file sorts first, so row 1 can be framed only if the run carries on past the
    // failure.
    batch->addPhotos({folder.file("a.jpg", damagedJpeg()), folder.photo("b.jpg")});
    child<QPushButton>("JvXPButton1")->click();
    EXPECT_EQ(state(0), int(PhotoState::Failed));
    EXPECT_TRUE(list->topLevelItem(0)->text(1).contains("a.jpg"))
        << list->topLevelItem(0)->text(1).toStdString();
    EXPECT_EQ(list->topLevelItem(0)->foreground(1).color(), QColor(Qt::red));
    EXPECT_EQ(state(1), int(PhotoState::Framed));
    EXPECT_TRUE(child<QLabel>("progress")->text().endsWith(QString::fromUtf8("en échec : 1.")));
}

TEST_F(BatchWindowFixture, ManualModeWaitsWhileTheEditorOrTheCropWindowIsOpen) {
    batch->addPhotos({folder.photo("m1.jpg"), folder.photo("m2.jpg")});
    child<QCheckBox>("autoenreg")->setChecked(false);
    int step = 0, ticks = 0;
    bool waitedForCrop = false;
    // A small state machine, one stage per user action. Returning false asks for another pass, and
    // the last stage returns true once photo 2 has been closed.
    whileRunning(batch, [&] {
        switch (step) {
        case 0: // photo 1 in the editor: saved by hand, cropped, the editor closed
            if (!w.editor->isVisible())
                return false;
            EXPECT_FALSE(w.editor->isMinimized());
            // Saved by hand into the output folder under a name of the test's choosing. This save
            // is what makes row 0 count as framed later on.
            session.saveFramedAs(folder.out + "/m1_main.jpg");
            w.crop->show();
            w.editor->close();
            step = 1;
            return false;
        case 1: // the crop window still open: the run waits
            // Ten passes give the run the chance to move on too early. Row 0 must still be
            // unmarked and the editor still closed before the crop window is closed.
            if (++ticks < 10)
                return false;
            waitedForCrop = state(0) == BatchWindow::NoMark && !w.editor->isVisible();
            w.crop->close();
            step = 2;
            return false;
        default: // photo 2: closed without saving
            // The path is checked as well as the visibility, so the editor is closed for photo 2
            // and not for a leftover of photo 1.
            if (!w.editor->isVisible() || session.photoPath() != folder.in + "/m2.jpg")
                return false;
            w.editor->close();
            return true;
        }
    });
    // Run from the modal window, as the main window shows it: the editor and
    // the crop window must stay usable.
    BlockWatch watch({w.editor, w.crop});
    // Queued before exec(), which blocks, so the click happens inside the modal loop. close()
    // follows the end of the run and lets exec() return.
    QTimer::singleShot(0, batch, [&] {
        child<QPushButton>("JvXPButton1")->click();
        batch->close();
    });
    batch->exec();
    // exec() makes the batch window modal, which would normally block the application's other
    // windows; neither of these two may have received that event.
    EXPECT_TRUE(watch.blocked.isEmpty()) << watch.blocked.join(' ').toStdString();
    EXPECT_TRUE(waitedForCrop);
    EXPECT_EQ(state(0), int(PhotoState::Framed));
    // Closing the editor without saving marks the photo as skipped, and the folder holds nothing
    // but the file saved by hand.
    EXPECT_EQ(state(1), int(PhotoState::Skipped));
    EXPECT_EQ(QDir(folder.out).entryList(QDir::Files), QStringList({"m1_main.jpg"}));
}

TEST_F(BatchWindowFixture, TheRunDoesNotStartWithoutTheNameTextOrTheFolder) {
    batch->addPhotos({folder.photo("a.jpg")});
    // Each click shows one message; the script answers both.
    QStringList messages;
    // One scripted answer for each of the three clicks below: name text empty, folder empty,
    // folder absent.
    ModalSteps steps;
    for (int i = 0; i < 3; ++i)
        steps.on<QMessageBox>([&](QMessageBox* box) {
            messages << box->windowTitle() + ": " + box->text();
            box->accept();
        });
    // Armed before the first click, because a message box holds that click until something answers
    // it.
    steps.arm();
    // The fixture has already filled in the folder, so the name text is the one thing missing
    // here. It is put back before the folder is cleared, to test each refusal alone.
    child<QLineEdit>("nom")->clear();
    child<QPushButton>("JvXPButton1")->click();
    child<QLineEdit>("nom")->setText("_cadres");
    child<QLineEdit>("dest")->clear();
    child<QPushButton>("JvXPButton1")->click();
    // A folder that does not exist is found before any photo is framed, as the tool finds it.
    const QString missing = folder.dir.filePath("absent");
    child<QLineEdit>("dest")->setText(missing);
    child<QPushButton>("JvXPButton1")->click();
    EXPECT_TRUE(steps.done());
    EXPECT_EQ(
        messages,
        QStringList(
            {QString::fromUtf8(
                 "Erreur: Texte à ajouter au nom de fichier obligatoire si enregistrement automatique"),
             QString::fromUtf8("Erreur: Dossier de destination obligatoire si enregistrement automatique"),
             QString::fromUtf8("Erreur: Dossier de destination introuvable : « %1 »").arg(missing)}));
    // The tool must refuse the same folder with the same sentence, and with exit status 2.
    const CliRun cli = runCli({"batch", "--dest", missing, folder.in + "/a.jpg"});
    EXPECT_EQ(cli.status, 2) << cli.err.toStdString();
    EXPECT_TRUE(
        cli.err.contains(QString::fromUtf8("Dossier de destination introuvable : « %1 »").arg(missing)))
        << cli.err.toStdString();
    EXPECT_EQ(state(0), BatchWindow::NoMark);
    EXPECT_TRUE(QDir(folder.out).entryList(QDir::Files).isEmpty());
}

TEST_F(BatchWindowFixture, ControlsAreNamedAndTheSavingOptionsFollowAutomaticSaving) {
    const struct {
        const char* objectName;
        const char* accessible;
    } named[] = {
        {"JvListView1", "Images à traiter"},
        {"JvBitBtn1", "Ajouter des images"},
        {"JvBitBtn2", "Enlever des images"},
        {"autoenreg", "Enregistrement automatique"},
        {"remplacer", "Remplacer fichiers existants"},
        {"dest", "Dossier de destination"},
        {"nom", "Texte à ajouter au nom de fichier"},
        {"modele", "Modèle à utiliser"},
        {"orientauto", "Orientation automatique de la photo"},
        {"JvXPButton1", "Lancer le traitement"},
        {"JvXPButton2", "Arrêter le traitement"},
        {"JvXPButton3", "Quitter"},
        {"progressBar", "Progression"},
    };
    for (const auto& n : named) {
        QWidget* widget = batch->findChild<QWidget*>(n.objectName);
        // Stops the test when a widget is not found, since the next line would use a null pointer.
        ASSERT_TRUE(widget) << n.objectName;
        EXPECT_EQ(accessibleName(widget), QString::fromUtf8(n.accessible)) << n.objectName;
    }
    // Every other control the user can reach has a name too (the browse
    // buttons beside the folder and the model).
    for (QWidget* widget : batch->findChildren<QWidget*>()) {
        // A control here is a widget that takes focus and is not hidden within the window.
        // isVisibleTo() answers this although the window itself is never shown. The list's inner
        // widgets are left out.
        const bool control = widget->focusPolicy() != Qt::NoFocus && widget->isVisibleTo(batch) &&
                             widget->parentWidget() != list && !list->isAncestorOf(widget);
        if (!control)
            continue;
        EXPECT_FALSE(accessibleName(widget).isEmpty()) << widget->metaObject()->className();
    }

    auto* autoenreg = child<QCheckBox>("autoenreg");
    for (bool on : {false, true}) {
        autoenreg->setChecked(on);
        // These three matter only when the window saves by itself, so they follow the box both
        // ways; the model field stays usable in either mode.
        for (const char* name : {"dest", "nom", "remplacer"})
            EXPECT_EQ(batch->findChild<QWidget*>(name)->isEnabled(), on) << name;
        EXPECT_TRUE(child<QLineEdit>("modele")->isEnabled());
    }
}

TEST_F(BatchWindowFixture, TheListTakesDroppedImagesOnlyShowsAThumbnailAndRemovesTheSelection) {
    const QString photo = folder.photo("photo.jpg", 400, 300);
    const QString text = folder.file("notes.txt", "texte");
    QMimeData mime;
    // The text file comes first, so the drop must pass over it and still take the photo behind it.
    mime.setUrls({QUrl::fromLocalFile(text), QUrl::fromLocalFile(photo)});
    batch->show();
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Events go to the viewport, the widget inside an item view that receives the mouse and drops.
    // The enter event comes before the drop, as in a real drag.
    QApplication::sendEvent(list->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &drop);
    ASSERT_EQ(batch->photos(), QStringList({photo}));

    auto* thumb = child<QLabel>("thumb1");
    EXPECT_FALSE(thumb->isVisible());
    const QRect row = list->visualItemRect(list->topLevelItem(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_TRUE(thumb->isVisible());
    // Waits up to ten seconds, as the label may be visible before its picture is there.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !thumb->pixmap().isNull(); }, 10000));
    EXPECT_EQ(thumb->pixmap().width(), thumb->contentsRect().width()); // a landscape photo fills the width

    list->topLevelItem(0)->setSelected(true);
    child<QToolButton>("JvBitBtn2")->click();
    EXPECT_TRUE(batch->photos().isEmpty());
    EXPECT_FALSE(thumb->isVisible());
}

TEST_F(BatchWindowFixture, ADroppedFileWhoseNameIsNotUtf8IsTakenByItsOwnBytes) {
    const QString utf8 = folder.photo("photo.jpg", 300, 200);
    // A lone 0xE9 is é in Latin-1 but not valid UTF-8: it would open a three-byte sequence, and a
    // plain t or dot follows it.
    const QByteArray raw = QFile::encodeName(folder.in) + "/\xe9t\xe9.jpg";
    ASSERT_EQ(::rename(QFile::encodeName(utf8).constData(), raw.constData()), 0);
    QMimeData mime;
    // Percent-encoding the raw bytes gives %E9t%E9.jpg, so the URL carries the name exactly
    // without passing through text; the slashes are left as they are.
    mime.setUrls({QUrl::fromEncoded("file://" + raw.toPercentEncoding("/"))});
    batch->show();
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &drop);
    ASSERT_EQ(batch->photos(), QStringList({decodeFileName(raw)}));
    // Proves that the listed path still leads back to the file on disk, not just that it looks
    // right.
    EXPECT_TRUE(QFileInfo(batch->photos().first()).isFile());
}

TEST_F(BatchWindowFixture, ClosingShowsTheMainWindowAgainWithTheLastPhotoOpened) {
    batch->addPhotos({folder.photo("a.jpg"), folder.photo("b.jpg", 200, 300)});
    child<QCheckBox>("orientauto")->setChecked(false);
    w.main->show();
    // Queued first because onBatch() does not return until the batch window is closed.
    QTimer::singleShot(0, batch, [&] {
        child<QPushButton>("JvXPButton1")->click();
        batch->close();
    });
    w.main->onBatch();
    EXPECT_TRUE(w.main->isVisible());
    EXPECT_EQ(session.photoPath(), folder.in + "/b.jpg");
    // b.jpg is the last photo of the run and was made 200 by 300, so its size also shows that it
    // was not turned.
    EXPECT_EQ(session.photosource().size(), QSize(200, 300)); // opened again after the start-up reset
    // The run set the main window's own option; its box shows it.
    EXPECT_FALSE(w.main->findChild<QCheckBox*>("autoorient")->isChecked());
}

TEST_F(BatchWindowFixture, InManualModeTheEditorCarriesTheStopAndAStopAskedForIsShown) {
    batch->addPhotos({folder.photo("m1.jpg"), folder.photo("m2.jpg")});
    child<QCheckBox>("autoenreg")->setChecked(false);
    auto* stop = w.editor->findChild<QPushButton*>("arretlot");
    ASSERT_TRUE(stop);
    EXPECT_FALSE(stop->isVisible());
    bool seenWhileWaiting = false;
    whileRunning(batch, [&] {
        if (!w.editor->isVisible())
            return false;
        // Noted before the click, which changes both the button's text and its enabled state.
        seenWhileWaiting = stop->isVisible() && stop->isEnabled();
        stop->click(); // from the editor, over the batch window
        EXPECT_EQ(stop->text(), QString::fromUtf8("Arrêt demandé…"));
        EXPECT_FALSE(stop->isEnabled());
        EXPECT_FALSE(child<QPushButton>("JvXPButton2")->isEnabled());
        EXPECT_EQ(child<QLabel>("progress")->text(), QString::fromUtf8("Arrêt demandé…"));
        EXPECT_TRUE(batch->running()); // the photo shown is finished first
        // The run is waiting on the editor, so closing it lets photo 1 finish and the stop take
        // effect.
        w.editor->close();
        return true;
    });
    batch->show();
    child<QPushButton>("JvXPButton1")->click();
    EXPECT_TRUE(seenWhileWaiting);
    // Photo 1 was shown but not saved, so it is skipped; photo 2 was never reached and has no
    // mark.
    EXPECT_EQ(state(0), int(PhotoState::Skipped));
    EXPECT_EQ(state(1), BatchWindow::NoMark);
    EXPECT_FALSE(batch->isVisible());
    EXPECT_FALSE(stop->isVisible());
}

TEST_F(BatchWindowFixture, TheAddDialogOpensInTheFolderLastAddedFrom) {
    const QString first = folder.photo("a.jpg");
    ModalSteps steps;
    QString openedIn;
    // The first dialog adds a photo and so sets the folder to remember. accept() is protected in
    // QFileDialog, hence the call by name.
    steps.on<QFileDialog>([&](QFileDialog* d) {
        d->selectFile(first);
        QMetaObject::invokeMethod(d, "accept");
    });
    // The second dialog only reports where it opened. Rejecting it must leave the list with its
    // single photo.
    steps.on<QFileDialog>([&](QFileDialog* d) {
        openedIn = d->directory().absolutePath();
        d->reject();
    });
    steps.arm();
    batch->show();
    child<QToolButton>("JvBitBtn1")->click();
    child<QToolButton>("JvBitBtn1")->click();
    EXPECT_TRUE(steps.done());
    EXPECT_EQ(batch->photos(), QStringList{first});
    EXPECT_EQ(openedIn, folder.in);
}

// French collation, case ignored, in the window and in the tool alike: both
// frame in the same order.
TEST_F(BatchWindowFixture, TheListAndTheToolFrameInTheSameFrenchOrder) {
    const QStringList given = {folder.photo("hiver.jpg"), folder.photo(QString::fromUtf8("été.jpg")),
                               folder.photo("Eau.jpg"), folder.photo("zoo.jpg"), folder.photo("Avion.jpg")};
    // été stands between Eau and hiver, as e does. Comparing character codes would put it last,
    // after zoo, because é lies beyond the ASCII letters.
    const QStringList expected = {folder.in + "/Avion.jpg", folder.in + "/Eau.jpg",
                                  folder.in + QString::fromUtf8("/été.jpg"), folder.in + "/hiver.jpg",
                                  folder.in + "/zoo.jpg"};
    batch->addPhotos(given);
    EXPECT_EQ(batch->photos(), expected);
    // Run with -j 1 so that the order of the output lines can be compared with the order of the
    // list.
    const CliRun cli = runCli(QStringList{"batch", "--dest", folder.out, "-j", "1"} + given);
    ASSERT_EQ(cli.status, 0) << cli.err.toStdString();
    QStringList framed;
    // Takes the source path out of each "ok source -> result" line. In "ok /x/a.jpg -> y" the
    // arrow's space is at index 11, so 11 - 3 = 8 characters are taken from index 3: "/x/a.jpg".
    for (const QString& line : cli.out.split('\n', Qt::SkipEmptyParts))
        if (line.startsWith("ok "))
            framed << line.mid(3, line.indexOf(" -> ") - 3);
    EXPECT_EQ(framed, expected);
}

} // namespace
