// The frame editor's controls: built, named after their fields, with their
// captions, hints and ranges, labels as their buddies. A field's caption or
// label and its range are its row's in the field table.

#include "editor/window/editor_window.h"

#include "editor/window/folding_panel_widget.h"
#include "exif/text_fields.h"
#include "resample/kernels.h"
#include "resample/resampler.h"
#include "settings/frame_settings.h"
#include "widgets/color_combo_widget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace bordalys {
namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// What a field's label or caption reads, from the field table.
QString labelOf(const QString& field) {
    // The field must have a row in the table: the result of findField is used without a test.
    return QString::fromUtf8(findField(field)->label);
}

// Being the buddy lets the label's "&" shortcut put the focus on the control. An accessible name
// set before the call is kept, so a combo box that needs a special one must get it first.
QLabel* buddyLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    // A combo box tells its current item as its name; the label names it.
    if (qobject_cast<QComboBox*>(buddy) && buddy->accessibleName().isEmpty())
        buddy->setAccessibleName(text.trimmed());
    return label;
}

// Returns its argument, so that a new layout can be wrapped where it is made.
template <typename Layout> Layout* compact(Layout* layout) {
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    return layout;
}

// A radio group: the box bears the field's name, each item "field" + index.
QButtonGroup* radioItems(QGroupBox* box, const QStringList& items, int columns) {
    // The box must already have its object name, since the items' names are built from it. With
    // four columns, item 5 of typecadre becomes "typecadre5", with id 5, in row 1, column 1. The
    // id is the value stored in the settings, so the order of the items matters. The group is made
    // a child of the box because itemsOf looks for it there.
    auto* group = new QButtonGroup(box);
    auto* grid = compact(new QGridLayout(box));
    for (int i = 0; i < items.size(); ++i) {
        auto* item = new QRadioButton(items[i], box);
        item->setObjectName(box->objectName() + QString::number(i));
        group->addButton(item, i);
        grid->addWidget(item, i / columns, i % columns);
    }
    return group;
}

QSlider* slider(const QString& field, QWidget* parent) {
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(field);
    const FieldInfo* info = findField(field);
    // Set before showSettings brings the stored value. Qt's default range of 0 to 99 would cut off
    // anything larger.
    s->setRange(info->minimum, info->maximum);
    return s;
}

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

QSpinBox* EditorWindow::spin(const QString& field, QWidget* parent) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(field);
    const FieldInfo* info = findField(field);
    // May itself move the value, for example when the minimum is above 0. That does no harm here,
    // as connectControls can only attach handlers once the control exists.
    s->setRange(info->minimum, info->maximum);
    s->setMinimumWidth(52);
    return s;
}

QCheckBox* EditorWindow::check(const QString& field, QWidget* parent) {
    auto* c = new QCheckBox(labelOf(field), parent);
    c->setObjectName(field);
    return c;
}

ColorCombo* EditorWindow::colorCombo(const QString& field, QWidget* parent) {
    auto* c = new ColorCombo(parent);
    c->setObjectName(field);
    return c;
}

// Makes a checkable button but connects nothing. Its text is the same for every pipette and isn't
// drawn in the icon-only style, so the hint also serves as the accessible name and tells the
// pipettes apart.
QToolButton* EditorWindow::pipetteButton(const QString& name, const QString& hint, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setCheckable(true);
    b->setText(u("Pipette"));
    b->setIcon(QIcon(":/cursors/pipette.xpm"));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setIconSize(QSize(16, 16));
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    b->setFocusPolicy(Qt::StrongFocus); // reached by Tab as every other control
    return b;
}

// Builds the main column from top to bottom and fills the members that the handlers, showSettings
// and showControls use. No signal is connected to the window and no stored value is shown here.
// The object names are more than decoration: connectControls and showSettings find the fields'
// controls by them, so a renamed control makes them throw.
QWidget* EditorWindow::buildGeneralPanel() {
    auto* panel = new QWidget(column_);
    panel->setObjectName("genpanel");
    auto* layout = compact(new QVBoxLayout(panel));

    typecadre_ = new QGroupBox(labelOf("typecadre"), panel);
    typecadre_->setObjectName("typecadre");
    typecadreGroup_ = radioItems(typecadre_, typecadreItems(), 4);
    layout->addWidget(typecadre_);

    auto* relief = new QGroupBox(panel);
    relief->setObjectName("GroupBox3D");
    auto* reliefGrid = compact(new QGridLayout(relief));
    troisd_ = check("troisd", relief);
    intens_ = slider("intens", relief);
    repet_ = slider("repet", relief);
    reliefGrid->addWidget(troisd_, 0, 0, 1, 2);
    reliefGrid->addWidget(buddyLabel(labelOf("intens"), intens_, relief), 1, 0);
    reliefGrid->addWidget(intens_, 1, 1);
    reliefGrid->addWidget(buddyLabel(labelOf("repet"), repet_, relief), 2, 0);
    reliefGrid->addWidget(repet_, 2, 1);
    layout->addWidget(relief);

    masqueopt_ = new QGroupBox(u("Options du Masque"), panel);
    masqueopt_->setObjectName("masqueopt");
    auto* maskGrid = compact(new QGridLayout(masqueopt_));
    masquescale_ = check("masquescale", masqueopt_);
    select_ = button("select", u("&Selection"), masqueopt_);
    // Checkable, because connectControls listens to toggled and the session's selection state is
    // shown as the button being down.
    select_->setCheckable(true);
    select_->setToolTip(u("Placer le masque à la main"));
    // A plain widget stands in for the group box, since these items sit in a row without a frame.
    // It follows the same rules as radioItems: the container bears the field's name, the button
    // group is its child, and each item's id is its index.
    auto* effect = new QWidget(masqueopt_);
    effect->setObjectName("maskeffect");
    effect->setAccessibleName(labelOf("maskeffect"));
    auto* effectRow = new QHBoxLayout(effect);
    effectRow->setContentsMargins(0, 0, 0, 0);
    maskeffectGroup_ = new QButtonGroup(effect);
    for (int i = 0; i < maskeffectItems().size(); ++i) {
        auto* item = new QRadioButton(maskeffectItems()[i], effect);
        item->setObjectName("maskeffect" + QString::number(i));
        maskeffectGroup_->addButton(item, i);
        effectRow->addWidget(item);
    }
    alpha_ = slider("alpha", masqueopt_);
    colormasque_ = colorCombo("colormasque", masqueopt_);
    pipmasque_ = pipetteButton("pipmasque", u("Pipette de la couleur de transparence"), masqueopt_);
    maskGrid->addWidget(masquescale_, 0, 0, 1, 4);
    maskGrid->addWidget(effect, 1, 0, 1, 3);
    maskGrid->addWidget(select_, 1, 3);
    maskGrid->addWidget(buddyLabel(labelOf("alpha"), alpha_, masqueopt_), 2, 0);
    maskGrid->addWidget(alpha_, 2, 1, 1, 3);
    maskGrid->addWidget(buddyLabel(labelOf("colormasque"), colormasque_, masqueopt_), 3, 0, 1, 2);
    maskGrid->addWidget(colormasque_, 3, 2);
    maskGrid->setColumnStretch(2, 1);
    maskGrid->addWidget(pipmasque_, 3, 3, Qt::AlignLeft);
    layout->addWidget(masqueopt_);

    auto* pathRow = new QHBoxLayout;
    motifpath_ = new QLineEdit(panel);
    motifpath_->setObjectName("motifpath");
    // The text is only a starting value: showControls replaces it with the caption from the
    // session. The label is kept as a member for that, and because it is hidden together with the
    // line edit.
    motiftext_ = buddyLabel(u("Chemin du motif"), motifpath_, panel);
    motiftext_->setObjectName("motiftext");
    motifbrowse_ = new QToolButton(panel);
    motifbrowse_->setObjectName("motifpathbrowse");
    motifbrowse_->setText("...");
    // The visible "..." says nothing to a screen reader, so the purpose is given here and reused
    // as the tooltip.
    motifbrowse_->setAccessibleName(u("Choisir l'image"));
    motifbrowse_->setToolTip(motifbrowse_->accessibleName());
    pathRow->addWidget(motiftext_);
    pathRow->addWidget(motifpath_, 1);
    pathRow->addWidget(motifbrowse_);
    layout->addLayout(pathRow);

    infosexifs_ = check("infosexifs", panel);
    posexif_ = new QGroupBox(panel);
    posexif_->setObjectName("posexif");
    // The box has no title, unlike typecadre, so its label from the table is given as the
    // accessible name instead.
    posexif_->setAccessibleName(labelOf("posexif"));
    posexif_->setFlat(true);
    posexifGroup_ = radioItems(posexif_, posexifItems(), 3);
    layout->addWidget(infosexifs_);
    layout->addWidget(posexif_);

    auto* sizes = compact(new QGridLayout);
    // Undoes the margins compact has just set: this grid lies inside the panel's layout, which
    // already has its own, and keeps only the tight spacing.
    sizes->setContentsMargins(0, 0, 0, 0);
    taillemax_ = spin("taillemax", panel);
    taillecadre_ = spin("taillecadre", panel);
    taillecadre_->setToolTip(u("0 = Pas de cadre"));
    supl_ = spin("supl", panel);
    sizes->addWidget(buddyLabel(labelOf("taillemax"), taillemax_, panel), 0, 0);
    sizes->addWidget(taillemax_, 0, 1);
    sizes->addWidget(new QLabel(u("(Cadre et ombre inclus.)"), panel), 1, 0, 1, 2, Qt::AlignRight);
    sizes->addWidget(buddyLabel(labelOf("taillecadre"), taillecadre_, panel), 2, 0);
    sizes->addWidget(taillecadre_, 2, 1);
    sizes->addWidget(buddyLabel(labelOf("supl"), supl_, panel), 3, 0);
    sizes->addWidget(supl_, 3, 1);
    formatfinal_ = new QComboBox(panel);
    formatfinal_->setObjectName("formatfinal");
    // The position in the list is what the settings store: currentIndexChanged writes it and
    // setCurrentIndex shows it. Inserting an item anywhere but at the end would change the meaning
    // of values already saved.
    formatfinal_->addItems(formatfinalItems());
    formatfinal_->setToolTip(u("Le cadre s'élargit pour donner ce format à la photo encadrée"));
    sizes->addWidget(buddyLabel(labelOf("formatfinal"), formatfinal_, panel), 4, 0);
    sizes->addWidget(formatfinal_, 4, 1);
    sizes->setColumnStretch(0, 1);
    layout->addLayout(sizes);

    auto* colourRow = new QGridLayout;
    colourRow->setSpacing(2);
    // The swatch beside the colour list. It is only a label and takes no input.
    PaintBox321_ = new QLabel(panel);
    PaintBox321_->setObjectName("PaintBox321");
    PaintBox321_->setFixedSize(25, 25);
    PaintBox321_->setAccessibleName(u("Couleur du cadre utilisée"));
    PaintBox321_->setFrameShape(QFrame::Box);
    cadrecolor_ = colorCombo("cadrecolor", panel);
    pipcadre_ = pipetteButton("pipcadre", u("Pipette de la couleur du cadre"), panel);
    // Spans the three columns below it, so that "Pipette" stands over the swatch and "Fixe" over
    // the list of fixed colours.
    colourRow->addWidget(new QLabel(u(" Pipette   /    Fixe"), panel), 0, 1, 1, 3);
    colourRow->addWidget(buddyLabel(labelOf("cadrecolor"), cadrecolor_, panel), 1, 0);
    colourRow->addWidget(PaintBox321_, 1, 1);
    colourRow->addWidget(new QLabel(u("ou"), panel), 1, 2);
    colourRow->addWidget(cadrecolor_, 1, 3);
    colourRow->addWidget(pipcadre_, 1, 4);
    colourRow->setColumnStretch(3, 1);
    layout->addLayout(colourRow);

    auto* lines = new QGridLayout;
    lines->setSpacing(2);
    lis1_ = spin("lis1", panel);
    lis2_ = spin("lis2", panel);
    lis2pos_ = spin("lis2pos", panel);
    lis3_ = spin("lis3", panel);
    lis1color_ = colorCombo("lis1color", panel);
    lis2color_ = colorCombo("lis2color", panel);
    lis3color_ = colorCombo("lis3color", panel);
    piplis1_ = pipetteButton("piplis1", u("Pipette de la couleur du liseré 1"), panel);
    piplis2_ = pipetteButton("piplis2", u("Pipette de la couleur du liseré 2"), panel);
    piplis3_ = pipetteButton("piplis3", u("Pipette de la couleur du liseré 3"), panel);
    for (QSpinBox* s : {lis1_, lis2_, lis3_})
        s->setToolTip(u("0 = Pas de liseret"));
    lis2pos_->setToolTip(u("Position du liseré 2 depuis le bord du cadre"));
    lis2pos_->setAccessibleName(labelOf("lis2pos"));
    // The colour lists have no visible label in this grid, so their names come from the table by
    // way of their object names.
    for (ColorCombo* colour : {lis1color_, lis2color_, lis3color_})
        colour->setAccessibleName(labelOf(colour->objectName()));
    // The three arrays run in parallel: index i is row i of the grid and line i + 1 for the user.
    QSpinBox* widths[3] = {lis1_, lis2_, lis3_};
    ColorCombo* colours[3] = {lis1color_, lis2color_, lis3color_};
    QToolButton* pipettes[3] = {piplis1_, piplis2_, piplis3_};
    for (int i = 0; i < 3; ++i) {
        QLabel* caption = buddyLabel(labelOf(widths[i]->objectName()), widths[i], panel);
        caption->setWordWrap(true); // "Liseré 2 Taille / Position" on two lines
        lines->addWidget(caption, i, 0);
        lines->addWidget(widths[i], i, 1);
        // Only the second line has a position. It goes in column 2, which stays empty in the other
        // two rows, so the colours still line up in column 3.
        if (i == 1)
            lines->addWidget(lis2pos_, 1, 2);
        lines->addWidget(colours[i], i, 3);
        lines->addWidget(pipettes[i], i, 4);
    }
    // A label that wraps its words can shrink to almost nothing; the minimum keeps the captions
    // readable while column 3 takes the spare width.
    lines->setColumnMinimumWidth(0, 84);
    lines->setColumnStretch(3, 1);
    layout->addLayout(lines);

    pipettes_ = new QButtonGroup(this);
    // An exclusive group would also refuse to release its last button, so setQuietly(b, false)
    // would have no effect when the handlers want none of them down.
    pipettes_->setExclusive(false); // at most one down: the handlers release the others
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{pipcadre_, piplis1_, piplis2_, piplis3_,
                                                                      pipmasque_, select_})
        pipettes_->addButton(b);

    auto* buttons = new QGridLayout;
    buttons->setSpacing(2);
    // connectControls finds these four by name to attach their handlers, so a name changed here
    // must be changed there too.
    buttons->addWidget(button("JvXPButton1", u("Re-&dessiner"), panel), 0, 0);
    buttons->addWidget(button("JvXPButton6", u("Re&cadrer"), panel), 0, 1);
    buttons->addWidget(button("JvXPButton2", u("Enregistrer la Photo E&ncadrée"), panel), 1, 0);
    buttons->addWidget(button("JvXPButton5", u("Fer&mer"), panel), 1, 1);
    layout->addLayout(buttons);
    // Takes up the spare height, so the rows stay together at the top when the column is taller
    // than they need.
    layout->addStretch(1);
    return panel;
}

void EditorWindow::buildTextPanel(QWidget* content) {
    auto* grid = compact(new QGridLayout(content));
    signature_ = new QLineEdit(content);
    signature_->setObjectName("signature");
    titre_ = new QLineEdit(content);
    titre_->setObjectName("titre");
    titre2_ = new QLineEdit(content);
    titre2_->setObjectName("titre2");
    titre2_->setAccessibleName(labelOf("titre2"));
    // Note the two orders in this function. The fonts run title, second line, signature, as
    // onChooseFont expects, whereas the field menus run signature, title, second line. That is why
    // the signature's row below pairs fonts_[2] with fieldMenus_[0].
    const char* fontNames[3] = {"titrefont", "titrefont2", "signaturefont"};
    const char* fontHints[3] = {"Choisir la Font pour le Titre", "Choisir la Font pour le Titre",
                                "Choisir la Font pour la signature"};
    for (int i = 0; i < 3; ++i) {
        fonts_[i] = new QToolButton(content);
        fonts_[i]->setObjectName(fontNames[i]);
        fonts_[i]->setText(u("Police..."));
        fonts_[i]->setToolTip(u(fontHints[i]));
        // The two title buttons share one hint, so the second gets a suffix to set its spoken name
        // apart.
        fonts_[i]->setAccessibleName(u(fontHints[i]) + (i == 1 ? u(" (ligne 2)") : QString()));
    }
    // A field inserted where the caret stands, by its French name.
    QLineEdit* texts[3] = {signature_, titre_, titre2_};
    const char* menuNames[3] = {"signaturefields", "titrefields", "titre2fields"};
    const char* menuTargets[3] = {"la signature", "le titre", "le titre ligne 2"};
    for (int i = 0; i < 3; ++i) {
        fieldMenus_[i] = new QToolButton(content);
        fieldMenus_[i]->setObjectName(menuNames[i]);
        fieldMenus_[i]->setText("{ }");
        // A click opens the menu directly; the button has no action of its own.
        fieldMenus_[i]->setPopupMode(QToolButton::InstantPopup);
        fieldMenus_[i]->setAccessibleName(u("Insérer un champ dans ") + u(menuTargets[i]));
        fieldMenus_[i]->setToolTip(fieldMenus_[i]->accessibleName());
        auto* menu = new QMenu(fieldMenus_[i]);
        menu->setObjectName(QString(menuNames[i]) + "menu");
        QLineEdit* target = texts[i];
        for (const CaptionField& field : captionFields()) {
            QAction* action = menu->addAction(field.label);
            // The lambda runs long after the loop has ended, so it takes its own copy of the text
            // and of the target pointer. With the line edit as context object, the connection ends
            // when the edit is destroyed.
            const QString insert = field.insert;
            connect(action, &QAction::triggered, target, [target, insert] {
                // Qt replaces the selected text, if there is some, and otherwise inserts at the
                // caret. The focus then goes back to the edit, so that typing can go on.
                target->insert(insert);
                target->setFocus();
            });
        }
        fieldMenus_[i]->setMenu(menu);
    }
    const char* alignNames[6] = {"texteg", "textec", "texted", "texte2g", "texte2c", "texte2d"};
    const char* alignHints[3] = {"Aligné à gauche", "Centré", "Aligné à droite"};
    const char* alignMarks[3] = {"G", "C", "D"};
    // Two rows of three share the marks and hints through i % 3. Button 4, for example, is
    // "texte2c", marked "C" and named "Centré (ligne 2)". No QButtonGroup joins them: keeping one
    // of each three down is the work of the GroupToolButton handlers.
    for (int i = 0; i < 6; ++i) {
        align_[i] = new QToolButton(content);
        align_[i]->setObjectName(alignNames[i]);
        align_[i]->setCheckable(true);
        align_[i]->setText(u(alignMarks[i % 3]));
        align_[i]->setToolTip(u(alignHints[i % 3]));
        align_[i]->setAccessibleName(u(alignHints[i % 3]) + (i < 3 ? u(" (titre)") : u(" (ligne 2)")));
    }
    // Lays out three buttons from the given index: 0 for the title, 3 for the second line. No
    // spacing, so that they look like one control.
    auto alignRow = [&](int first) {
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        for (int i = first; i < first + 3; ++i)
            row->addWidget(align_[i]);
        return row;
    };
    textelis_ = check("textelis", content);
    auto* firstLine = alignRow(0);
    firstLine->addSpacing(8);
    firstLine->addWidget(textelis_);
    grid->addWidget(buddyLabel(labelOf("signature"), signature_, content), 0, 0);
    grid->addWidget(signature_, 0, 1);
    grid->addWidget(fonts_[2], 0, 2);
    grid->addWidget(fieldMenus_[0], 0, 3);
    grid->addWidget(buddyLabel(labelOf("titre"), titre_, content), 1, 0);
    grid->addWidget(titre_, 1, 1);
    grid->addWidget(fonts_[0], 1, 2);
    grid->addWidget(fieldMenus_[1], 1, 3);
    grid->addLayout(firstLine, 2, 1, 1, 3, Qt::AlignLeft);
    grid->addWidget(titre2_, 3, 1);
    grid->addWidget(fonts_[1], 3, 2);
    grid->addWidget(fieldMenus_[2], 3, 3);
    grid->addLayout(alignRow(3), 4, 1, Qt::AlignLeft);
    aligntxt2_ = new QGroupBox(labelOf("aligntxt2"), content);
    aligntxt2_->setObjectName("aligntxt2");
    aligntxt2Group_ = radioItems(aligntxt2_, aligntxt2Items(), 1);
    // The fixed position sits beside its item; the longer items keep the whole width.
    auto* items = static_cast<QGridLayout*>(aligntxt2_->layout());
    for (int i = 0; i < 3; ++i) {
        QAbstractButton* item = aligntxt2Group_->button(i);
        // radioItems put each item in column 0 alone. The first three are taken out and added
        // again across both columns, which leaves column 1 free in row 3, beside the fourth item,
        // for postxt2. So the list must keep the fixed position as its fourth item. Without the
        // removal, the layout would hold each widget twice.
        items->removeWidget(item);
        items->addWidget(item, i, 0, 1, 2);
    }
    postxt2_ = spin("postxt2", aligntxt2_);
    postxt2_->setAccessibleName(labelOf("postxt2"));
    items->addWidget(postxt2_, 3, 1);
    grid->addWidget(aligntxt2_, 5, 0, 1, 4);
}

void EditorWindow::buildWeightPanel(QWidget* content) {
    auto* grid = compact(new QGridLayout(content));
    tailleko_ = spin("tailleko", content);
    // Comes after spin, which sets a smaller minimum of 52.
    tailleko_->setMinimumWidth(80);
    grid->addWidget(buddyLabel(labelOf("tailleko"), tailleko_, content), 0, 0);
    grid->addWidget(tailleko_, 0, 1);
    // Below the value: beside it, the note would not fit the column's width.
    grid->addWidget(new QLabel(u("0 = Pas de limitation."), content), 1, 0, 1, 2);
    convsrgb_ = check("convsrgb", content);
    grid->addWidget(convsrgb_, 2, 0, 1, 2);
}

void EditorWindow::buildShadowPanel(QWidget* content) {
    auto* grid = compact(new QGridLayout(content));
    tailleombre_ = spin("tailleombre", content);
    tailleombre_->setToolTip(u("0 = Pas d'ombre"));
    ombrecolor_ = colorCombo("ombrecolor", content);
    // Qt makes radio buttons with the same parent exclusive by themselves. These two need no
    // group, but another radio button placed directly in content would join the pair.
    ombredroite_ = new QRadioButton(labelOf("ombredroite"), content);
    ombredroite_->setObjectName("ombredroite");
    ombregauche_ = new QRadioButton(labelOf("ombregauche"), content);
    ombregauche_->setObjectName("ombregauche");
    // Exclusive radio buttons, announced as such; a load may still leave
    // neither side chosen (the showing lifts the exclusion meanwhile).
    ombreexterne_ = check("ombreexterne", content);
    grid->addWidget(buddyLabel(labelOf("tailleombre"), tailleombre_, content), 0, 0);
    grid->addWidget(tailleombre_, 0, 1);
    grid->addWidget(buddyLabel(labelOf("ombrecolor"), ombrecolor_, content), 1, 0);
    grid->addWidget(ombrecolor_, 1, 1, 1, 2);
    grid->addWidget(ombredroite_, 2, 0);
    grid->addWidget(ombregauche_, 2, 1);
    grid->addWidget(ombreexterne_, 3, 0, 1, 2);
}

void EditorWindow::buildAdvancedPanel(QWidget* content) {
    auto* grid = compact(new QGridLayout(content));
    ResamplerClassNamesList_ = new QComboBox(content);
    ResamplerClassNamesList_->setObjectName("ResamplerClassNamesList");
    // Filling an empty combo box moves its index from -1 to 0 and emits currentIndexChanged. The
    // lists must therefore be filled before connectControls runs, or that first item would be
    // taken for the user's choice.
    ResamplerClassNamesList_->addItems(ResamplerClassNames());
    KernelClassNamesList_ = new QComboBox(content);
    KernelClassNamesList_->setObjectName("KernelClassNamesList");
    KernelClassNamesList_->addItems(KernelClassNames());
    KernelModeList_ = new QComboBox(content);
    KernelModeList_->setObjectName("KernelModeList");
    // As with the other two lists, the index is the value used. The indexes 3, 6 and 0, for
    // instance, mean the fourth resampler, the seventh kernel and the first mode, so these lists
    // must not be sorted or reordered for display.
    KernelModeList_->addItems(KernelModeNames());
    // The caption is written here rather than read from the table. Its trailing space is trimmed
    // by buddyLabel before it becomes the list's accessible name.
    grid->addWidget(buddyLabel(u("Filtre "), ResamplerClassNamesList_, content), 0, 0);
    grid->addWidget(ResamplerClassNamesList_, 0, 1);
    grid->addWidget(buddyLabel(labelOf("KernelClassNamesList"), KernelClassNamesList_, content), 1, 0);
    grid->addWidget(KernelClassNamesList_, 1, 1);
    grid->addWidget(buddyLabel(labelOf("KernelModeList"), KernelModeList_, content), 2, 0);
    grid->addWidget(KernelModeList_, 2, 1);
    // Row 3 is empty; giving it all the spare height holds the three lists at the top.
    grid->setRowStretch(3, 1);
}

} // namespace bordalys
