// The mouse wheel over a spin box, a combo box or a slider that has not the
// keyboard focus changes nothing and scrolls the panel; with the focus it
// changes the value.

#include "windows_fixture.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <qpa/qwindowsysteminterface.h>

using namespace bordalys;
using namespace windows_test;

namespace {

// Notches up (positive) or down, over the middle of the widget, as the window system hands
// a mouse's wheel to the program (an event sent by the program itself would
// not travel on to the parents).
void wheel(QWidget* w, int notches) {
    QWidget* window = w->window();
    const QPoint inWindow = w->mapTo(window, w->rect().center());
    QWindowSystemInterface::handleWheelEvent(window->windowHandle(), QPointF(inWindow),
                                             QPointF(window->mapToGlobal(inWindow)), QPoint(),
                                             QPoint(0, 120 * notches));
    QWindowSystemInterface::flushWindowSystemEvents();
    QApplication::processEvents();
}

QString valueOf(QWidget* w) {
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w))
        return s->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* s = qobject_cast<QAbstractSlider*>(w))
        return QString::number(s->value());
    return {};
}

// Counts the wheel events a scroll area's viewport gets.
struct WheelCount : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Wheel)
            ++count;
        return false;
    }
};

struct Case {
    const char* window;
    const char* control;
    const char* panel; // the scroll area that takes the wheel; none when the window has none around it
    int notch;         // the way that changes the value from where it starts
};

// clang-format off
const Case kCases[] = {
    {"editor", "tailleko", "colonneDefilante", 1},
    {"editor", "cadrecolor", "colonneDefilante", 1},
    {"editor", "intens", "colonneDefilante", 1},
    {"editor", "ResamplerClassNamesList", "colonneDefilante", 1},
    {"editor", "zoom", nullptr, -1},
    {"crop", "zoom", "colonneDefilante", -1},
    {"main", "fondcolor", nullptr, 1},
};
// clang-format on

QWidget* prepare(AllWindows& a, const QString& window) {
    a.openPhoto(1200, 900);
    if (window == "editor") {
        a.session.editSettings([](FrameSettings& s) { s.troisd = true; }); // the sliders enabled
        for (const char* name : {"textesplus", "koplus", "ombreplus", "plus"})
            a.w.editor->findChild<QAbstractButton*>(name)->click();
        EXPECT_TRUE(showActive(a.w.editor));
        a.w.editor->dessine();
        return a.w.editor;
    }
    if (window == "crop") {
        a.w.main->onCrop();
        EXPECT_TRUE(showActive(a.w.crop));
        return a.w.crop;
    }
    EXPECT_TRUE(showActive(a.w.main));
    return a.w.main;
}

TEST(WindowWheel, AnUnfocusedValueLetsTheWheelScrollItsPanelAndAFocusedOneTakesIt) {
    for (const Case& c : kCases) {
        AllWindows a;
        QWidget* window = prepare(a, c.window);
        QWidget* control = window->findChild<QWidget*>(c.control);
        ASSERT_TRUE(control) << c.control;
        ASSERT_TRUE(control->isVisible() && control->isEnabled()) << c.control;
        auto* panel = c.panel ? window->findChild<QAbstractScrollArea*>(c.panel) : nullptr;
        WheelCount reached;
        if (panel)
            panel->viewport()->installEventFilter(&reached);
        QScrollBar* bar = panel ? panel->verticalScrollBar() : nullptr;
        if (auto* area = qobject_cast<QScrollArea*>(panel))
            area->ensureWidgetVisible(control);
        const int barBefore = bar ? bar->value() : 0;
        const int scroll = barBefore > 0 ? 1 : -1; // the way the panel has room to go

        control->clearFocus();
        const QString before = valueOf(control);
        wheel(control, scroll);
        EXPECT_EQ(valueOf(control), before) << c.window << " " << c.control;
        EXPECT_FALSE(control->hasFocus()) << c.window << " " << c.control; // nor takes the focus
        if (panel) {
            EXPECT_EQ(reached.count, 1) << c.window << " " << c.control;
            if (bar->maximum() > 0) {
                EXPECT_NE(bar->value(), barBefore) << c.window << " " << c.control;
            }
        }

        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(control->hasFocus()) << c.window << " " << c.control;
        if (auto* area = qobject_cast<QScrollArea*>(panel))
            area->ensureWidgetVisible(control);
        wheel(control, c.notch);
        EXPECT_NE(valueOf(control), before) << c.window << " " << c.control;
    }
}

// The scroll area of the editor's column does scroll in these cases: the
// window is capped at the screen, so with every panel unfolded the column
// is taller than its view.
TEST(WindowWheel, TheEditorsUnfoldedColumnIsTallerThanItsView) {
    AllWindows a;
    prepare(a, "editor");
    auto* column = a.w.editor->findChild<QAbstractScrollArea*>("colonneDefilante");
    if (a.w.editor->screen()->availableGeometry().height() < 900) {
        EXPECT_GT(column->verticalScrollBar()->maximum(), 0);
    }
}

} // namespace
