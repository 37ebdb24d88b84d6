/*
 * Lets the user select, crop, restore, save and frame a photo. The state lives in the session's
 * CropState, not in the widgets: handlers change a copy of the crop data and store it back, and
 * the cropChanged signal brings showCrop to redraw the picture, the selection, the checked format
 * and the status from what was stored. The view's size is separate and follows the zoom, so
 * handlers that replace the picture also call onZoomChanged. Showing the window starts again from
 * the editor's photo with everything selected.
 */
#include "crop/window/crop_window.h"

#include "crop/crop_picture.h"
#include "crop/window/selection_view_widget.h"
#include "editor/window/editor_window.h"
#include "image/numeric.h"
#include "output/save_framed.h"
#include "render/zoom.h"
#include "session/session.h"
#include "widgets/disabled_look_widget.h"
#include "widgets/error_dialog.h"
#include "widgets/jpeg_save_dialog.h"
#include "widgets/radio_choice_widget.h"
#include "widgets/screen_fit_widget.h"
#include "widgets/wheel_guard_widget.h"
#include "widgets/zoom_box_widget.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

namespace bordalys {
namespace {

QPushButton* button(const QString& caption, const char* name, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

CropWindow::CropWindow(Session& session, QWidget* parent)
    : QMainWindow(parent), session_(session), crop_(session.cropState()), photo_(session.currentPhoto()) {
    setObjectName("Form3");
    guardWheel();
    showDisabledControls();
    setWindowTitle("Recadrage");
    setFont(QFont("Tahoma", font().pointSize()));
    resize(1004, 587);

    auto* central = new QWidget(this);
    JvPanel2_ = new QWidget(central);
    JvPanel2_->setObjectName("JvPanel2");

    auto* formats = new QGroupBox(QString::fromUtf8("Format de la sélection"), JvPanel2_);
    formats->setObjectName("fmtsel");
    fmtsel_ = new QButtonGroup(this);
    auto* formatsLayout = new QVBoxLayout(formats);
    formatsLayout->setSpacing(1);
    for (int i = 0; i < kSelectionFormatCount; ++i) {
        auto* item = new QRadioButton(selectionFormatCaptions()[i], formats);
        item->setObjectName(QString("fmtsel%1").arg(i));
        // The button's id is the format's item number, so it serves unchanged as fmtsel in the
        // crop data and as an index into the captions.
        fmtsel_->addButton(item, i);
        formatsLayout->addWidget(item);
    }
    // Checked before the handler is attached, so building the window does not apply a format to
    // the stored crop.
    fmtsel_->button(0)->setChecked(true);
    // Whatever checked it: the showing of the crop data holds the group's signals back.
    onChoice(fmtsel_, this, [this](int item) { onFormatChosen(item); });

    auto* zoomLabel = new QLabel("&Zoom", JvPanel2_);
    zoom_ = makeZoomBox(JvPanel2_);
    zoomLabel->setBuddy(zoom_);
    connect(zoom_, &QComboBox::currentTextChanged, this, [this] { onZoomChanged(); });
    auto* zoomRow = new QHBoxLayout;
    zoomRow->addWidget(zoomLabel);
    zoomRow->addWidget(zoom_, 1);

    auto* help =
        new QLabel(QString::fromUtf8("Cliquez sur la photo et utilisez les touches haut/bas/droite/gauche "
                                     "du clavier pour un déplacement précis du cadre de sélection."),
                   JvPanel2_);
    help->setObjectName("aide");
    help->setWordWrap(true);
    help->setFrameShape(QFrame::Box);
    help->setMargin(3);

    auto* tout = button(QString::fromUtf8("&Tout Sélectionner"), "toutselectionner", JvPanel2_);
    auto* recadrer = button("Re&cadrer", "recadrer", JvPanel2_);
    auto* retablir = button(QString::fromUtf8("Réta&blir"), "retablir", JvPanel2_);
    auto* enregistrer = button(QString::fromUtf8("&Enregistrer la Photo Recadrée"), "enregistrer", JvPanel2_);
    auto* encadrer = button("Encadrer la &Photo", "encadrer", JvPanel2_);
    auto* fermer = button("&Fermer", "fermer", JvPanel2_);
    connect(tout, &QPushButton::clicked, this, &CropWindow::onSelectAll);
    connect(recadrer, &QPushButton::clicked, this, &CropWindow::onCrop);
    connect(retablir, &QPushButton::clicked, this, &CropWindow::onRestore);
    connect(enregistrer, &QPushButton::clicked, this, &CropWindow::onSaveCrop);
    connect(encadrer, &QPushButton::clicked, this, &CropWindow::onFrameCrop);
    connect(fermer, &QPushButton::clicked, this, &QWidget::close);

    auto* column = new QVBoxLayout(JvPanel2_);
    column->setContentsMargins(0, 8, 4, 0);
    column->addWidget(formats);
    column->addSpacing(12);
    column->addLayout(zoomRow);
    column->addWidget(help);
    column->addSpacing(6);
    for (QPushButton* b : {tout, recadrer, retablir, enregistrer})
        column->addWidget(b);
    column->addSpacing(16);
    column->addWidget(encadrer);
    column->addStretch();
    column->addWidget(fermer);
    // 201 pixels as designed, wider when the captions need it in the user's font.
    JvPanel2_->setFixedWidth(std::max(201, JvPanel2_->sizeHint().width()));

    ImgView321_ = new SelectionView;
    ImgView321_->setObjectName("ImgView321");
    ImgView321_->onDrag = [this](const SelRect& proposed, DragState drag) {
        // The frame values are read again at each movement because the whole-frame formats derive
        // their ratio from the editor's current settings. The crop is stored even when dragTo
        // returns false, since the constraint has by then already rewritten selrect and the
        // status.
        changeCrop([&](CropData& c) { c.dragTo(proposed, drag, frameValuesOf(session_.settings())); });
    };
    ImgView321_->onArrowKey = [this](ArrowKey key) {
        changeCrop([&](CropData& c) { c.nudge(key, frameValuesOf(session_.settings())); });
    };
    scroll_ = new QScrollArea(central);
    scroll_->setObjectName("ScrollBox1");
    scroll_->setAccessibleName("Photo");
    // The scroll area takes ownership of the view, which was created without a parent.
    scroll_->setWidget(ImgView321_);
    scroll_->setAlignment(Qt::AlignCenter);

    // On a screen too small for the column, it scrolls.
    columnScroll_ = new QScrollArea(central);
    columnScroll_->setObjectName("colonneDefilante");
    columnScroll_->setWidget(JvPanel2_);
    columnScroll_->setWidgetResizable(true);
    columnScroll_->setFrameShape(QFrame::NoFrame);
    columnScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Room for the vertical bar is kept from the start: with the horizontal bar switched off, a
    // column narrowed by it would have a part that cannot be scrolled to.
    columnScroll_->setFixedWidth(JvPanel2_->width() + columnScroll_->verticalScrollBar()->sizeHint().width());
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(columnScroll_);
    layout->addWidget(scroll_, 1);
    setCentralWidget(central);

    status_ = new QLabel(statusBar());
    status_->setObjectName("JvStatusBar1");
    statusBar()->addWidget(status_, 1);

    // Held as a replaceable function; onSaveCrop treats an unset one like a cancelled dialog.
    chooseSaveName = [this](const QString& proposed) { return askJpegSaveName(this, proposed); };

    connect(&photo_, &CurrentPhoto::photoOpened, this, &CropWindow::photoReceived);
    connect(&crop_, &CropState::cropChanged, this, &CropWindow::showCrop);
}

// Applies a change to a copy and stores the result in one go. If the change throws, setCrop is not
// reached and the stored crop stays as it was.
void CropWindow::changeCrop(const std::function<void(CropData&)>& change) {
    CropData c = crop_.crop();
    change(c);
    crop_.setCrop(c);
}

void CropWindow::initvaleurs() {
    crop_.setCrop(CropData());
}

float CropWindow::getzoomfactor() {
    ZoomInputs in;
    in.cropWindow = true;
    in.picture = crop_.crop().imgrecadree.size();
    // Until the window is laid out on screen its designed size stands in.
    in.client = isVisible() ? centralWidget()->size() : size();
    // The scroll area's width rather than the panel's: it includes the space reserved for the
    // scroll bar.
    in.leftColumn = columnScroll_->width();
    in.defaultPercent = 25;
    return applyZoomRule(zoom_, in);
}

// Each side is rounded on its own from the same factor: 1001 x 667 at 0.25 gives 250 x 167. Only
// the view is resized; the selection is kept in picture pixels and needs no conversion here.
void CropWindow::onZoomChanged() {
    const float factor = getzoomfactor();
    const QSize p = crop_.crop().imgrecadree.size();
    ImgView321_->resize(roundHalfEven(factor * p.width()), roundHalfEven(factor * p.height()));
    zoomfactor_ = factor;
}

void CropWindow::photoReceived() {
    const Bitmap32& photo = crop_.crop().imgrecadree;
    zoomfactor_ = getzoomfactor();
    ImgView321_->resize(cropViewSize(photo.width(), photo.height(), zoomfactor_));
    {
        // Without the blocker, checking the button would run onFormatChosen and refit the
        // selection that has just arrived.
        const QSignalBlocker quiet(fmtsel_);
        fmtsel_->button(crop_.crop().fmtsel)->setChecked(true);
    }
    showCrop();
}

// Copies the stored crop to the widgets and must not store anything itself, as it runs in answer
// to cropChanged.
void CropWindow::showCrop() {
    const CropData& c = crop_.crop();
    ImgView321_->setPicture(c.imgrecadree, photo_.photoProfile());
    ImgView321_->setSelection(c.location);
    if (QAbstractButton* item = fmtsel_->button(c.fmtsel); item && !item->isChecked()) {
        // A signal from here would go through onFormatChosen to setCrop in the middle of showing
        // the crop.
        const QSignalBlocker quiet(fmtsel_);
        item->setChecked(true);
    }
    // The status shows the selection once there is one.
    status_->setText(c.selrect.empty() ? c.status : selectionText(c.location));
}

void CropWindow::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    fitToScreen(this);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored. They must not reach onShown, which would throw away the current crop and
    // selection.
    if (!e->spontaneous())
        onShown();
}

void CropWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        e->accept();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

// The order matters: the zoom is computed from the new picture's size, and selectAll measures the
// picture set just before. The format chosen earlier still applies, so at a ratio of 1 a 3000 x
// 2000 photo opens with the square from X=500 to X=2500 selected.
void CropWindow::onShown() {
    // The photo the editor frames, which is the last framed crop if any.
    changeCrop([&](CropData& c) { c.setPicture(photo_.photosource()); });
    onZoomChanged();
    changeCrop([&](CropData& c) { c.selectAll(frameValuesOf(session_.settings())); });
    // The arrow keys that nudge the selection arrive through the view, so it needs the keyboard
    // focus.
    ImgView321_->setFocus(Qt::OtherFocusReason);
}

void CropWindow::onFormatChosen(int item) {
    changeCrop([&](CropData& c) {
        // Stored first, because fmtselClick works out the ratio from fmtsel.
        c.fmtsel = item;
        c.fmtselClick(frameValuesOf(session_.settings()));
    });
}

void CropWindow::onSelectAll() {
    changeCrop([&](CropData& c) { c.selectAll(frameValuesOf(session_.settings())); });
}

void CropWindow::onCrop() {
    // A local copy rather than changeCrop, so that a failed command returns before anything is
    // stored or resized. When recadrer merely declines, for an empty selection, the copy is
    // unchanged and is stored back as it was.
    CropData c = crop_.crop();
    if (!runCommand(this, [&] { c.recadrer(); }))
        return;
    crop_.setCrop(c);
    // Twice: the second zoom is taken for the view the first one sized.
    onZoomChanged();
    onZoomChanged();
}

void CropWindow::onRestore() {
    runCommand(this, [&] {
        // Takes photoorig, whereas onShown takes photosource, which may be an earlier framed crop.
        // The zoom and the selection follow in the same order as there, each needing the new
        // picture.
        changeCrop([&](CropData& c) { c.setPicture(photo_.photoorig()); });
        onZoomChanged();
        onSelectAll();
    });
}

void CropWindow::onSaveCrop() {
    const QString chosen = chooseSaveName ? chooseSaveName(proposedCropName(photo_.photoPath())) : QString();
    if (chosen.isEmpty())
        return;
    // The extension is settled before saving, so the check against overwriting the source photo
    // sees the final name.
    const QString target = withJpgExtension(chosen);
    // Writes the crop picture as stored: a selection drawn but not yet applied with "Recadrer" has
    // no effect on the file.
    runCommand(this, [&] { saveCroppedPhoto(crop_.crop().imgrecadree, photo_.photoPath(), target); });
}

void CropWindow::onFrameCrop() {
    // On failure the crop window stays open with its selection, and the editor is neither raised
    // nor redrawn.
    if (!runCommand(this, [&] { session_.frameCrop(); }))
        return;
    if (editor_) {
        editor_->show();
        editor_->raise();
        editor_->dessine();
    }
    close();
}

} // namespace bordalys
