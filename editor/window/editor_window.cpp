/*
 * Builds the frame editor's window and keeps its preview, status bar and size in step with a
 * Session. The constructor assembles a left column of one general and four folding panels, the
 * zoomed preview and the status bar, then connects the session's signals. dessine asks the session
 * to render; its rendered signal leads to showResult, which fills the preview, then applies the
 * zoom, then the layout. Settings and the last result stay in the session, held by reference, so
 * it must outlive the window.
 */
#include "editor/window/editor_window.h"
#include "util/file_name_bytes.h"

#include "codecs/image_formats.h"
#include "colour/colour_conversion.h"
#include "editor/editor_rules.h"
#include "editor/window/folding_panel_widget.h"
#include "editor/window/preview_widget.h"
#include "image/numeric.h"
#include "render/zoom.h"
#include "session/session.h"
#include "session/settings_location.h"
#include "widgets/color_combo_widget.h"
#include "widgets/cursors_widget.h"
#include "widgets/disabled_look_widget.h"
#include "widgets/error_dialog.h"
#include "widgets/screen_fit_widget.h"
#include "widgets/tab_chain_widget.h"
#include "widgets/wheel_guard_widget.h"
#include "widgets/zoom_box_widget.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace bordalys {
namespace {

// Decodes the literal as UTF-8, which captions with accents such as "Aperçu" need to come out
// right.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

// "text|pattern|text|pattern" as Qt's name filters.
QStringList nameFilters(const QString& filter) {
    // The pieces alternate text and pattern: "Images|*.jpg;*.png" gives the single filter "Images
    // (*.jpg *.png)". Semicolons become blanks because Qt separates the patterns of one filter by
    // blanks.
    const QStringList pieces = filter.split('|');
    QStringList out;
    // Stepping by pairs with i + 1 in range drops a last text that has no pattern; an empty filter
    // gives an empty list.
    for (int i = 0; i + 1 < pieces.size(); i += 2)
        out << pieces[i] + " (" + pieces[i + 1].split(';', Qt::SkipEmptyParts).join(' ').simplified() + ")";
    return out;
}

} // namespace

// The order matters: the member pointers to widgets have no initial value, so each widget must
// exist before a handler that uses it can run. The session's signals are therefore connected last,
// and the two direct calls at the end show the state the session already has.
EditorWindow::EditorWindow(Session& session, QWidget* parent) : QMainWindow(parent), session_(session) {
    setObjectName("Form2");
    guardWheel();
    showDisabledControls();
    // Its preview is in sRGB, the space of the colours chosen on it.
    session_.setRendersForScreen(true);
    setWindowTitle("Bordalys");
    // The design font: Tahoma at a character height of 11 pixels.
    QFont design = font();
    // A size in pixels does not follow the screen's resolution as one in points would, so the text
    // keeps its proportion to the fixed pixel sizes used below. It is set before the general
    // panel's size hint is read.
    design.setPixelSize(11);
    setFont(design);

    auto* central = new QWidget(this);
    column_ = new QWidget(central);
    column_->setObjectName("colonne");
    genpanel_ = buildGeneralPanel();
    // 583 is a minimum: a hint of 560 still gives 583, while a hint of 610 gives 610, so larger
    // controls are not cut off. The width stays 313 in both cases.
    const QSize genSize(313, std::max(583, genpanel_->sizeHint().height()));
    genpanel_->setGeometry(QRect(QPoint(0, 0), genSize));
    // The order of the rows sets the indexes in panels_, which the four build calls below and the
    // top-to-bottom placement in ajustetaille rely on. A row that moves must take its build call
    // with it.
    const struct {
        const char *name, *caption, *plus, *minus;
        int height;
    } panels[4] = {{"txtpanel", "Textes", "textesplus", "textesmoins", 207},
                   {"kopanel", "Poids", "koplus", "komoins", 49},
                   {"ombrepanel", "Ombre", "ombreplus", "ombremoins", 105},
                   {"avancepanel", "Paramètres Avancés", "plus", "moins", 161}};
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new FoldingPanel(panels[i].name, u(panels[i].caption), panels[i].plus, panels[i].minus,
                                      panels[i].height, column_);
    }
    buildTextPanel(panels_[0]->content());
    buildWeightPanel(panels_[1]->content());
    buildShadowPanel(panels_[2]->content());
    buildAdvancedPanel(panels_[3]->content());
    for (FoldingPanel* p : panels_)
        p->expand();
    // Only the width is settled here; the height depends on which panels are folded and is set by
    // ajustetaille.
    column_->setFixedWidth(genSize.width());

    auto* zoomLabel = new QLabel("&Zoom", central);
    zoom_ = makeZoomBox(central);
    zoom_->setFixedWidth(145);
    zoomLabel->setBuddy(zoom_);
    zoom_->setAccessibleName("Zoom");
    // onZoomChanged uses ImgView321_, created just below, so the box's text must not change
    // between this connection and that line.
    connect(zoom_, &QComboBox::currentTextChanged, this, [this] { onZoomChanged(); });

    ImgView321_ = new PreviewWidget;
    scroll_ = new QScrollArea(central);
    scroll_->setObjectName("ScrollBox1");
    scroll_->setAccessibleName(u("Aperçu"));
    // The scroll area takes ownership of the preview, which is why it was created without a
    // parent.
    scroll_->setWidget(ImgView321_);
    // The preview keeps the size onZoomChanged gives it. If the area resized it to fit, the zoom
    // would have no effect and the scroll bars would not appear.
    scroll_->setWidgetResizable(false);
    scroll_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* zoomRow = new QHBoxLayout;
    zoomRow->addWidget(zoomLabel);
    zoomRow->addWidget(zoom_);
    zoomRow->addStretch();
    auto* right = new QVBoxLayout;
    right->addLayout(zoomRow);
    right->addWidget(scroll_, 1);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    // On a screen too small for the column, it scrolls.
    columnScroll_ = new QScrollArea(central);
    columnScroll_->setObjectName("colonneDefilante");
    columnScroll_->setWidget(column_);
    columnScroll_->setFrameShape(QFrame::NoFrame);
    columnScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // This is the width without a vertical scroll bar; ajustetaille adds the bar's width when the
    // column is too tall.
    columnScroll_->setFixedWidth(column_->width());
    layout->addWidget(columnScroll_);
    layout->addLayout(right, 1);
    setCentralWidget(central);

    auto* bar = statusBar();
    bar->setObjectName("JvStatusBar1");
    // Minimum widths in pixels, 1010 in all, which fit in the initial window width of 1115.
    const int widths[4] = {250, 280, 280, 200};
    for (int i = 0; i < 4; ++i) {
        statusPanels_[i] = new QLabel(bar);
        statusPanels_[i]->setObjectName(QString("JvStatusBar1_panel%1").arg(i));
        statusPanels_[i]->setMinimumWidth(widths[i]);
        bar->addWidget(statusPanels_[i]);
    }

    // Tab reads the column as the eye does: row by row, each line's width,
    // colour and pipette together, each panel's bar before its controls.
    chainTabOrder(this, {"typecadre0",
                         "typecadre1",
                         "typecadre2",
                         "typecadre3",
                         "typecadre4",
                         "troisd",
                         "intens",
                         "repet",
                         "masquescale",
                         "maskeffect0",
                         "maskeffect1",
                         "select",
                         "alpha",
                         "colormasque",
                         "pipmasque",
                         "motifpath",
                         "motifpathbrowse",
                         "infosexifs",
                         "posexif0",
                         "posexif1",
                         "posexif2",
                         "taillemax",
                         "taillecadre",
                         "supl",
                         "cadrecolor",
                         "pipcadre",
                         "lis1",
                         "lis1color",
                         "piplis1",
                         "lis2",
                         "lis2pos",
                         "lis2color",
                         "piplis2",
                         "lis3",
                         "lis3color",
                         "piplis3",
                         "JvXPButton1",
                         "JvXPButton6",
                         "JvXPButton2",
                         "JvXPButton5",
                         "textesplus",
                         "textesmoins",
                         "signature",
                         "signaturefont",
                         "titre",
                         "titrefont",
                         "texteg",
                         "textec",
                         "texted",
                         "textelis",
                         "titre2",
                         "titrefont2",
                         "texte2g",
                         "texte2c",
                         "texte2d",
                         "aligntxt20",
                         "aligntxt21",
                         "aligntxt22",
                         "aligntxt23",
                         "postxt2",
                         "koplus",
                         "komoins",
                         "tailleko",
                         "ombreplus",
                         "ombremoins",
                         "tailleombre",
                         "ombrecolor",
                         "ombredroite",
                         "ombregauche",
                         "ombreexterne",
                         "plus",
                         "moins",
                         "ResamplerClassNamesList",
                         "KernelClassNamesList",
                         "KernelModeList",
                         "zoom",
                         "ScrollBox1"});
    motifFilter_ = motifpathFilter(imageDialogFilter());
    buildMenu();
    connectControls();
    // Connected after the panels were expanded above, so that expansion does not run ajustetaille
    // while the window is still being built.
    for (FoldingPanel* p : panels_)
        connect(p, &FoldingPanel::foldChanged, this, &EditorWindow::ajustetaille);
    resize(1115, 812);
    foldAllPanels();

    // Default file chooser. It returns an empty string on cancel, which callers must test before
    // using the path.
    chooseFile = [this](const QString& title, const QString& filter, const QString& suffix, bool save) {
        QFileDialog dialog(this, title, documentsFolder());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setNameFilters(nameFilters(filter));
        // The extension is accepted with or without its dot: ".txt" and "txt" both give "txt".
        dialog.setDefaultSuffix(suffix.startsWith('.') ? suffix.mid(1) : suffix);
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // Saving accepts a name that does not exist yet; opening insists on an existing file.
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        // Qt's name passes through recoverFileName, so callers receive that form of the path and
        // not the dialog's raw string.
        return recoverFileName(dialog.selectedFiles().first());
    };
    chooseFont = [this](const QFont& initial, const QString& title) -> std::optional<QFont> {
        bool ok = false;
        // On cancel, getFont returns the initial font, so the result alone cannot tell a cancel
        // from choosing the same font again; ok makes the difference.
        const QFont chosen =
            QFontDialog::getFont(&ok, initial, this, title, QFontDialog::DontUseNativeDialog);
        if (!ok)
            return std::nullopt;
        return chosen;
    };

    connect(&session_, &Session::settingsChanged, this, &EditorWindow::showSettings);
    connect(&session_, &Session::controlsChanged, this, &EditorWindow::showControls);
    connect(&session_, &Session::rendered, this, &EditorWindow::showResult);
    connect(&session_, &Session::editorCaptionChanged, this, &QWidget::setWindowTitle);
    showSettings();
    showControls();
}

QString EditorWindow::documentsFolder() const {
    return userDocumentsFolder();
}

void EditorWindow::foldAllPanels() {
    for (FoldingPanel* p : panels_)
        p->fold();
}

bool EditorWindow::editorActive() const {
    return isActiveWindow();
}

// Nothing is drawn here: the picture reaches the preview through showResult, when the session
// emits rendered.
void EditorWindow::dessine() {
    runCommand(this, [this] { session_.dessine(); });
}

void EditorWindow::renderIfActive() {
    if (editorActive())
        dessine();
}

// Before the window is shown its menu bar reports itself as not visible, though it will take up
// room, so its height is subtracted then too. It counts as 0 only when the window is visible and
// the bar is hidden. With a menu 22 high, 1115 x 812 gives 1115 x 790.
QSize EditorWindow::clientSize() const {
    const int menu = menuBar()->isVisible() || !isVisible() ? menuBar()->sizeHint().height() : 0;
    return {width(), height() - menu};
}

// Gathers what the zoom rule needs: the size of the last rendered picture, the client area and the
// width taken by the column. The factor is a ratio, 1.0 for full size, as onZoomChanged multiplies
// the picture's size by it.
float EditorWindow::getzoomfactor() {
    ZoomInputs in;
    in.picture = session_.last().result.size();
    in.client = clientSize();
    in.leftColumn = column_->width();
    in.defaultPercent = 100;
    return applyZoomRule(zoom_, in);
}

void EditorWindow::onZoomChanged() {
    const float factor = getzoomfactor();
    const QSize p = session_.last().result.size();
    // At 0.5 an 800 x 600 picture is shown at 400 x 300. The lower bound of 1 keeps a side from
    // vanishing: 3 pixels at 0.1 round to 0 and become 1, as does an empty result.
    ImgView321_->resize(std::max(1, roundHalfEven(factor * p.width())),
                        std::max(1, roundHalfEven(factor * p.height())));
    zoomfactor_ = factor;
}

// Stacks the folding panels by their current heights, then sizes the column, the window and the
// column's scroll area in that order, each step using the one before. It reads the preview's size,
// so a new zoom must be applied before the call.
void EditorWindow::ajustetaille() {
    int heights[4];
    for (int i = 0; i < 4; ++i)
        heights[i] = panels_[i]->height();
    const ColumnLayout l =
        bordalys::ajustetaille(genpanel_->size(), heights, clientSize(), ImgView321_->size());
    for (int i = 0; i < 4; ++i)
        panels_[i]->move(0, l.tops[i]);
    // The column ends at the bottom of the last panel: a top of 640 and a height of 20 give 660.
    column_->setFixedHeight(l.tops[3] + heights[3]);
    // Never beyond the screen: there the scroll bars take over.
    QSize client = l.client;
    // Without a screen the computed size is used unlimited. The menu bar's height is taken off the
    // room because client sizes here start below it.
    if (screen()) {
        const QSize room = clientRoom(this) - QSize(0, menuBar()->sizeHint().height());
        // The screen wins over the column, and the column over the computed size. With a room of
        // 1280 x 700, a request for 1400 x 500 and a column of 313 x 650, the first bound gives
        // 1280 x 500 and the column raises it to 1280 x 650.
        client =
            client.boundedTo(room).expandedTo(QSize(column_->width(), column_->height()).boundedTo(room));
    }
    const QSize before = size();
    // resize takes the height with the menu bar included, so the part clientSize leaves out is
    // added back.
    resize(client.width(), client.height() + menuBar()->sizeHint().height());
    // A window that grew is moved into the screen; one the user placed is left where it is.
    if (size() != before)
        fitToScreen(this);
    // The status bar lies inside the client area and hides that much of the column. With 650 of
    // client height and a status bar of 22, 628 remain: a column of 650 needs the scroll bar, and
    // the area widens by the bar's width so that it does not cover the controls.
    const int room = client.height() - statusBar()->sizeHint().height();
    const int bar = column_->height() > room ? columnScroll_->verticalScrollBar()->sizeHint().width() : 0;
    columnScroll_->setFixedWidth(column_->width() + bar);
}

void EditorWindow::showResult() {
    const RenderResult& r = session_.last();
    // Both bounds are needed, as a render may give fewer than four texts; the panels beyond them
    // keep their previous text.
    for (int i = 0; i < 4 && i < r.status.size(); ++i)
        statusPanels_[i]->setText(r.status[i]);
    const FrameSettings& s = session_.settings();
    ImgView321_->setPicture(r.result, s.ResamplerClassNamesList, s.KernelClassNamesList, s.KernelModeList,
                            r.profile);
    showSwatch();
    // The zoom comes first because it resizes the preview for the new picture, and ajustetaille
    // computes the window from that size.
    onZoomChanged();
    ajustetaille();
}

void EditorWindow::showSwatch() {
    QPixmap swatch(25, 25);
    // The frame colour is converted to sRGB for the screen. QColor::fromRgb ignores alpha, so the
    // swatch is opaque whatever the stored colour holds.
    swatch.fill(QColor::fromRgb(srgbForDisplay(session_.settings().couleurcadre32)));
    PaintBox321_->setPixmap(swatch);
}

void EditorWindow::setPreviewCursor(int id) {
    ImgView321_->setCursor(programCursor(id));
}

// Telling the session from the show and hide events keeps its state right however the window is
// opened or closed. The window is brought back into the screen at each show, in case it was left
// outside.
void EditorWindow::showEvent(QShowEvent* e) {
    session_.setEditorVisible(true);
    QMainWindow::showEvent(e);
    fitToScreen(this);
}

void EditorWindow::keyPressEvent(QKeyEvent* e) {
    // A main window, unlike a dialog, does not close on Escape by itself. Escape with a modifier,
    // like the other keys, goes on to the base class.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        onCloseClicked();
        e->accept();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

// Qt also sends this event when the user minimises the window, so the session then counts the
// editor as hidden until it is restored.
void EditorWindow::hideEvent(QHideEvent* e) {
    session_.setEditorVisible(false);
    QMainWindow::hideEvent(e);
}

// The table's order is the menu's order. Each name becomes the action's object name and is also
// compared in the loop to pick out special entries, so a name changed in the table must be changed
// there too.
void EditorWindow::buildMenu() {
    QMenu* fichier = menuBar()->addMenu("&Fichier");
    fichier->setObjectName("Fichier1");
    const struct {
        const char *name, *caption;
        void (EditorWindow::*handler)();
    } entries[] = {
        {"EnregistrerlesParamtres1", "Enregistrer les &Paramètres", &EditorWindow::onSaveSettings},
        {"RechargerlesParamtres1", "&Recharger les Paramètres.", &EditorWindow::onReloadSettings},
        {"ChargerunModle1", "&Charger un Modèle", &EditorWindow::onLoadModel},
        {"EnregistrerlesParamtresentantqueModle1", "Enregistrer les Paramètres en tant que &Modèle",
         &EditorWindow::onSaveModel},
        {"Quitter1", "&Quitter", &EditorWindow::onCloseClicked},
        // Second column.
        {"Sauvegarderlemotif1", "Sauvegarder le m&otif", &EditorWindow::onSavePattern},
        {"EnregistrerlaPhotoEncadre1", "&Enregistrer la Photo Encadrée", &EditorWindow::onSaveFramed},
        {"EnregistrerlaPhotoEncadreetsesParamtres1", "Enregistrer la Photo Encadrée et ses Paramè&tres",
         &EditorWindow::onSaveFramedWithParameters},
    };
    for (const auto& e : entries) {
        if (QString(e.name) == "Sauvegarderlemotif1")
            fichier->addSeparator();
        QAction* a = fichier->addAction(u(e.caption), this, e.handler);
        a->setObjectName(e.name);
        // "Quitter" closes the editor only (the main window's ends the program).
        if (QString(e.name) == "Quitter1")
            a->setMenuRole(QAction::NoRole);
        // Kept in a member so that other methods can reach this one action after the menu is
        // built.
        if (QString(e.name) == "Sauvegarderlemotif1")
            Sauvegarderlemotif1_ = a;
        // The platform's standard save key goes to the framed photo, not to the entries that save
        // parameters.
        if (QString(e.name) == "EnregistrerlaPhotoEncadre1")
            a->setShortcut(QKeySequence::Save);
    }
}

} // namespace bordalys
