// The frame editor's controls bound to the session by walking the field table:
// each control found by its field's name, its change written back to the
// settings or handed to the field's handler; the session's state shown on the
// controls with their signals held back, so that showing never handles.

#include "editor/editor_rules.h"
#include "editor/window/editor_window.h"

#include "editor/window/preview_widget.h"
#include "session/session.h"
#include "widgets/color_combo_widget.h"
#include "widgets/error_dialog.h"
#include "widgets/radio_choice_widget.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include <QVariant>

#include <stdexcept>
#include <string>
#include <vector>

namespace bordalys {
namespace {

// A radio group may show no item checked, which Qt's exclusive groups refuse.
void checkItem(QButtonGroup* group, int id) {
    // Qt won't uncheck the checked button of an exclusive group, hence the lifting. An id that no
    // button bears, such as -1, leaves every item unchecked. Once exclusivity is back, the user's
    // next click releases the other items as usual.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons())
        b->setChecked(group->id(b) == id);
    group->setExclusive(true);
}

// Qt brings a value outside the box's range to the nearest end. As showSettings holds the signals
// back, that correction shows on the control but isn't written to the settings.
void display(QSpinBox* w, int v) {
    if (w->value() != v)
        w->setValue(v);
}
void display(QSlider* w, int v) {
    if (w->value() != v)
        w->setValue(v);
}
void display(QLineEdit* w, const QString& v) {
    // Only a real change: setting the same text would move the caret while typing.
    if (w->text() != v)
        w->setText(v);
}
void display(QAbstractButton* w, bool v) {
    w->setChecked(v);
}
void display(ColorCombo* w, TColor v) {
    w->setColor(v);
}
void displayIndex(QComboBox* w, int v) {
    w->setCurrentIndex(v);
}

} // namespace

// Maps a field's name to what a change of its control does. The small wrappers stack: write stores
// the value, rendering and maskRendering store and then draw, and held drops the change while
// showSettings is running. A field without an entry here isn't lost: connectControls gives it a
// default that only stores the value.
std::map<QString, EditorWindow::FieldHandler> EditorWindow::fieldHandlers() {
    // A handler of a state change runs for every change but the editor's own showing.
    auto held = [this](auto handler) {
        return [this, handler](const QVariant& value) {
            if (!showing_)
                handler(value);
        };
    };
    // Values travel as text, so that one setter serves every field: a spin box's 12 reaches
    // setFieldValue as "12", a checked box as "true".
    auto write = [this](const QString& field, const QVariant& value) {
        session_.editSettings([&](FrameSettings& s) { setFieldValue(s, field, value.toString()); });
    };
    // What renders when the editor is active.
    auto rendering = [this, write](const QString& field) {
        // The value is stored first, so that the render already sees it. The colour fields use
        // this without held and rely on showSettings blocking the signals of their controls.
        return [this, write, field](const QVariant& value) {
            write(field, value);
            renderIfActive();
        };
    };
    // The mask's effect shows at once on a frame that has its picture.
    auto maskRendering = [this, write](const QString& field) {
        return [this, write, field](const QVariant& value) {
            write(field, value);
            if (!session_.settings().motifpath.isEmpty() && editorActive())
                dessine();
        };
    };

    // convsrgb has none: the preview is in sRGB either way, only the saved file changes.
    std::map<QString, FieldHandler> handlers{
        // The user's size is what was last typed or stepped, whatever did it.
        {"taillemax", held([this, write](const QVariant& v) {
             // No render follows: the new size is stored in the settings, then passed to the
             // session as the user's own, and waits for the next drawing.
             write("taillemax", v);
             onMaximumSizeChanged();
         })},
        {"motifpath", [this](const QVariant& v) { onPicturePathChanged(v.toString()); }},
        {"lis1color", rendering("lis1color")},
        {"lis2color", rendering("lis2color")},
        {"lis3color", rendering("lis3color")},
        {"ombrecolor", rendering("ombrecolor")},
        {"ombreexterne", held(rendering("ombreexterne"))},
        {"troisd", held(rendering("troisd"))},
        {"textelis", held(rendering("textelis"))},
        {"intens", held(rendering("intens"))},
        {"repet", held(rendering("repet"))},
        {"formatfinal", held(rendering("formatfinal"))},
        {"typecadre", held([this](const QVariant& v) { onFrameTypeChosen(v.toInt()); })},
        {"cadrecolor", [this](const QVariant& v) { onFrameColourChosen(v.toInt()); }},
        {"infosexifs", held([this](const QVariant& v) { onExifBlockToggled(v.toBool()); })},
        {"posexif", held([this](const QVariant& v) { onExifPlaceChosen(v.toInt()); })},
        {"aligntxt2", held([this](const QVariant& v) { onSecondLineAlignmentChosen(v.toInt()); })},
        {"ResamplerClassNamesList", held([this](const QVariant& v) { onResamplerChosen(v.toInt()); })},
        {"KernelClassNamesList", held([this](const QVariant&) { onKernelChosen(); })},
        {"KernelModeList", held([this](const QVariant&) { onKernelChosen(); })},
        {"masquescale", held([this](const QVariant&) { onAutomaticMaskSizeToggled(); })},
        {"maskeffect", held(maskRendering("maskeffect"))},
        {"alpha", held(maskRendering("alpha"))},
        {"colormasque",
         [this](const QVariant& v) {
             // While the editor isn't active the colour is only stored. Otherwise the session
             // applies it, and a drawing follows only if it reports that the mask was loaded
             // again.
             const TColor c = v.toInt();
             if (!editorActive()) {
                 session_.editSettings([&](FrameSettings& s) { s.colormasque = c; });
                 return;
             }
             bool reloaded = false;
             // runCommand must stand first in the condition, because it is what fills reloaded.
             // The other way round, the initial false would end the test and the command would
             // never run.
             if (runCommand(this, [&] { reloaded = session_.changeColormasque(c); }) && reloaded)
                 dessine();
         }},
    };
    // Fields driven by a pair or a trio of buttons get their handlers from their row in the table,
    // so adding such a field needs no entry above. The assignment replaces an entry already made
    // under the same name.
    for (const FieldInfo& f : frameSettingsFields()) {
        bool FrameSettings::*button = booleanField(QLatin1String(f.name));
        if (f.control == Control::PairedRadio) {
            // Checking one side releases the other; releasing is the other's checking.
            handlers[QLatin1String(f.name)] = [this, button](const QVariant& v) {
                // One click fires toggled twice, with false from the released side and true from
                // the pressed one. Dropping the false gives one edit and one render per click.
                if (showing_ || !v.toBool())
                    return;
                session_.editSettings([&](FrameSettings& s) { pressGroupButton(s, button); });
                renderIfActive();
            };
        } else if (f.control == Control::GroupToolButton) {
            handlers[QLatin1String(f.name)] = held([this, button](const QVariant&) {
                // Exactly one button of the three is down.
                session_.editSettings([&](FrameSettings& s) { pressGroupButton(s, button); });
                // Clicking the button that is already down lifts it on screen. The handler ignores
                // the toggle's value, presses the same flag again, and this call puts the button
                // back down from the settings.
                showSettings();
                renderIfActive();
            });
        }
    }
    return handlers;
}

namespace {

// A field's control, of the kind its row says (std::logic_error otherwise:
// a control missing from a panel or misnamed).
template <typename Widget> Widget* controlOf(const QWidget* window, const FieldInfo& field) {
    // The search goes through all nested children by exact object name, and the cast then checks
    // the kind, so a control of the wrong class fails like a missing one. A base class may be
    // asked for: QAbstractButton accepts check boxes, radio buttons and tool buttons. Field names
    // must be unique among the window's widgets, since the first match is taken.
    auto* control = qobject_cast<Widget*>(window->findChild<QWidget*>(QLatin1String(field.name)));
    if (!control)
        throw std::logic_error(std::string("the editor has no control for the field ") + field.name);
    return control;
}

// The field's name is borne by the container, which may be a group box or a plain widget, hence
// the search for a QWidget. The button group must be a child of that container, or it isn't found.
QButtonGroup* itemsOf(const QWidget* window, const FieldInfo& field) {
    auto* items = controlOf<QWidget>(window, field)->findChild<QButtonGroup*>();
    if (!items)
        throw std::logic_error(std::string("the radio group of the field ") + field.name + " has no items");
    return items;
}

} // namespace

// Must run after the panels are built, since a field whose control isn't found throws, and only
// once, since a second call would connect the lambdas again and handle each change twice.
void EditorWindow::connectControls() {
    const std::map<QString, FieldHandler> handlers = fieldHandlers();
    for (const FieldInfo& f : frameSettingsFields()) {
        const QString field = QLatin1String(f.name);
        FieldHandler changed;
        if (const auto h = handlers.find(field); h != handlers.end()) {
            changed = h->second;
        } else {
            // No handler: a new value takes effect at the next render.
            changed = [this, field](const QVariant& value) {
                if (showing_)
                    return;
                session_.editSettings([&](FrameSettings& s) { setFieldValue(s, field, value.toString()); });
            };
        }
        // Turns the argument of any of the signals below, be it int, bool, text or colour, into
        // the QVariant the handlers take. The handler is captured by copy, because the connections
        // outlive both this loop and the local map.
        const auto pass = [changed](auto value) { changed(QVariant(value)); };
        switch (f.control) {
        case Control::None:
            break;
        case Control::SpinBox:
            connect(controlOf<QSpinBox>(this, f), &QSpinBox::valueChanged, this, pass);
            break;
        case Control::Slider:
            connect(controlOf<QSlider>(this, f), &QSlider::valueChanged, this, pass);
            break;
        case Control::CheckBox:
        case Control::PairedRadio:
        case Control::GroupToolButton:
            connect(controlOf<QAbstractButton>(this, f), &QAbstractButton::toggled, this, pass);
            break;
        case Control::RadioGroup:
            onChoice(itemsOf(this, f), this, pass);
            break;
        case Control::ColorBox:
            connect(controlOf<ColorCombo>(this, f), &ColorCombo::colorChanged, this, pass);
            break;
        case Control::List:
            connect(controlOf<QComboBox>(this, f), &QComboBox::currentIndexChanged, this, pass);
            break;
        case Control::Text:
            connect(controlOf<QLineEdit>(this, f), &QLineEdit::textChanged, this, pass);
            break;
        }
    }
    // The index must agree with the table in onChooseFont: 0 is the title's font, 1 the second
    // title line's, 2 the signature's.
    for (int i = 0; i < 3; ++i)
        connect(fonts_[i], &QToolButton::clicked, this, [this, i] { onChooseFont(i); });
    // toggled fires for setChecked from code as well as for clicks, hence the test. The new state
    // isn't passed on: onMaskSelection asks the session whether the press is accepted.
    connect(select_, &QPushButton::toggled, this, [this](bool) {
        if (!showing_)
            onMaskSelection();
    });

    const std::pair<QToolButton*, Pipette> pipettes[] = {{pipcadre_, Pipette::Cadre},
                                                         {piplis1_, Pipette::Lis1},
                                                         {piplis2_, Pipette::Lis2},
                                                         {piplis3_, Pipette::Lis3},
                                                         {pipmasque_, Pipette::Masque}};
    for (const auto& [button, pipette] : pipettes)
        connect(button, &QToolButton::toggled, this, [this, pipette] {
            if (!showing_)
                onPipette(pipette);
        });
    connect(ImgView321_, &PreviewWidget::pressed, this, [this](QPoint p) { onPreviewPressed(p); });
    // The session holds the real state and the button follows it. Without the blocker, setChecked
    // would fire toggled and run onMaskSelection for a change the user didn't make.
    connect(&session_, &Session::selectDownChanged, this, [this](bool down) {
        const QSignalBlocker quiet(select_);
        select_->setChecked(down);
    });
    // The mask layer goes from the session to the preview; the user's dragging of the band comes
    // back the other way through the two connections below.
    connect(&session_, &Session::masklayerChanged, this,
            [this] { ImgView321_->setMaskLayer(session_.masklayer()); });
    connect(ImgView321_, &PreviewWidget::bandMoved, this,
            [this](const FloatRect& r) { session_.moveRubberBand(r); });
    connect(ImgView321_, &PreviewWidget::bandPressed, this,
            [this](bool down) { session_.pressRubberBand(down); });

    // The names must be those buildGeneralPanel gives its buttons. They aren't fields of the
    // table, so controlOf doesn't check them.
    auto clicked = [this](const char* name, void (EditorWindow::*handler)()) {
        connect(findChild<QPushButton*>(name), &QPushButton::clicked, this, handler);
    };
    clicked("JvXPButton1", &EditorWindow::onRedraw);
    clicked("JvXPButton6", &EditorWindow::onRecrop);
    clicked("JvXPButton2", &EditorWindow::onSaveFramed);
    clicked("JvXPButton5", &EditorWindow::onCloseClicked);
    // Nothing is loaded here: setText fires the line edit's textChanged, which takes the same way
    // as a typed path. A cancelled dialog returns an empty string and leaves the path alone.
    // Choosing the path already shown changes no text, so nothing runs.
    connect(motifbrowse_, &QToolButton::clicked, this, [this] {
        const QString chosen = chooseFile(QString::fromUtf8("Ouvrir"), motifFilter_, QString(), false);
        if (!chosen.isEmpty())
            motifpath_->setText(chosen);
    });
}

// Copies the session's settings onto all the controls without any change being taken for the
// user's. Handlers also call it to undo a refused click, since the control then returns to the
// stored value.
void EditorWindow::showSettings() {
    const FrameSettings& s = session_.settings();
    // Two guards work together: the flag stops the handlers that test it, and the blockers below
    // stop the signals themselves, also for the handlers that don't test it.
    showing_ = true;
    const QList<QWidget*> widgets = findChildren<QWidget*>();
    // A QButtonGroup is no widget, so the search above misses it, yet it emits signals of its own
    // when an item is checked.
    const QList<QButtonGroup*> groups = findChildren<QButtonGroup*>();
    // The blockers last until the function returns. Each one then restores the state it found, so
    // a control that a caller had already silenced stays silent.
    std::vector<QSignalBlocker> blockers;
    blockers.reserve(size_t(widgets.size() + groups.size()));
    for (QWidget* w : widgets)
        blockers.emplace_back(w);
    for (QButtonGroup* g : groups)
        blockers.emplace_back(g);

    // A pair of exclusive radio buttons may show neither side checked.
    for (const FieldInfo& f : frameSettingsFields())
        if (f.control == Control::PairedRadio)
            controlOf<QRadioButton>(this, f)->setAutoExclusive(false);
    for (const FieldInfo& f : frameSettingsFields()) {
        // Every value comes as text. Numbers go through toInt, which gives 0 for text that is no
        // number; a button is checked only by the exact text "TRUE".
        const QString value = fieldValue(s, QLatin1String(f.name));
        switch (f.control) {
        case Control::None:
            break;
        case Control::SpinBox:
            display(controlOf<QSpinBox>(this, f), value.toInt());
            break;
        case Control::Slider:
            display(controlOf<QSlider>(this, f), value.toInt());
            break;
        case Control::CheckBox:
        case Control::PairedRadio:
        case Control::GroupToolButton:
            display(controlOf<QAbstractButton>(this, f), value == "TRUE");
            break;
        case Control::RadioGroup:
            checkItem(itemsOf(this, f), value.toInt());
            break;
        case Control::ColorBox:
            display(controlOf<ColorCombo>(this, f), value.toInt());
            break;
        case Control::List:
            displayIndex(controlOf<QComboBox>(this, f), value.toInt());
            break;
        case Control::Text:
            display(controlOf<QLineEdit>(this, f), value);
            break;
        }
    }
    // Only now that both sides of each pair are set. With the exclusion on, Qt refuses to uncheck
    // the checked side, so a pair stored with neither side chosen would still show the old one.
    for (const FieldInfo& f : frameSettingsFields())
        if (f.control == Control::PairedRadio)
            controlOf<QRadioButton>(this, f)->setAutoExclusive(true);
    display(select_, session_.selectDown());
    // These three follow directly from the settings: the sliders intens and repet need troisd, and
    // alpha is greyed when the second maskeffect item, id 1, is chosen. The states the session
    // works out are applied by showControls.
    intens_->setEnabled(s.troisd);
    repet_->setEnabled(s.troisd);
    alpha_->setEnabled(s.maskeffect != 1);
    showSwatch();
    showing_ = false;
}

// Applies what the session has decided and adds no rule of its own, apart from the null test
// below. A new condition for enabling one of these controls belongs where EditorControls is
// filled.
void EditorWindow::showControls() {
    const EditorControls& c = session_.controls();
    masqueopt_->setEnabled(c.masqueoptEnabled);
    posexif_->setEnabled(c.posexifEnabled);
    postxt2_->setEnabled(c.postxt2Enabled);
    ombreexterne_->setEnabled(c.ombreexterneEnabled);
    cadrecolor_->setEnabled(c.cadrecolorEnabled);
    troisd_->setEnabled(c.troisdEnabled);
    supl_->setEnabled(c.suplEnabled);
    select_->setEnabled(c.selectEnabled);
    ResamplerClassNamesList_->setEnabled(c.resamplerListEnabled);
    KernelClassNamesList_->setEnabled(c.kernelListsEnabled);
    KernelModeList_->setEnabled(c.kernelListsEnabled);
    // Tested for null, so that the other states can be shown even when this one doesn't exist.
    if (Sauvegarderlemotif1_)
        Sauvegarderlemotif1_->setEnabled(c.sauvegarderMotifEnabled);
    // Label, line edit and browse button are one row to the user, so they appear and vanish
    // together.
    for (QWidget* w : std::initializer_list<QWidget*>{motifpath_, motiftext_, motifbrowse_})
        w->setVisible(c.motifpathVisible);
    motiftext_->setText(c.motiftextCaption);
}

} // namespace bordalys
