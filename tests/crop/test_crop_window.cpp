/*
 * Drives the real crop window as a user would and checks what reaches the session. Buttons and
 * labels are found by object name, and keys and mouse events go to the selection view. Their
 * effect is read from session.crop(), which holds the selection and the cropped picture. Only
 * "encadrer" passes the crop on, to the session's photo, its settings and its last render. A test
 * must call openAndShow() first, since the selection, the formats and the zoom all need a photo.
 */
#include "crop_support.h"

#include "app/main_window.h"
#include "crop/window/crop_window.h"
#include "crop/window/selection_view_widget.h"
#include "editor/window/editor_window.h"
#include "image/numeric.h"
#include "session/session.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace bordalys;

namespace {

// session is declared before w because createWindows() takes it. The destructor's body deletes the
// windows before any member goes, so the session outlives them.
struct CropWindowFixture : ::testing::Test {
    Session session;
    Windows w = createWindows(session);
    QTemporaryDir dir;
    ~CropWindowFixture() override {
        // Last created, first deleted, so that a window goes before those made earlier, which it
        // may refer to.
        for (auto it = w.creationOrder.rbegin(); it != w.creationOrder.rend(); ++it)
            delete *it;
    }
    // The object names are part of what these tests rely on: after a rename findChild() returns
    // null and the caller dereferences it.
    SelectionView* view() { return w.crop->findChild<SelectionView*>("ImgView321"); }
    const SelRect& selection() { return session.crop().location; }
    // Opens a photo and shows the crop window the way the main window does.
    void openAndShow(const QString& name, int width, int height, const char* format = nullptr) {
        QImage img(width, height, QImage::Format_RGB32);
        img.fill(0xFF336699);
        const QString path = dir.filePath(name);
        ASSERT_TRUE(format ? img.save(path, format) : img.save(path));
        session.ouvrirfichier(path);
        // The same values as kExampleFrame. The whole-frame formats compute their ratio from them,
        // so the expected rectangles below hold only for this frame.
        session.editSettings(
            [](FrameSettings& s) { s.taillemax = 750, s.taillecadre = 40, s.tailleombre = 10, s.supl = 40; });
        session.setTaillemaxuser(750);
        w.main->onCrop();
    }
    // item is the format's number, which is also the suffix of its button's name.
    void choose(int item) { w.crop->findChild<QAbstractButton*>(QString("fmtsel%1").arg(item))->click(); }
    void press(Qt::Key key) { QTest::keyClick(view(), key); }
    QString status() { return w.crop->findChild<QLabel*>("JvStatusBar1")->text(); }
};

// A selection that fills the picture has no room on any side, so all four arrows are refused. The
// square, 200 wide on 300, starts at 50 and has room only to the left and right.
TEST_F(CropWindowFixture, ArrowKeysNudgeTheSelectionAndRefuseAtTheEdges) {
    openAndShow("photo.png", 300, 200);
    EXPECT_EQ(selection(), (SelRect{0, 0, 300, 200}));
    press(Qt::Key_Left);
    press(Qt::Key_Up);
    press(Qt::Key_Right);
    press(Qt::Key_Down);
    EXPECT_EQ(selection(), (SelRect{0, 0, 300, 200}));

    choose(FormatCarre);
    EXPECT_EQ(selection(), (SelRect{50, 0, 250, 200}));
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    press(Qt::Key_Left);
    // Two steps right and one left: 50 + 2 - 1 = 51.
    EXPECT_EQ(selection(), (SelRect{51, 0, 251, 200}));
    EXPECT_EQ(status(), "Dimensions de la selection :   200 x   200  Position : X=   51  Y=    0");
    // From 51 there is room for 49 steps before Right reaches 300. The other 11 must change
    // nothing.
    for (int i = 0; i < 60; ++i)
        press(Qt::Key_Right);
    EXPECT_EQ(selection(), (SelRect{100, 0, 300, 200})); // stopped at the right edge
    // A key that is no arrow leaves the selection alone.
    press(Qt::Key_A);
    EXPECT_EQ(selection(), (SelRect{100, 0, 300, 200}));
}

TEST_F(CropWindowFixture, RecadrerCropsAndRetablirBringsBackThePhotoAsOpened) {
    openAndShow("photo.png", 3000, 2000);
    choose(FormatCadre4x3);
    // The selection is centred: (2000 - 1963) / 2 = 18.5 above and below.
    EXPECT_EQ(selection(), (SelRect{0, 18.5, 2999, 1981.5}));
    w.crop->findChild<QAbstractButton*>("recadrer")->click();
    EXPECT_EQ(session.crop().imgrecadree.size(), QSize(2999, 1963));
    EXPECT_EQ(selection(), (SelRect{0, 0, 2999, 1963}));
    // The view takes the size of the crop at the current zoom, so it must be resized when the
    // picture changes.
    EXPECT_EQ(view()->size(),
              QSize(roundHalfEven(w.crop->zoomfactor() * 2999), roundHalfEven(w.crop->zoomfactor() * 1963)));
    EXPECT_EQ(session.photosource().size(), QSize(3000, 2000)); // not handed over yet

    w.crop->findChild<QAbstractButton*>("retablir")->click();
    EXPECT_EQ(session.crop().imgrecadree.size(), QSize(3000, 2000));
    EXPECT_EQ(selection(), (SelRect{0, 18.5, 2999, 1981.5})); // the format applied again
    // "Select all" means the largest selection the chosen format allows, here the same rectangle
    // again and not the full 3000 x 2000.
    w.crop->findChild<QAbstractButton*>("toutselectionner")->click();
    EXPECT_EQ(selection(), (SelRect{0, 18.5, 2999, 1981.5}));
}

TEST_F(CropWindowFixture, EncadrerHandsTheCropToTheEditorAndTunesTheMaximumSize) {
    openAndShow("photo.png", 3000, 2000);
    // Must exist before the click, since a spy records only the signals sent after it was made.
    QSignalSpy enabled(&session, &Session::saveFramedEnabledChanged);
    choose(FormatCadre4x3);
    w.crop->findChild<QAbstractButton*>("encadrer")->click();
    EXPECT_EQ(session.photosource().size(), QSize(2999, 1963));
    // Lowered from 750 to 748, where the framed picture reaches 4/3: 748 / 561.
    EXPECT_EQ(session.settings().taillemax, 748);
    EXPECT_EQ(session.last().result.size(), QSize(748, 561 + 1));
    EXPECT_TRUE(w.editor->isVisible());
    EXPECT_FALSE(w.crop->isVisible());
    ASSERT_FALSE(enabled.isEmpty());
    // Only the last emission counts, as the signal may be sent more than once on the way.
    EXPECT_TRUE(enabled.last().first().toBool());

    // Shown again, the window starts from the framed crop; "Rétablir" goes
    // back to the photo as opened.
    w.editor->hide();
    w.main->onCrop();
    // The lowered 748 served that one framing. Showing the window again puts back the size in
    // force before it.
    EXPECT_EQ(session.settings().taillemax, 750);
    EXPECT_EQ(session.crop().imgrecadree.size(), QSize(2999, 1963));
    w.crop->findChild<QAbstractButton*>("retablir")->click();
    EXPECT_EQ(session.crop().imgrecadree.size(), QSize(3000, 2000));
    w.crop->hide();
}

TEST_F(CropWindowFixture, SavingProposesUnderscoreOneAndAddsJpg) {
    openAndShow("IMG_0042.jpeg", 400, 300, "JPEG");
    choose(FormatCarre);
    w.crop->findChild<QAbstractButton*>("recadrer")->click();
    QString proposed;
    // Stands in for the file dialog: it receives the proposed path and returns the chosen one. The
    // button then saves without waiting for a user.
    w.crop->chooseSaveName = [&](const QString& p) {
        proposed = p;
        return dir.filePath("essai.png");
    };
    w.crop->findChild<QAbstractButton*>("enregistrer")->click();
    EXPECT_EQ(proposed, dir.filePath("IMG_0042_1.jpg"));
    // The extension is added to the name and does not replace the one typed, hence .png.jpg. The
    // size is that of the square cut from 400 x 300.
    EXPECT_EQ(QImage(dir.filePath("essai.png.jpg")).size(), QSize(300, 300));

    // An empty name is a cancelled dialog. The earlier file is removed first, otherwise it would
    // still be there and hide whether anything was written.
    w.crop->chooseSaveName = [](const QString&) { return QString(); };
    QFile::remove(dir.filePath("essai.png.jpg"));
    w.crop->findChild<QAbstractButton*>("enregistrer")->click();
    EXPECT_FALSE(QFile::exists(dir.filePath("essai.png.jpg")));
    w.crop->hide();
}

TEST_F(CropWindowFixture, DraggingAHandleKeepsTheFormat) {
    openAndShow("photo.png", 300, 200);
    choose(Format3x2);
    SelectionView* v = view();
    const QPoint corner = v->toView({300, 200}).toPoint();
    // Confirms that the press will land on the corner handle; the middle of the selection would
    // move it instead.
    ASSERT_EQ(v->dragAt(corner), DragState::BottomRight);
    ASSERT_EQ(v->dragAt(v->toView({150, 100}).toPoint()), DragState::Move);
    QTest::mousePress(v, Qt::LeftButton, {}, corner);
    // Built by hand so that it reports the left button as held, with no button changing, which is
    // what a drag looks like. Positions go through toView() because the view is zoomed.
    QMouseEvent move(QEvent::MouseMove, v->toView({150, 150}), v->mapToGlobal(v->toView({150, 150})),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v, &move);
    QTest::mouseRelease(v, Qt::LeftButton, {}, v->toView({150, 150}).toPoint());
    const SelRect& s = selection();
    EXPECT_EQ(s.Left, 0);
    EXPECT_EQ(s.Top, 0);
    EXPECT_NEAR(s.width() / s.height(), 1.5, 0.001);
    // Proves that the drag took effect: an untouched 300 x 200 selection would pass the checks
    // above.
    EXPECT_LT(s.Right, 300);
    w.crop->hide();
}

TEST_F(CropWindowFixture, EveryControlHasAnAccessibleName) {
    openAndShow("photo.png", 300, 200);
    QList<QWidget*> controls;
    for (auto* b : w.crop->findChildren<QAbstractButton*>())
        controls << b;
    for (auto* c : w.crop->findChildren<QComboBox*>())
        controls << c;
    // The view is neither a button nor a combo box, so the two searches miss it.
    controls << view();
    // A lower bound, so that the loop cannot pass merely because the searches found little or
    // nothing.
    ASSERT_GE(controls.size(), 17);
    for (QWidget* c : controls) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
        ASSERT_TRUE(a) << c->objectName().toStdString();
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << c->objectName().toStdString();
    }
    // The zoom box is named by its label, its buddy: on Linux Qt reports that
    // as a relation, the box's own name being its text.
    QStringList labels;
    for (const auto& [other, relation] :
         QAccessible::queryAccessibleInterface(w.crop->findChild<QComboBox*>("zoom"))
             ->relations(QAccessible::Label))
        labels << other->text(QAccessible::Name);
    // Comparing the whole list also requires that there be exactly one label.
    EXPECT_EQ(labels, QStringList{"Zoom"});
    w.crop->hide();
}

} // namespace
