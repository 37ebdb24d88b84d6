// The frame editor's controls bound to the session: each change written back
// to the settings and handed to its handler; the session's state shown on the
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

#include <vector>

namespace bordalys {
namespace {

// A radio group may show no item checked, which Qt's exclusive groups refuse.
void checkItem(QButtonGroup* group, int id) {
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons())
        b->setChecked(group->id(b) == id);
    group->setExclusive(true);
}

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

void EditorWindow::connectControls() {
    auto edit = [this](auto change) { session_.editSettings(change); };
    // Integer edits: no handler, a new value takes effect at the next render.
    for (QSpinBox* s : findChildren<QSpinBox*>()) {
        const QString field = s->objectName();
        connect(s, &QSpinBox::valueChanged, this, [this, field](int v) {
            if (showing_)
                return;
            session_.editSettings([&](FrameSettings& fs) { setFieldValue(fs, field, QString::number(v)); });
        });
    }
    // The user's size is what was last typed or stepped, whatever did it.
    connect(taillemax_, &QSpinBox::valueChanged, this, [this] {
        if (!showing_)
            onMaximumSizeChanged();
    });
    for (QLineEdit* e : {signature_, titre_, titre2_}) {
        const QString field = e->objectName();
        connect(e, &QLineEdit::textChanged, this, [this, field](const QString& text) {
            if (showing_)
                return;
            session_.editSettings([&](FrameSettings& fs) { setFieldValue(fs, field, text); });
        });
    }
    connect(motifpath_, &QLineEdit::textChanged, this, &EditorWindow::onPicturePathChanged);

    // A handler of a state change runs for every change but the editor's own showing.
    auto held = [this](auto handler) {
        return [this, handler](auto value) {
            if (!showing_)
                handler(value);
        };
    };
    // What renders when the editor is active.
    auto rendering = [this, edit](auto member) {
        return [this, edit, member](auto value) {
            edit([&](FrameSettings& s) { s.*member = value; });
            renderIfActive();
        };
    };
    connect(lis1color_, &ColorCombo::colorChanged, this, rendering(&FrameSettings::lis1color));
    connect(lis2color_, &ColorCombo::colorChanged, this, rendering(&FrameSettings::lis2color));
    connect(lis3color_, &ColorCombo::colorChanged, this, rendering(&FrameSettings::lis3color));
    connect(ombrecolor_, &ColorCombo::colorChanged, this, rendering(&FrameSettings::ombrecolor));
    connect(ombreexterne_, &QCheckBox::toggled, this, held(rendering(&FrameSettings::ombreexterne)));
    connect(troisd_, &QCheckBox::toggled, this, held(rendering(&FrameSettings::troisd)));
    connect(textelis_, &QCheckBox::toggled, this, held(rendering(&FrameSettings::textelis)));
    connect(intens_, &QSlider::valueChanged, this, held(rendering(&FrameSettings::intens)));
    connect(repet_, &QSlider::valueChanged, this, held(rendering(&FrameSettings::repet)));
    // The preview is in sRGB either way: only the saved file changes.
    connect(convsrgb_, &QCheckBox::toggled, this,
            held([edit](bool on) { edit([&](FrameSettings& s) { s.convsrgb = on; }); }));
    for (QRadioButton* side : {ombredroite_, ombregauche_}) {
        connect(side, &QRadioButton::toggled, this, [this, side](bool on) {
            if (showing_ || !on)
                return;
            session_.editSettings([&](FrameSettings& s) {
                pressGroupButton(s, side == ombredroite_ ? &FrameSettings::ombredroite
                                                         : &FrameSettings::ombregauche);
            });
            renderIfActive();
        });
    }
    bool FrameSettings::*alignments[6] = {&FrameSettings::texteg,  &FrameSettings::textec,
                                          &FrameSettings::texted,  &FrameSettings::texte2g,
                                          &FrameSettings::texte2c, &FrameSettings::texte2d};
    for (int i = 0; i < 6; ++i) {
        connect(align_[i], &QToolButton::toggled, this, [this, i, alignments] {
            if (showing_)
                return;
            // Exactly one button of the three is down.
            session_.editSettings([&](FrameSettings& s) { pressGroupButton(s, alignments[i]); });
            showSettings();
            renderIfActive();
        });
    }

    auto choice = [this](QButtonGroup* group, void (EditorWindow::*handler)(int)) {
        onChoice(group, this, [this, handler](int item) {
            if (!showing_)
                (this->*handler)(item);
        });
    };
    choice(typecadreGroup_, &EditorWindow::onFrameTypeChosen);
    connect(cadrecolor_, &ColorCombo::colorChanged, this, &EditorWindow::onFrameColourChosen);
    connect(infosexifs_, &QCheckBox::toggled, this, held([this](bool on) { onExifBlockToggled(on); }));
    choice(posexifGroup_, &EditorWindow::onExifPlaceChosen);
    choice(aligntxt2Group_, &EditorWindow::onSecondLineAlignmentChosen);
    connect(formatfinal_, &QComboBox::currentIndexChanged, this, [this, edit](int i) {
        if (showing_)
            return;
        edit([&](FrameSettings& s) { s.formatfinal = i; });
        renderIfActive();
    });
    connect(ResamplerClassNamesList_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!showing_)
            onResamplerChosen(i);
    });
    for (QComboBox* list : {KernelClassNamesList_, KernelModeList_})
        connect(list, &QComboBox::currentIndexChanged, this, [this] {
            if (!showing_)
                onKernelChosen();
        });
    for (int i = 0; i < 3; ++i)
        connect(fonts_[i], &QToolButton::clicked, this, [this, i] { onChooseFont(i); });

    connect(masquescale_, &QCheckBox::toggled, this, held([this](bool) { onAutomaticMaskSizeToggled(); }));
    connect(select_, &QPushButton::toggled, this, held([this](bool) { onMaskSelection(); }));
    onChoice(maskeffectGroup_, this, [this](int item) {
        if (showing_)
            return;
        session_.editSettings([&](FrameSettings& s) { s.maskeffect = item; });
        if (!session_.settings().motifpath.isEmpty() && editorActive())
            dessine();
    });
    connect(alpha_, &QSlider::valueChanged, this, [this](int v) {
        if (showing_)
            return;
        session_.editSettings([&](FrameSettings& s) { s.alpha = v; });
        if (!session_.settings().motifpath.isEmpty() && editorActive())
            dessine();
    });
    connect(colormasque_, &ColorCombo::colorChanged, this, [this](TColor c) {
        if (!editorActive()) {
            session_.editSettings([&](FrameSettings& s) { s.colormasque = c; });
            return;
        }
        bool reloaded = false;
        if (runCommand(this, [&] { reloaded = session_.changeColormasque(c); }) && reloaded)
            dessine();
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
    connect(&session_, &Session::selectDownChanged, this, [this](bool down) {
        const QSignalBlocker quiet(select_);
        select_->setChecked(down);
    });
    connect(&session_, &Session::masklayerChanged, this,
            [this] { ImgView321_->setMaskLayer(session_.masklayer()); });
    connect(ImgView321_, &PreviewWidget::bandMoved, this,
            [this](const FloatRect& r) { session_.moveRubberBand(r); });
    connect(ImgView321_, &PreviewWidget::bandPressed, this,
            [this](bool down) { session_.pressRubberBand(down); });

    auto clicked = [this](const char* name, void (EditorWindow::*handler)()) {
        connect(findChild<QPushButton*>(name), &QPushButton::clicked, this, handler);
    };
    clicked("JvXPButton1", &EditorWindow::onRedraw);
    clicked("JvXPButton6", &EditorWindow::onRecrop);
    clicked("JvXPButton2", &EditorWindow::onSaveFramed);
    clicked("JvXPButton5", &EditorWindow::onCloseClicked);
    connect(motifbrowse_, &QToolButton::clicked, this, [this] {
        const QString chosen = chooseFile(QString::fromUtf8("Ouvrir"), motifFilter_, QString(), false);
        if (!chosen.isEmpty())
            motifpath_->setText(chosen);
    });
}

void EditorWindow::showSettings() {
    const FrameSettings& s = session_.settings();
    showing_ = true;
    const QList<QWidget*> widgets = findChildren<QWidget*>();
    const QList<QButtonGroup*> groups = findChildren<QButtonGroup*>();
    std::vector<QSignalBlocker> blockers;
    blockers.reserve(size_t(widgets.size() + groups.size()));
    for (QWidget* w : widgets)
        blockers.emplace_back(w);
    for (QButtonGroup* g : groups)
        blockers.emplace_back(g);

    checkItem(typecadreGroup_, s.typecadre);
    checkItem(posexifGroup_, s.posexif);
    checkItem(aligntxt2Group_, s.aligntxt2);
    checkItem(maskeffectGroup_, s.maskeffect);
    for (QSpinBox* w : findChildren<QSpinBox*>())
        display(w, fieldValue(s, w->objectName()).toInt());
    display(intens_, s.intens);
    display(repet_, s.repet);
    display(alpha_, s.alpha);
    display(signature_, s.signature);
    display(titre_, s.titre);
    display(titre2_, s.titre2);
    display(motifpath_, s.motifpath);
    display(troisd_, s.troisd);
    display(masquescale_, s.masquescale);
    display(infosexifs_, s.infosexifs);
    display(textelis_, s.textelis);
    display(convsrgb_, s.convsrgb);
    for (QRadioButton* side : {ombredroite_, ombregauche_})
        side->setAutoExclusive(false);
    display(ombredroite_, s.ombredroite);
    display(ombregauche_, s.ombregauche);
    for (QRadioButton* side : {ombredroite_, ombregauche_})
        side->setAutoExclusive(true);
    display(ombreexterne_, s.ombreexterne);
    display(select_, session_.selectDown());
    const bool alignments[6] = {s.texteg, s.textec, s.texted, s.texte2g, s.texte2c, s.texte2d};
    for (int i = 0; i < 6; ++i)
        display(align_[i], alignments[i]);
    display(cadrecolor_, s.cadrecolor);
    display(lis1color_, s.lis1color);
    display(lis2color_, s.lis2color);
    display(lis3color_, s.lis3color);
    display(ombrecolor_, s.ombrecolor);
    display(colormasque_, s.colormasque);
    displayIndex(formatfinal_, s.formatfinal);
    displayIndex(ResamplerClassNamesList_, s.ResamplerClassNamesList);
    displayIndex(KernelClassNamesList_, s.KernelClassNamesList);
    displayIndex(KernelModeList_, s.KernelModeList);
    intens_->setEnabled(s.troisd);
    repet_->setEnabled(s.troisd);
    alpha_->setEnabled(s.maskeffect != 1);
    showSwatch();
    showing_ = false;
}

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
    if (Sauvegarderlemotif1_)
        Sauvegarderlemotif1_->setEnabled(c.sauvegarderMotifEnabled);
    for (QWidget* w : std::initializer_list<QWidget*>{motifpath_, motiftext_, motifbrowse_})
        w->setVisible(c.motifpathVisible);
    motiftext_->setText(c.motiftextCaption);
}

} // namespace bordalys
