// Every control of the editor, the crop window and the batch window, set
// once by the mouse or the keyboard and once through the accessibility
// interface (a screen reader's or automation's "Toggle", "Press" or value),
// ends in the same settings, control states and render.

#include "windows_fixture.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

using namespace bordalys;
using namespace windows_test;

namespace {

// What a control's change can reach: the settings, the crop, the batch
// options and list, every named widget's state and the last render.
struct Snapshot {
    FrameSettings settings;
    QStringList states;
    QImage render;

    bool operator==(const Snapshot& o) const {
        return settings == o.settings && states == o.states && render == o.render;
    }
};

Snapshot snapshot(AllWindows& a) {
    Snapshot s;
    // Each side has a folder of its own: its name is left out.
    s.settings = a.session.settings();
    s.settings.motifpath.replace(a.dir.path(), "<dossier>");
    s.render = a.session.last().result.image();
    const CropData& c = a.session.crop();
    s.states << QString("crop %1 %2 %3 %4 %5 %6x%7")
                    .arg(c.fmtsel)
                    .arg(c.location.Left)
                    .arg(c.location.Top)
                    .arg(c.location.Right)
                    .arg(c.location.Bottom)
                    .arg(c.imgrecadree.width())
                    .arg(c.imgrecadree.height());
    const BatchOptions o = a.w.batch->options();
    s.states << QString("batch %1 %2 %3 %4 %5 %6 %7 %8")
                    .arg(o.autoenreg)
                    .arg(o.remplacer)
                    .arg(o.dest, o.nom, o.modele)
                    .arg(o.usetext)
                    .arg(o.forcemodele)
                    .arg(o.orientauto)
             << a.w.batch->photos();
    for (QWidget* window : {static_cast<QWidget*>(a.w.editor), static_cast<QWidget*>(a.w.crop),
                            static_cast<QWidget*>(a.w.batch)}) {
        s.states << window->objectName() + (window->isVisible() ? " shown" : " hidden");
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (w->objectName().isEmpty())
                continue;
            QString line = window->objectName() + "." + w->objectName() + (w->isEnabled() ? " on" : " off");
            if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable())
                line += b->isChecked() ? " checked" : " unchecked";
            if (auto* v = qobject_cast<QAbstractSpinBox*>(w))
                line += " " + v->text();
            if (auto* v = qobject_cast<QAbstractSlider*>(w))
                line += " " + QString::number(v->value());
            s.states << line;
        }
    }
    s.states.replaceInStrings(a.dir.path(), "<dossier>");
    return s;
}

// The lines of either side that the other lacks, marked by side.
QStringList differences(const QStringList& user, const QStringList& assisted) {
    QStringList out;
    for (const QString& line : user)
        if (!assisted.contains(line))
            out << "user: " + line;
    for (const QString& line : assisted)
        if (!user.contains(line))
            out << "assisted: " + line;
    return out;
}

// The accessibility interface's way: "Toggle" for what has a checked state,
// "Press" otherwise (an animated click, over once the button is up again),
// one step up for a value.
void throughAccessibility(QWidget* w) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    ASSERT_TRUE(i) << w->objectName().toStdString();
    if (auto* spin = qobject_cast<QSpinBox*>(w)) {
        ASSERT_TRUE(i->valueInterface());
        i->valueInterface()->setCurrentValue(spin->value() + spin->singleStep());
        return;
    }
    if (auto* slider = qobject_cast<QSlider*>(w)) {
        ASSERT_TRUE(i->valueInterface());
        i->valueInterface()->setCurrentValue(slider->value() + slider->singleStep());
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        ASSERT_TRUE(i->editableTextInterface());
        i->editableTextInterface()->insertText(int(edit->text().size()), "x");
        return;
    }
    QAccessibleActionInterface* actions = i->actionInterface();
    ASSERT_TRUE(actions) << w->objectName().toStdString();
    const QStringList names = actions->actionNames();
    if (names.contains(QAccessibleActionInterface::toggleAction())) {
        actions->doAction(QAccessibleActionInterface::toggleAction());
        return;
    }
    ASSERT_TRUE(names.contains(QAccessibleActionInterface::pressAction())) << w->objectName().toStdString();
    QPointer<QAbstractButton> button = qobject_cast<QAbstractButton*>(w);
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !button || !button->isDown(); }, 2000));
    QApplication::processEvents();
}

// The user's way: a click, the Up key in a focused value, a letter typed
// at the end of a text.
void byTheUser(QWidget* w) {
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setFocus(Qt::TabFocusReason);
        edit->end(false);
        QTest::keyClick(edit, Qt::Key_X);
        return;
    }
    if (qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QSlider*>(w)) {
        w->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w, Qt::Key_Up);
        return;
    }
    click(w);
    QApplication::processEvents();
}

// Controls that open a dialog (a folder or file chooser, an error box), or
// a menu, which no test answers here, are left to their own tests.
const QStringList kOpensDialog = {"destBrowse", "modeleBrowse", "motifpath"}; // a path "x" is an error box

bool opensMenu(QWidget* w) {
    auto* tool = qobject_cast<QToolButton*>(w);
    return tool && tool->menu();
}

struct Start {
    const char* name;
    std::function<QWidget*(AllWindows&)> prepare; // returns the window whose controls are set
};

QStringList controlsOf(QWidget* window) {
    QStringList names;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // A spin box's or a combo box's own text field is theirs.
        const bool text = qobject_cast<QLineEdit*>(w) &&
                          !qobject_cast<QAbstractSpinBox*>(w->parentWidget()) &&
                          !qobject_cast<QComboBox*>(w->parentWidget());
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QSpinBox*>(w) ||
                             qobject_cast<QSlider*>(w) || text;
        if (control && !w->objectName().isEmpty() && w->isVisible() && w->isEnabled() &&
            !kOpensDialog.contains(w->objectName()) && !opensMenu(w) && !names.contains(w->objectName()))
            names << w->objectName();
    }
    return names;
}

void expandEditorPanels(EditorWindow* editor) {
    for (const char* name : {"textesplus", "koplus", "ombreplus", "plus"})
        if (auto* b = editor->findChild<QAbstractButton*>(name); b && b->isVisible())
            b->click();
}

QWidget* editorWith(AllWindows& a, const std::function<void(AllWindows&)>& type) {
    a.openPhoto();
    EXPECT_TRUE(showActive(a.w.editor));
    expandEditorPanels(a.w.editor);
    type(a);
    a.w.editor->dessine();
    return a.w.editor;
}

const Start kStarts[] = {
    {"editor, simple frame", [](AllWindows& a) { return editorWith(a, [](AllWindows&) {}); }},
    {"editor, 3D effect and a shadow",
     [](AllWindows& a) {
         return editorWith(a, [](AllWindows& b) {
             b.session.editSettings([](FrameSettings& s) {
                 s.troisd = true;
                 s.tailleombre = 8;
             });
         });
     }},
    {"editor, mask frame with its picture",
     [](AllWindows& a) {
         return editorWith(a, [](AllWindows& b) {
             const QString mask = b.writePhoto("masque.png", 80, 60);
             b.w.editor->findChild<QAbstractButton*>(QString("typecadre%1").arg(int(Masque)))->click();
             b.w.editor->findChild<QLineEdit*>("motifpath")->setText(mask);
         });
     }},
    {"crop window",
     [](AllWindows& a) {
         a.openPhoto(300, 200);
         a.w.main->onCrop();
         EXPECT_TRUE(showActive(a.w.crop));
         return static_cast<QWidget*>(a.w.crop);
     }},
    {"batch window",
     [](AllWindows& a) {
         // Runs on an empty list into an existing folder: over at once.
         a.w.batch->findChild<QLineEdit*>("dest")->setText(a.dir.path());
         a.w.batch->choosePhotos = [&a] { return QStringList{a.writePhoto("lot.png", 40, 30)}; };
         EXPECT_TRUE(showActive(a.w.batch));
         return static_cast<QWidget*>(a.w.batch);
     }},
};

TEST(AccessibleActions, EveryControlSetThroughAccessibilityEndsAsTheUsersOwnChange) {
    for (const Start& start : kStarts) {
        QStringList names;
        {
            AllWindows probe;
            names = controlsOf(start.prepare(probe));
        }
        EXPECT_GT(names.size(), 5) << start.name;
        for (const QString& name : names) {
            AllWindows user, assisted;
            QWidget* userWindow = start.prepare(user);
            QWidget* assistedWindow = start.prepare(assisted);
            QWidget* userControl = userWindow->findChild<QWidget*>(name);
            QWidget* assistedControl = assistedWindow->findChild<QWidget*>(name);
            ASSERT_TRUE(userControl && assistedControl) << start.name << ": " << name.toStdString();
            if (!assistedControl->isEnabled() || !assistedControl->isVisible())
                continue; // an earlier case's window state: nothing to set
            ASSERT_TRUE(showActive(userWindow));
            byTheUser(userControl);
            ASSERT_TRUE(showActive(assistedWindow));
            throughAccessibility(assistedControl);
            const Snapshot u = snapshot(user), s = snapshot(assisted);
            EXPECT_TRUE(u.settings == s.settings) << start.name << ": " << name.toStdString();
            EXPECT_EQ(differences(u.states, s.states), QStringList())
                << start.name << ": " << name.toStdString();
            EXPECT_TRUE(u.render == s.render) << start.name << ": " << name.toStdString();
        }
    }
}

// The shadow's two sides and every radio group are told as radio buttons.
TEST(AccessibleActions, RadioItemsAreAnnouncedAsRadioButtons) {
    AllWindows a;
    for (QWidget* window : {static_cast<QWidget*>(a.w.editor), static_cast<QWidget*>(a.w.crop),
                            static_cast<QWidget*>(a.w.main)})
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
            if (!b->inherits("QRadioButton"))
                continue;
            EXPECT_EQ(QAccessible::queryAccessibleInterface(b)->role(), QAccessible::RadioButton)
                << b->objectName().toStdString();
        }
}

} // namespace
