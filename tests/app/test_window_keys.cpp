// The windows by the keyboard: access keys on every menu, menu item, button
// and check box, unique in their window or menu; the standard shortcuts;
// Escape; the photo commands waiting for a photo; fixed dialogs as wide as
// their title, without minimise or maximise.

#include "windows_fixture.h"

#include "app/about_dialog.h"
#include "exif/window/dual_list_dialog.h"
#include "exif/window/new_favourite_dialog.h"
#include "modal_steps.h"
#include "output/window/result_dialog.h"
#include "widgets/screen_fit_widget.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSlider>

using namespace bordalys;
using namespace windows_test;

namespace {

QString mnemonicOf(const QString& text) {
    return QKeySequence::mnemonic(text).toString();
}

QList<QWidget*> mainWindows(AllWindows& a) {
    return {a.w.main, a.w.editor, a.w.crop, a.w.batch};
}

TEST(WindowKeys, MenusButtonsAndCheckBoxesHaveAccessKeysUniqueInTheirWindow) {
    AllWindows a;
    QList<QWidget*> windows = mainWindows(a);
    windows << static_cast<QWidget*>(a.w.newFavourite) << static_cast<QWidget*>(a.w.dualList);
    for (QWidget* window : windows) {
        QStringList taken; // Alt+letter is one space per window: the menu bar and the buttons
        auto take = [&](const QString& text, const QString& what) {
            const QString key = mnemonicOf(text);
            EXPECT_FALSE(key.isEmpty()) << window->objectName().toStdString() << ": " << what.toStdString();
            if (key.isEmpty())
                return;
            EXPECT_FALSE(taken.contains(key)) << window->objectName().toStdString() << ": "
                                              << what.toStdString() << " " << key.toStdString();
            taken << key;
        };
        if (auto* bar = window->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly)) {
            for (QAction* top : bar->actions()) {
                take(top->text(), top->text());
                QMenu* menu = top->menu();
                if (!menu)
                    continue;
                QStringList inMenu;
                for (QAction* item : menu->actions()) {
                    // A favourite's entry is named by the user, as the user typed it.
                    if (item->isSeparator() || item->data().isValid())
                        continue;
                    const QString key = mnemonicOf(item->text());
                    EXPECT_FALSE(key.isEmpty()) << item->text().toStdString();
                    EXPECT_FALSE(inMenu.contains(key)) << item->text().toStdString();
                    inMenu << key;
                }
            }
        }
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
            if (!qobject_cast<QPushButton*>(b) && !qobject_cast<QCheckBox*>(b))
                continue;
            // A dialog's default button is Enter's; a button of arrows has no letter to mark.
            auto* push = qobject_cast<QPushButton*>(b);
            if ((push && push->isDefault() && window->inherits("QDialog")) ||
                !b->text().contains(QRegularExpression("\\w")))
                continue;
            take(b->text(), b->objectName());
        }
        for (QLabel* l : window->findChildren<QLabel*>())
            if (l->buddy() && !mnemonicOf(l->text()).isEmpty())
                take(l->text(), l->objectName() + " " + l->text());
    }
}

TEST(WindowKeys, TheStandardShortcutsTriggerTheirCommands) {
    AllWindows a;
    a.openPhoto();
    ASSERT_TRUE(showActive(a.w.main));
    auto action = [&](QWidget* w, const char* name) { return w->findChild<QAction*>(name); };

    // Ctrl+O and F1 open their dialogs, closed here as the user would.
    ModalSteps steps;
    QStringList opened;
    steps.on<QFileDialog>([&](QFileDialog* d) {
        opened << "open";
        d->reject();
    });
    steps.on<AboutDialog>([&](AboutDialog* d) {
        opened << "about";
        d->reject();
    });
    steps.arm();
    QTest::keyClick(a.w.main, Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(showActive(a.w.main)); // active again once the dialog has gone
    QTest::keyClick(a.w.main, Qt::Key_F1);
    EXPECT_EQ(opened, (QStringList{"open", "about"}));

    // Ctrl+S saves the framed photo, from the main window and from the editor.
    QSignalSpy mainSave(action(a.w.main, "Enregistrer1"), &QAction::triggered);
    a.w.main->onFrame(); // the photo framed: the command is enabled
    ASSERT_TRUE(showActive(a.w.main));
    QTest::keyClick(a.w.main, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(mainSave.count(), 1);
    QSignalSpy editorSave(action(a.w.editor, "EnregistrerlaPhotoEncadre1"), &QAction::triggered);
    ASSERT_TRUE(showActive(a.w.editor));
    QTest::keyClick(a.w.editor, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(editorSave.count(), 1);
    EXPECT_EQ(mainSave.count(), 1);

    // Ctrl+Q quits from any window of the program.
    QSignalSpy quit(action(a.w.main, "Quitter1"), &QAction::triggered);
    QTest::keyClick(a.w.editor, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quit.count(), 1);

    // Alt and the access key open a menu.
    ASSERT_TRUE(showActive(a.w.main));
    QMenu* fichier = a.w.main->findChild<QMenu*>("Fichier1");
    QTest::keyClick(a.w.main, Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return fichier->isVisible(); }, 2000));
    fichier->close();
}

TEST(WindowKeys, EscapeClosesTheEditorTheCropWindowAndAnIdleBatchWindow) {
    AllWindows a;
    a.openPhoto();
    a.w.main->onFrame();
    a.w.main->onCrop();
    for (QWidget* window : {static_cast<QWidget*>(a.w.editor), static_cast<QWidget*>(a.w.crop),
                            static_cast<QWidget*>(a.w.batch)}) {
        ASSERT_TRUE(showActive(window)) << window->objectName().toStdString();
        QTest::keyClick(window, Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
    }
}

TEST(WindowKeys, ThePhotoCommandsWaitForAPhoto) {
    AllWindows a;
    const char* buttons[] = {"JvXPButton1", "JvXPButton3"}; // "Encadrer la photo...", "Recadrer la photo..."
    for (const char* name : buttons)
        EXPECT_FALSE(a.w.main->findChild<QPushButton*>(name)->isEnabled()) << name;
    EXPECT_FALSE(a.w.main->findChild<QAction*>("EnregistrerImagetteInfosExifs1")->isEnabled());
    a.openPhoto();
    for (const char* name : buttons)
        EXPECT_TRUE(a.w.main->findChild<QPushButton*>(name)->isEnabled()) << name;
    EXPECT_TRUE(a.w.main->findChild<QAction*>("EnregistrerImagetteInfosExifs1")->isEnabled());
}

TEST(WindowKeys, FixedDialogsAreAsWideAsTheirTitleWithoutMinimiseOrMaximise) {
    AllWindows a;
    a.w.saveResult->fill(95, ResultAdvice{});
    for (QWidget* dialog : std::initializer_list<QWidget*>{a.w.about, a.w.saveResult, a.w.newFavourite}) {
        dialog->show();
        QApplication::processEvents();
        const Qt::WindowFlags flags = dialog->windowFlags();
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint) << dialog->windowTitle().toStdString();
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint) << dialog->windowTitle().toStdString();
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint) << dialog->windowTitle().toStdString();
        EXPECT_GE(dialog->width(), titleBarWidth(dialog->windowTitle()))
            << dialog->windowTitle().toStdString();
        dialog->hide();
    }
}

// Where Tab goes, from the first control of a part of a window, until it
// leaves that part: the controls as the user meets them.
QList<QWidget*> tabWalk(QWidget* part, QWidget* first) {
    first->setFocus(Qt::TabFocusReason);
    QList<QWidget*> seen;
    for (int i = 0; i < 200; ++i) {
        QWidget* w = QApplication::focusWidget();
        // A spin box or an editable combo box has its text field focused.
        while (w && w->parentWidget() && w->parentWidget()->focusProxy() == w)
            w = w->parentWidget();
        if (!w || !part->isAncestorOf(w) || seen.contains(w))
            break;
        seen << w;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return seen;
}

// Reading order: rows from top to bottom (a control starting above the middle
// of a row's first control belongs to it), left to right within a row.
QList<QWidget*> readingOrder(QList<QWidget*> controls, QWidget* window) {
    auto top = [window](QWidget* w) { return w->mapTo(window, QPoint(0, 0)); };
    std::stable_sort(controls.begin(), controls.end(),
                     [&](QWidget* a, QWidget* b) { return top(a).y() < top(b).y(); });
    QList<QWidget*> out;
    for (qsizetype i = 0; i < controls.size();) {
        const int rowEnd = top(controls[i]).y() + controls[i]->height() / 2;
        qsizetype j = i;
        while (j < controls.size() && top(controls[j]).y() < rowEnd)
            ++j;
        QList<QWidget*> row = controls.mid(i, j - i);
        std::stable_sort(row.begin(), row.end(),
                         [&](QWidget* a, QWidget* b) { return top(a).x() < top(b).x(); });
        out << row;
        i = j;
    }
    return out;
}

QStringList names(const QList<QWidget*>& widgets) {
    QStringList out;
    for (QWidget* w : widgets)
        out << (w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName());
    return out;
}

TEST(WindowKeys, TabFollowsTheVisualOrder) {
    AllWindows a;
    a.openPhoto();
    a.w.main->onFrame();
    for (const char* name : {"textesplus", "koplus", "ombreplus", "plus"})
        a.w.editor->findChild<QAbstractButton*>(name)->click();
    a.w.main->onCrop();
    const struct {
        QWidget* window;
        const char* part; // the part of the window read as one column; none: the first control's parent
        const char* first;
    } parts[] = {
        {a.w.editor, "genpanel", "typecadre0"},
        {a.w.editor, "txtpanel", "signature"},
        {a.w.editor, "ombrepanel", "tailleombre"},
        {a.w.crop, "JvPanel2", "fmtsel0"},
        {a.w.batch, "Form4", "JvListView1"},
        {a.w.main, nullptr, "autoorient"}, // the column under the thumbnail
        {a.w.main, "JvPanel1", "stylenotes1"},
    };
    for (const auto& p : parts) {
        ASSERT_TRUE(showActive(p.window));
        QWidget* part = !p.part ? p.window->findChild<QWidget*>(p.first)->parentWidget()
                        : p.window->objectName() == p.part ? p.window
                                                           : p.window->findChild<QWidget*>(p.part);
        ASSERT_TRUE(part) << p.first;
        if (auto* scroll = qobject_cast<QScrollArea*>(a.w.editor->findChild<QWidget*>("colonneDefilante")))
            scroll->ensureWidgetVisible(part->findChild<QWidget*>(p.first));
        const QList<QWidget*> walked =
            tabWalk(part == p.window ? p.window : part, part->findChild<QWidget*>(p.first));
        EXPECT_GT(walked.size(), 3) << p.first;
        EXPECT_EQ(names(walked), names(readingOrder(walked, p.window))) << p.first;
    }
}

// The darkest grey a widget is drawn with: an enabled slider's handle has a
// dark outline.
int darkest(QWidget* w) {
    // Over the window's own background: a faded widget is drawn translucent.
    QImage shot(w->size(), QImage::Format_RGB32);
    shot.fill(w->palette().color(QPalette::Window));
    {
        QPainter p(&shot);
        p.drawPixmap(0, 0, w->grab());
    }
    int out = 255;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            out = std::min(out, qGray(shot.pixel(x, y)));
    return out;
}

TEST(WindowKeys, ADisabledSliderIsDrawnFadedAndItsLabelWithIt) {
    AllWindows a;
    a.openPhoto();
    ASSERT_TRUE(showActive(a.w.editor));
    auto* intens = a.w.editor->findChild<QSlider*>("intens");
    QLabel* label = nullptr;
    for (QLabel* l : a.w.editor->findChildren<QLabel*>())
        if (l->buddy() == intens)
            label = l;
    ASSERT_TRUE(label);
    a.session.editSettings([](FrameSettings& s) { s.troisd = true; });
    ASSERT_TRUE(intens->isEnabled());
    EXPECT_TRUE(label->isEnabled());
    const int enabled = darkest(intens);
    a.session.editSettings([](FrameSettings& s) { s.troisd = false; });
    ASSERT_FALSE(intens->isEnabled());
    EXPECT_FALSE(label->isEnabled());
    EXPECT_GT(darkest(intens), enabled + 40);
}

} // namespace
