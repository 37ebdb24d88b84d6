/*
 * Lets the user pick EXIF lines, type comments and set a style, background and font, and draws the
 * notes image from them. A change of selection, comments, style, colour or font ends in creenote,
 * which redraws from the controls and settings_, keeps the result in image_ and shows it. The
 * setters that load lines, a selection or settings from outside stay silent, so the caller can
 * make several changes and then ask for a single redraw.
 */
#include "app/exif_notes_widget.h"

#include "editor/font_choice.h"
#include "exif/notes_image.h"
#include "widgets/color_combo_widget.h"
#include "widgets/radio_choice_widget.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QFontDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace bordalys {

namespace {

// Builds the settings group and hands its controls back through the reference parameters. It makes
// no connections: the constructor does that. Each control has a Qt parent, so the pointers handed
// back are not the caller's to delete.
QGroupBox* notesPanel(QWidget* parent, QButtonGroup*& style, ColorCombo*& fond, QPushButton*& font,
                      QPushButton*& save) {
    auto* panel = new QGroupBox(QString::fromUtf8("Paramètres Notes"), parent);
    panel->setObjectName("JvPanel1");
    auto* styleBox = new QGroupBox("Style", panel);
    styleBox->setObjectName("stylenotes");
    style = new QButtonGroup(styleBox);
    auto* styleLayout = new QVBoxLayout(styleBox);
    const QString captions[] = {"Uniforme", QString::fromUtf8("Style \"Post'it\"")};
    // The button's id is its index and is also the value kept in settings_.style: 0 for
    // "Uniforme", 1 for the "Post'it" style. Reordering the captions would change the meaning of
    // stored settings.
    for (int i = 0; i < 2; ++i) {
        auto* b = new QRadioButton(captions[i], styleBox);
        b->setObjectName(QString("stylenotes%1").arg(i));
        style->addButton(b, i);
        styleLayout->addWidget(b);
    }
    auto* fondLabel = new QLabel("Couleur du fon&d", panel);
    fond = new ColorCombo(panel);
    fond->setObjectName("fondcolor");
    fondLabel->setBuddy(fond);
    fond->setAccessibleName(
        QString("Couleur du fond")); // a combo box would be named after its current colour
    font = new QPushButton("Po&lice", panel);
    font->setObjectName("JvBitBtn1");
    font->setToolTip("Choisir la Font pour l'imagette.");
    save = new QPushButton(QString::fromUtf8("Enregistrer les para&mètres"), panel);
    save->setObjectName("JvXPButton2");
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(styleBox);
    layout->addWidget(fondLabel);
    layout->addWidget(fond);
    layout->addWidget(font);
    layout->addWidget(save);
    layout->addStretch();
    return panel;
}

} // namespace

ExifNotesPanel::ExifNotesPanel(QWidget* parent) : QWidget(parent) {
    JvTextListBox1_ = new QListWidget(this);
    JvTextListBox1_->setObjectName("JvTextListBox1");
    JvTextListBox1_->setAccessibleName(QString::fromUtf8("Données EXIF de la photo"));
    JvTextListBox1_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* commentLabel = new QLabel(QString::fromUtf8("Commentaires à &ajouter"), this);
    commentLabel->setObjectName("JvStaticText1");
    JvMemo1_ = new QPlainTextEdit(this);
    JvMemo1_->setObjectName("JvMemo1");
    JvMemo1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    JvMemo1_->setMaximumHeight(120);
    commentLabel->setBuddy(JvMemo1_);
    auto* middle = new QVBoxLayout;
    middle->addWidget(JvTextListBox1_, 1);
    middle->addWidget(commentLabel);
    middle->addWidget(JvMemo1_);

    // These two buttons are needed only for the connections at the end of the constructor, so they
    // are not members.
    QPushButton *font = nullptr, *save = nullptr;
    QGroupBox* panel = notesPanel(this, stylenotes_, fondcolor_, font, save);
    panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    // Created without a parent because setWidget below gives the label to the scroll area, which
    // then owns it.
    PaintBox321_ = new QLabel;
    PaintBox321_->setObjectName("PaintBox321");
    PaintBox321_->setAccessibleName(QString::fromUtf8("Imagette des notes"));
    PaintBox321_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // A note of many lines scrolls rather than stretching the window.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("PaintBox321Scroll");
    scroll->setAccessibleName(QString::fromUtf8("Imagette des notes"));
    scroll->setWidget(PaintBox321_);
    scroll->setMinimumWidth(220);
    scroll->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    scroll->setFrameShape(QFrame::NoFrame);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(middle, 1);
    layout->addWidget(panel);
    layout->addWidget(scroll);
    // Called before the connections are made, so showing the default settings draws nothing.
    // image_ stays as constructed until the first creenote.
    setNotesSettings(settings_);

    connect(JvTextListBox1_, &QListWidget::itemSelectionChanged, this, &ExifNotesPanel::creenote);
    connect(JvMemo1_, &QPlainTextEdit::textChanged, this, &ExifNotesPanel::creenote);
    onChoice(stylenotes_, this, [this](int id) {
        // setNotesSettings checks buttons too. Without this test each of those changes could write
        // an id into settings_ and redraw.
        if (showingSettings_)
            return;
        settings_.style = id;
        creenote();
    });
    connect(fondcolor_, &ColorCombo::colorChanged, this, [this](TColor c) {
        settings_.fond = c;
        creenote();
    });
    connect(font, &QPushButton::clicked, this, &ExifNotesPanel::onChooseFont);
    connect(save, &QPushButton::clicked, this, &ExifNotesPanel::saveSettingsRequested);
}

void ExifNotesPanel::setLines(const QStringList& lines) {
    // Clearing a list with selected lines would report a selection change and redraw at once. The
    // blocker silences the widget's own signals until the method returns; the caller redraws when
    // it is ready.
    const QSignalBlocker quiet(JvTextListBox1_);
    JvTextListBox1_->clear();
    JvTextListBox1_->addItems(lines);
}

QStringList ExifNotesPanel::lines() const {
    QStringList out;
    for (int i = 0; i < JvTextListBox1_->count(); ++i)
        out << JvTextListBox1_->item(i)->text();
    return out;
}

void ExifNotesPanel::setSelection(const std::vector<bool>& selected) {
    // Flags go with lines by position. A line without a flag is deselected and surplus flags are
    // ignored: with three lines and {true, false}, the first is selected and the other two are
    // not. Blocked signals spare a redraw for each line.
    const QSignalBlocker quiet(JvTextListBox1_);
    for (int i = 0; i < JvTextListBox1_->count(); ++i)
        JvTextListBox1_->item(i)->setSelected(size_t(i) < selected.size() && selected[size_t(i)]);
}

QStringList ExifNotesPanel::selectedLines() const {
    QStringList out;
    // Walks the rows instead of asking Qt for its selected items, whose order is not guaranteed,
    // so the note follows the list and not the order of clicks.
    for (int i = 0; i < JvTextListBox1_->count(); ++i)
        if (JvTextListBox1_->item(i)->isSelected())
            out << JvTextListBox1_->item(i)->text();
    return out;
}

void ExifNotesPanel::setNotesSettings(const NotesSettings& settings) {
    settings_ = settings;
    showingSettings_ = true;
    // An index the group does not have leaves no button checked, as it was stored.
    stylenotes_->setExclusive(false);
    // For a style of 5 no id matches and both buttons end up unchecked. An exclusive group would
    // refuse to uncheck its last button and go on showing the former style.
    for (QAbstractButton* b : stylenotes_->buttons())
        b->setChecked(stylenotes_->id(b) == settings.style);
    stylenotes_->setExclusive(true);
    showingSettings_ = false;
    // The combo box is silenced by a blocker instead of the flag, since its handler does not look
    // at showingSettings_.
    const QSignalBlocker quiet(fondcolor_);
    fondcolor_->setColor(settings.fond);
}

Bitmap32 ExifNotesPanel::creenote() {
    // The qualifier picks the free function that draws; the bare name would find this method.
    image_ = bordalys::creenote(selectedLines(), JvMemo1_->toPlainText(), settings_);
    PaintBox321_->setPixmap(QPixmap::fromImage(image_.image()));
    // The label takes the exact size of the image, which lets the scroll area work out its scroll
    // bars.
    PaintBox321_->setFixedSize(image_.size());
    return image_;
}

void ExifNotesPanel::onCopyExif() {
    QString text;
    // Each line gets a CR LF, the last one included: "A" and "B" give "A\r\nB\r\n". With nothing
    // selected the clipboard receives an empty text.
    for (const QString& line : selectedLines())
        text += line + "\r\n";
    QGuiApplication::clipboard()->setText(text);
    creenote();
}

void ExifNotesPanel::onChooseFont() {
    bool ok = false;
    const QFont chosen =
        QFontDialog::getFont(&ok, fontForDialog(settings_.font), this, "Police de l'imagette");
    if (ok)
        settings_.font = fontFromDialog(settings_.font, chosen);
    creenote();
}

} // namespace bordalys
