// Every field of the table through its editor control, both ways: the
// control set as the user sets it gives the field, and the field set in the
// session shows on the control. A new field is covered here by its row
// alone; one whose control does not bear its name fails.

#include "editor_fixture.h"
#include "widgets/color_combo_widget.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

using namespace bordalys;
using editor_test::EditorFixture;

namespace {

// The values that are not a control's: set by the pipettes and the colour
// box (couleurcadre32), or read from settings files only.
bool hasNoControl(const FieldInfo& f) {
    return f.kind == FieldKind::Color32 || f.kind == FieldKind::Font || f.kind == FieldKind::Rectangle;
}

// The widget of a radio group: its items are named after the field and their index.
QWidget* radioGroup(QWidget* control, const QString& name) {
    return control->findChild<QAbstractButton*>(name + "0") ? control : nullptr;
}

// Another value within the control's own range.
int otherValue(int current, int minimum, int maximum) {
    return current < maximum ? current + 1 : std::max(minimum, current - 1);
}

// The states a control may need to be usable in: a plain frame, and a mask
// frame with the EXIF block, the relief and the second line's fixed place on.
FrameSettings usableState(int which) {
    FrameSettings s;
    if (which == 1) {
        s.typecadre = Masque;
        s.infosexifs = true;
        s.troisd = true;
        s.aligntxt2 = 3;
    }
    return s;
}

TEST_F(EditorFixture, EveryFieldGoesThroughItsControlBothWays) {
    const QString mask = writePhoto("mask.png", 60, 40); // "Adapter la taille" needs a mask file
    for (const FieldInfo& f : frameSettingsFields()) {
        if (hasNoControl(f))
            continue;
        const QString name = QLatin1String(f.name);
        SCOPED_TRACE(f.name);
        QWidget* control = editor.findChild<QWidget*>(name);
        ASSERT_NE(control, nullptr) << "no control is named " << f.name;
        // The first state in which the control can be used, as the window's rules set it.
        int state = 0;
        for (; state < 2; ++state) {
            const FrameSettings wanted = usableState(state);
            session.editSettings([&](FrameSettings& s) { s = wanted; });
            if (name != "typecadre")
                editor.onFrameTypeChosen(wanted.typecadre);
            session.editSettings([&](FrameSettings& s) { s.troisd = wanted.troisd; });
            if (name != "infosexifs")
                editor.onExifBlockToggled(wanted.infosexifs);
            if (name != "aligntxt2")
                editor.onSecondLineAlignmentChosen(wanted.aligntxt2);
            if (name != "ResamplerClassNamesList")
                editor.onResamplerChosen(wanted.ResamplerClassNamesList);
            if (state == 1 && name != "motifpath")
                editor.findChild<QLineEdit*>("motifpath")->setText(mask);
            if (control->isEnabled())
                break;
        }
        ASSERT_LT(state, 2) << "the control is never usable";
        const FrameSettings saved = session.settings();
        const QString before = fieldValue(saved, name);

        // The control as the user sets it.
        QString shown;
        if (auto* spin = qobject_cast<QSpinBox*>(control)) {
            spin->setValue(otherValue(spin->value(), spin->minimum(), spin->maximum()));
            shown = QString::number(spin->value());
        } else if (auto* slider = qobject_cast<QSlider*>(control)) {
            slider->setValue(otherValue(slider->value(), slider->minimum(), slider->maximum()));
            shown = QString::number(slider->value());
        } else if (auto* colours = qobject_cast<ColorCombo*>(control)) {
            colours->setCurrentIndex(colours->currentIndex() == 1 ? 2 : 1);
            shown = QString::number(colours->color());
        } else if (auto* list = qobject_cast<QComboBox*>(control)) {
            list->setCurrentIndex(list->currentIndex() == 1 ? 2 : 1);
            shown = QString::number(list->currentIndex());
        } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            edit->setText(edit->text() + "x");
            shown = edit->text();
        } else if (QWidget* box = radioGroup(control, name)) {
            // A radio group: its items bear the field's name and their index.
            const int current = fieldValue(session.settings(), name).toInt();
            const int chosen = current == 1 ? 0 : 1;
            auto* button = box->findChild<QAbstractButton*>(name + QString::number(chosen));
            ASSERT_NE(button, nullptr) << "item " << chosen;
            button->setChecked(true);
            shown = QString::number(chosen);
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            // A radio button of a pair is released by checking the other one.
            auto* radio = qobject_cast<QRadioButton*>(button);
            if (radio && radio->isChecked()) {
                for (QRadioButton* other : radio->parentWidget()->findChildren<QRadioButton*>())
                    if (other != radio && other->autoExclusive()) {
                        other->setChecked(true);
                        break;
                    }
            } else {
                const bool was = button->isChecked();
                button->setChecked(!was);
                // A button of a group of which one is always down is released
                // by pressing another of its group, beside it.
                if (was && button->isChecked())
                    for (QAbstractButton* other : button->parentWidget()->findChildren<QAbstractButton*>())
                        if (other != button && other->isCheckable() && !other->isChecked() &&
                            other->objectName().chopped(1) == name.chopped(1)) {
                            other->setChecked(true);
                            break;
                        }
            }
            shown = button->isChecked() ? "TRUE" : "FALSE";
        } else {
            FAIL() << "a control of a kind this walk does not know";
        }
        EXPECT_EQ(fieldValue(session.settings(), name), shown);
        EXPECT_NE(fieldValue(session.settings(), name), before) << "the control changed nothing";

        // The field set in the session, shown on the control.
        session.editSettings([&](FrameSettings& s) { s = saved; });
        QString back;
        if (auto* spin = qobject_cast<QSpinBox*>(control))
            back = QString::number(spin->value());
        else if (auto* slider = qobject_cast<QSlider*>(control))
            back = QString::number(slider->value());
        else if (auto* colours = qobject_cast<ColorCombo*>(control))
            back = QString::number(colours->color());
        else if (auto* list = qobject_cast<QComboBox*>(control))
            back = QString::number(list->currentIndex());
        else if (auto* edit = qobject_cast<QLineEdit*>(control))
            back = edit->text();
        else if (QWidget* box = radioGroup(control, name)) {
            back = "-1";
            for (QAbstractButton* item : box->findChildren<QAbstractButton*>())
                if (item->isChecked() && item->objectName().startsWith(name))
                    back = item->objectName().mid(name.size());
        } else if (auto* button = qobject_cast<QAbstractButton*>(control))
            back = button->isChecked() ? "TRUE" : "FALSE";
        EXPECT_EQ(back, fieldValue(session.settings(), name)) << "the control does not show the field";
    }
}

// The table's control column against the window: a field without a control
// has no widget of its name; one with a control has it, of the row's kind,
// named for assistive tools by the row's label.
TEST_F(EditorFixture, EveryControlIsOfItsRowsKindAndNamedByItsLabel) {
    const auto isKind = [](QWidget* w, Control kind) {
        switch (kind) {
        case Control::None:
            return false;
        case Control::SpinBox:
            return qobject_cast<QSpinBox*>(w) != nullptr;
        case Control::Slider:
            return qobject_cast<QSlider*>(w) != nullptr;
        case Control::CheckBox:
            return qobject_cast<QCheckBox*>(w) != nullptr;
        case Control::RadioGroup:
            return w->findChild<QButtonGroup*>() != nullptr && w->findChild<QRadioButton*>() != nullptr;
        case Control::PairedRadio:
            return qobject_cast<QRadioButton*>(w) != nullptr;
        case Control::GroupToolButton:
            return qobject_cast<QToolButton*>(w) != nullptr && qobject_cast<QToolButton*>(w)->isCheckable();
        case Control::ColorBox:
            return qobject_cast<ColorCombo*>(w) != nullptr;
        case Control::List:
            return qobject_cast<QComboBox*>(w) != nullptr && !qobject_cast<ColorCombo*>(w);
        case Control::Text:
            return qobject_cast<QLineEdit*>(w) != nullptr;
        }
        return false;
    };
    for (const FieldInfo& f : frameSettingsFields()) {
        SCOPED_TRACE(f.name);
        QWidget* control = editor.findChild<QWidget*>(QLatin1String(f.name));
        EXPECT_EQ(f.control == Control::None, hasNoControl(f));
        if (f.control == Control::None) {
            EXPECT_EQ(control, nullptr) << "a control bears the name of a field the table gives none";
            EXPECT_EQ(f.label, nullptr);
            continue;
        }
        ASSERT_NE(control, nullptr) << "no control is named " << f.name;
        EXPECT_TRUE(isKind(control, f.control)) << "a " << control->metaObject()->className();
        ASSERT_NE(f.label, nullptr);
        // On this system a combo box tells its current item as its name; its
        // label names it through the accessible name.
        const bool combo = qobject_cast<QComboBox*>(control);
        EXPECT_EQ(combo ? control->accessibleName()
                        : QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name),
                  QString::fromUtf8(f.label).remove('&'));
    }
}

} // namespace
