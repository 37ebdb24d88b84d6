// The windows on the screens they are made for, 1280 x 800 and 1600 x 1000:
// each window's frame within the available geometry with every panel
// unfolded and the status bar in sight, and no label or button cut at the
// program's fonts. The screens are the offscreen platform's, set by its
// configuration file, so each size runs this program again in a process of
// its own.

#include "windows_fixture.h"

#include "app/about_dialog.h"
#include "exif/window/dual_list_dialog.h"
#include "exif/window/new_favourite_dialog.h"
#include "output/save_framed.h"
#include "output/window/result_dialog.h"
#include "process_run.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextDocument>

using namespace bordalys;
using namespace windows_test;

namespace {

// The variable decides which half of the program runs. Unset, the WindowFitAtScreen tests skip and
// WindowFit starts one child process per screen. Set by that parent, the roles turn round: the
// children measure and WindowFit skips, so a child never starts children of its own.
constexpr const char* kScreenVariable = "BORDALYS_TEST_SCREEN";

// "1280x800" splits into two parts and gives QSize(1280, 800). An unset variable gives a single
// part, hence the invalid QSize() that callers test with isEmpty(); a part that is not a number
// becomes 0, which is empty too.
QSize screenUnderTest() {
    const QStringList wh = qEnvironmentVariable(kScreenVariable).split('x');
    return wh.size() == 2 ? QSize(wh[0].toInt(), wh[1].toInt()) : QSize();
}

void expandEditorPanels(EditorWindow* editor) {
    // Only buttons already on screen are clicked, so the editor has to be shown before this is
    // called.
    for (const char* name : {"textesplus", "koplus", "ombreplus", "plus"})
        if (auto* b = editor->findChild<QAbstractButton*>(name); b && b->isVisible())
            b->click();
}

// The windows as the user has them at their largest: a large photo framed
// at 100 %, every panel unfolded, the crop window and the batch window open.
QList<QWidget*> largestWindows(AllWindows& a) {
    a.openPhoto(4000, 3000);
    a.session.editSettings([](FrameSettings& s) { s.taillemax = 3000; });
    EXPECT_TRUE(showActive(a.w.main));
    a.w.main->onFrame();
    expandEditorPanels(a.w.editor);
    auto* zoom = a.w.editor->findChild<QComboBox*>("zoom");
    // findText() wants the entry's exact text; without a match it returns -1, which leaves the box
    // with nothing selected.
    zoom->setCurrentIndex(zoom->findText("100%"));
    a.w.editor->dessine();
    a.w.main->onCrop();
    a.w.batch->show();
    // Pending show and layout events are delivered here, so that callers measure settled geometry.
    QApplication::processEvents();
    return {a.w.main, a.w.editor, a.w.crop, a.w.batch};
}

TEST(WindowFitAtScreen, AWideNotesImageScrollsWithinTheMainWindow) {
    if (screenUnderTest().isEmpty())
        GTEST_SKIP() << "run by WindowFit with a screen of its size";
    AllWindows a;
    a.openPhoto();
    ASSERT_TRUE(showActive(a.w.main));
    // 38 characters repeated 8 times make one line of 304, with no break in it.
    a.w.main->findChild<QPlainTextEdit*>("JvMemo1")->setPlainText(
        QString("Une note bien plus large que sa place ").repeated(8));
    QApplication::processEvents();
    auto* notes = a.w.main->findChild<QScrollArea*>("PaintBox321Scroll");
    ASSERT_TRUE(notes);
    // This check and the next belong together: the image outgrows its viewport while the scroll
    // area stays inside the window, so the excess is scrolled instead of widening the window.
    EXPECT_GT(a.w.main->findChild<QWidget*>("PaintBox321")->width(), notes->viewport()->width());
    EXPECT_TRUE(a.w.main->rect().contains(QRect(notes->mapTo(a.w.main, QPoint(0, 0)), notes->size())));
    EXPECT_TRUE(notes->horizontalScrollBar()->isVisible());
    EXPECT_GT(notes->horizontalScrollBar()->maximum(), 0);
}

TEST(WindowFitAtScreen, EveryWindowLiesWithinTheAvailableGeometryWithItsStatusBarInSight) {
    const QSize size = screenUnderTest();
    if (size.isEmpty())
        GTEST_SKIP() << "run by WindowFit with a screen of its size";
    AllWindows a;
    const QRect available = a.w.main->screen()->availableGeometry();
    // Proves that the child took its configuration file; on a screen of another size the checks
    // below would say nothing about this one.
    ASSERT_EQ(a.w.main->screen()->geometry().size(), size);
    for (QWidget* window : largestWindows(a)) {
        ASSERT_TRUE(window->isVisible()) << window->objectName().toStdString();
        // frameGeometry() counts the title bar and borders, which geometry() leaves out.
        EXPECT_TRUE(available.contains(window->frameGeometry())) << window->objectName().toStdString();
        if (auto* bar = window->findChild<QStatusBar*>(); bar && window->inherits("QMainWindow")) {
            EXPECT_TRUE(bar->isVisible()) << window->objectName().toStdString();
            // The available geometry is in global coordinates, so the bar's rectangle is brought
            // to them first.
            const QRect onScreen(bar->mapToGlobal(QPoint(0, 0)), bar->size());
            EXPECT_TRUE(available.contains(onScreen)) << window->objectName().toStdString();
        }
    }
}

// The text a label or button shows, its access key's mark left out.
QString shownText(const QString& text) {
    // "&Ouvrir" becomes "Ouvrir". In "A && B" the first mark is kept because another follows it,
    // and the second goes, giving "A & B". The final replace serves longer runs: "&&&x" is first
    // cut to "&&x", then to "&x".
    return QString(text).remove(QRegularExpression("&(?!&)")).replace("&&", "&");
}

TEST(WindowFitAtScreen, NoLabelOrButtonIsCut) {
    const QSize size = screenUnderTest();
    if (size.isEmpty())
        GTEST_SKIP() << "run by WindowFit with a screen of its size";
    AllWindows a;
    QList<QWidget*> windows = largestWindows(a);
    a.w.saveResult->fill(40, resultAdvice(40, 400 * 1024, 150)); // its longest advice
    windows << static_cast<QWidget*>(a.w.about) << static_cast<QWidget*>(a.w.saveResult)
            << static_cast<QWidget*>(a.w.newFavourite) << static_cast<QWidget*>(a.w.dualList);
    for (QWidget* window : windows) {
        // The dialogs added above are not shown until here, and the loops below pass over whatever
        // is invisible.
        window->show();
        QApplication::processEvents();
        const std::string where = window->objectName().toStdString();
        for (QLabel* l : window->findChildren<QLabel*>()) {
            // A wrapped label may use several lines, and rich text would be measured with its
            // tags, so one line's width tells nothing for either.
            if (!l->isVisible() || l->wordWrap() || l->text().isEmpty() || Qt::mightBeRichText(l->text()))
                continue;
            // The margin counts on both sides, the indent on one. A negative indent, Qt's
            // automatic one, counts as 0: contents 100 wide with margin 2 and indent -1 leave 96.
            const int room = l->contentsRect().width() - 2 * l->margin() - std::max(0, l->indent());
            EXPECT_LE(l->fontMetrics().horizontalAdvance(shownText(l->text())), room)
                << where << ": " << l->text().toStdString();
        }
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
            // With an icon, the text's width alone would not be the room needed.
            if (!b->isVisible() || b->text().isEmpty() || !b->icon().isNull())
                continue;
            const int text = b->fontMetrics().horizontalAdvance(shownText(b->text()));
            // A check box or a radio button needs its indicator and the space beside it.
            const bool indicator = qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b);
            const int needed = indicator ? b->sizeHint().width() : text + 4;
            EXPECT_LE(needed, b->width()) << where << ": " << b->text().toStdString();
        }
    }
}

// The parent: one process per screen.
TEST(WindowFit, TheWindowsFitScreensOf1280x800And1600x1000) {
    if (!screenUnderTest().isEmpty())
        GTEST_SKIP() << "the child process";
    const QTemporaryDir dir;
    for (const QSize size : {QSize(1280, 800), QSize(1600, 1000)}) {
        const QString config =
            dir.filePath(QString("screen-%1x%2.json").arg(size.width()).arg(size.height()));
        QFile f(config);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A ratio of 1 keeps the configured sizes and Qt's logical pixels equal, so the child can
        // compare its screen with the plain numbers in the variable.
        f.write(QString(R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": true,
  "screens": [{"name": "ecran", "x": 0, "y": 0, "width": %1, "height": %2, "logicalDpi": 96,
               "logicalBaseDpi": 96, "dpr": 1}]})")
                    .arg(size.width())
                    .arg(size.height())
                    .toUtf8());
        // Closing writes out the buffered text before the child reads the file.
        f.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The platform is chosen when the application starts, hence a new process for each screen;
        // only this copy of the environment is changed.
        env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
        env.insert(kScreenVariable, QString("%1x%2").arg(size.width()).arg(size.height()));
        const ProgramRun run = runProgram(QCoreApplication::applicationFilePath(),
                                          {"--gtest_filter=WindowFitAtScreen.*"}, {}, env);
        EXPECT_TRUE(run.ok()) << size.width() << "x" << size.height() << "\n"
                              << run.out.toStdString() << run.err.toStdString();
        // A good exit code is not enough, since GoogleTest also succeeds when tests skip or the
        // filter matches none. The count must follow the number of WindowFitAtScreen tests.
        EXPECT_TRUE(run.out.contains("[  PASSED  ] 3 tests")) << run.out.toStdString();
    }
}

} // namespace
