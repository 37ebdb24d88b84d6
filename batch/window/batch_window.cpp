/*
 * Builds the batch dialog and handles everything around the run itself: the ordered photo list,
 * the options, the thumbnail, drag and drop, and the stop buttons placed in the editor and crop
 * windows. Photos enter through the add dialog or a drop, both ending in addPhotos(), and leave as
 * plain values through photos() and options() when a run starts. While running_ is set, the add,
 * remove and drop handlers leave the list alone. Thumbnails are read on a one-thread pool and come
 * back to the UI thread with a ticket that tells whether they are still wanted. The event filter
 * also ends the wait of a manual run, once neither the editor nor the crop window is visible.
 */
#include "batch/window/batch_window.h"
#include "util/file_name_bytes.h"

#include "codecs/image_formats.h"
#include "codecs/picture_loader.h"
#include "colour/colour_conversion.h"
#include "session/session.h"
#include "session/settings_location.h"
#include "widgets/disabled_look_widget.h"
#include "widgets/jpeg_save_dialog.h"
#include "widgets/picture_open_dialog.h"
#include "widgets/screen_fit_widget.h"
#include "widgets/tab_chain_widget.h"
#include "widgets/wheel_guard_widget.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace bordalys {

namespace {

QToolButton* smallButton(const QString& text, const QString& hint, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(hint);
    // The text is a bare sign such as "+", which tells a screen reader little, so the hint serves
    // as the accessible name too.
    b->setAccessibleName(hint);
    return b;
}

QCheckBox* checkBox(const char* objectName, const char* caption, bool checked, QWidget* parent) {
    auto* c = new QCheckBox(QString::fromUtf8(caption), parent);
    // The object name is more than a label: the tab order at the end of the constructor refers to
    // the controls by these names.
    c->setObjectName(objectName);
    c->setChecked(checked);
    return c;
}

} // namespace

BatchWindow::BatchWindow(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName("Form4");
    guardWheel();
    showDisabledControls();
    setWindowTitle("Traitement par lot");
    // Modal to its own window hierarchy only: the frame editor and the crop
    // window, shown during a manual run, stay usable.
    setWindowModality(Qt::WindowModal);
    resize(660, 680);

    JvListView1_ = new QTreeWidget(this);
    JvListView1_->setObjectName("JvListView1");
    JvListView1_->setAccessibleName(QString::fromUtf8("Images à traiter"));
    JvListView1_->setHeaderLabels({QString::fromUtf8("Images à traiter"), QString::fromUtf8("État")});
    JvListView1_->setRootIsDecorated(false);
    JvListView1_->setUniformRowHeights(true);
    JvListView1_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    JvListView1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    JvListView1_->header()->setStretchLastSection(true);
    JvListView1_->setColumnWidth(0, 380);
    JvListView1_->setAcceptDrops(true);
    // In a scroll area, drag and drop events arrive at the viewport, while the list's own resize
    // arrives at the list. That is why the filter is installed on both.
    JvListView1_->viewport()->setAcceptDrops(true);
    JvListView1_->viewport()->installEventFilter(this);
    JvListView1_->installEventFilter(this);
    connect(JvListView1_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { showThumbnail(item); });
    // A double click on a new row first changes the selection, which hides the old thumbnail, and
    // then shows the new one. Rows selected by mark() during a run hide it as well.
    connect(JvListView1_, &QTreeWidget::itemSelectionChanged, this, &BatchWindow::hideThumbnail);

    // A child of the list outside any layout, so it floats above the rows; placeThumbnail() has to
    // position it by hand.
    thumb1_ = new QLabel(JvListView1_);
    thumb1_->setObjectName("thumb1");
    thumb1_->setAccessibleName(QString::fromUtf8("Aperçu de la photo"));
    thumb1_->setFixedSize(120, 97);
    thumb1_->setAlignment(Qt::AlignCenter);
    thumb1_->setFrameShape(QFrame::Box);
    thumb1_->setAutoFillBackground(true);
    thumb1_->hide();

    JvBitBtn1_ = smallButton("+", "Ajouter des images", this);
    JvBitBtn1_->setObjectName("JvBitBtn1");
    JvBitBtn2_ = smallButton(QString::fromUtf8("−"), "Enlever des images", this);
    JvBitBtn2_->setObjectName("JvBitBtn2");
    connect(JvBitBtn1_, &QToolButton::clicked, this, &BatchWindow::onAddPhotos);
    connect(JvBitBtn2_, &QToolButton::clicked, this, &BatchWindow::onRemovePhotos);

    progress_ = new QLabel(this);
    progress_->setObjectName("progress");
    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName("progressBar");
    progressBar_->setAccessibleName("Progression");
    // A range of 0 to 0 would make Qt draw a moving busy indicator; 0 to 1 gives an empty bar.
    progressBar_->setRange(0, 1);
    progressBar_->setValue(0);
    progressBar_->setFormat(QString()); // "n / N" once a run starts

    optionsPanel_ = new QWidget(this);
    auto* grid = new QGridLayout(optionsPanel_);
    grid->setContentsMargins(0, 0, 0, 0);
    // Needs optionsPanel_ to exist, since the option controls are created as its children.
    buildOptions(grid);

    JvXPButton1_ = new QPushButton("&Lancer le traitement", this);
    JvXPButton1_->setObjectName("JvXPButton1");
    JvXPButton2_ = new QPushButton(QString::fromUtf8("&Arrêter le traitement"), this);
    JvXPButton2_->setObjectName("JvXPButton2");
    JvXPButton2_->setEnabled(false);
    JvXPButton3_ = new QPushButton("&Quitter", this);
    JvXPButton3_->setObjectName("JvXPButton3");
    // Enter in a text box must not start a run.
    for (QPushButton* b : {JvXPButton1_, JvXPButton2_, JvXPButton3_})
        b->setAutoDefault(false);
    connect(JvXPButton1_, &QPushButton::clicked, this, &BatchWindow::onStartRun);
    connect(JvXPButton2_, &QPushButton::clicked, this, &BatchWindow::onStopRun);
    // close() reaches done() through QDialog's close event, so quitting during a run is held back
    // until the run has ended.
    connect(JvXPButton3_, &QPushButton::clicked, this, &QWidget::close);

    auto* side = new QVBoxLayout;
    side->addWidget(JvBitBtn1_);
    side->addWidget(JvBitBtn2_);
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(JvListView1_, 1);
    top->addLayout(side);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {JvXPButton1_, JvXPButton2_, JvXPButton3_})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(progress_);
    layout->addWidget(progressBar_);
    layout->addWidget(optionsPanel_);
    layout->addLayout(buttons);

    // The three dialog functions are plain members set to defaults here, and a caller may replace
    // them after construction. This one returns an empty list when the dialog is cancelled.
    choosePhotos = [this] {
        PictureOpenDialog dialog(this, "Ajouter des images", qtNameFilters(imageDialogFilter()));
        dialog.setObjectName("OpenPictureDialog1");
        dialog.setFileMode(QFileDialog::ExistingFiles);
        if (!addFolder_.isEmpty())
            dialog.setDirectory(addFolder_);
        QStringList chosen;
        if (dialog.exec() == QDialog::Accepted)
            for (const QString& file : dialog.selectedFiles())
                chosen << recoverFileName(file);
        return chosen;
    };
    chooseSaveName = [this](const QString& proposed) { return askJpegSaveName(this, proposed); };
    startUpPlaces = [] {
        return StartUpPlaces{QFileInfo(QCoreApplication::applicationFilePath()).absolutePath(),
                             userDocumentsFolder()};
    };
    // One thread reads the thumbnails one after another, so several quick double clicks do not
    // decode several large photos at once.
    thumbnails_.setMaxThreadCount(1);
    // Comes last because the controls are given by object name and must all have been created. A
    // renamed or new control has to be changed here too.
    chainTabOrder(this, {"JvListView1", "JvBitBtn1", "JvBitBtn2", "autoenreg", "remplacer", "dest",
                         "destBrowse", "nom", "modele", "modeleBrowse", "usetext", "forcemodele",
                         "orientauto", "JvXPButton1", "JvXPButton2", "JvXPButton3"});
}

BatchWindow::~BatchWindow() = default;

void BatchWindow::buildOptions(QGridLayout* grid) {
    QWidget* panel = optionsPanel_;
    autoenreg_ = checkBox("autoenreg", "Enregistrement a&utomatique", true, panel);
    remplacer_ = checkBox("remplacer", "&Remplacer fichiers existants", false, panel);
    usetext_ = checkBox("usetext", "Utiliser les &textes mémorisés dans le modèle pour toutes les photos.",
                        false, panel);
    forcemodele_ = checkBox("forcemodele", "Utiliser le mod&èle même si la photo a ses propres paramètres.",
                            false, panel);
    orientauto_ = checkBox("orientauto", "&Orientation automatique de la photo", true, panel);

    dest_ = new QLineEdit(panel);
    dest_->setObjectName("dest");
    destBrowse_ = smallButton(QString::fromUtf8("…"), "Choisir le dossier de destination", panel);
    destBrowse_->setObjectName("destBrowse");
    connect(destBrowse_, &QToolButton::clicked, this, [this] {
        const QString folder =
            QFileDialog::getExistingDirectory(this, "Dossier de destination", dest_->text());
        // An empty result means the dialog was cancelled; the folder already typed is kept.
        if (!folder.isEmpty())
            dest_->setText(folder);
    });
    nom_ = new QLineEdit("_cadres", panel);
    nom_->setObjectName("nom");
    nom_->setMaximumWidth(200);
    modele_ = new QLineEdit(panel);
    modele_->setObjectName("modele");
    modeleBrowse_ = smallButton(QString::fromUtf8("…"), QString::fromUtf8("Choisir le modèle"), panel);
    modeleBrowse_->setObjectName("modeleBrowse");
    connect(modeleBrowse_, &QToolButton::clicked, this, [this] {
        QFileDialog dialog(this, QString::fromUtf8("Modèle à utiliser"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilters(qtNameFilters(QString::fromUtf8("Modèle de cadre|*.bdm")));
        dialog.setDefaultSuffix("bdm");
        if (!modele_->text().isEmpty())
            dialog.selectFile(modele_->text());
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            modele_->setText(recoverFileName(dialog.selectedFiles().first()));
    });

    // The buddy makes the letter after "&" in the label move the focus to the field beside it.
    auto label = [panel](const char* text, QWidget* buddy) {
        auto* l = new QLabel(QString::fromUtf8(text), panel);
        l->setBuddy(buddy);
        return l;
    };
    QLabel* destLabel = label("&Dossier de destination", dest_);
    QLabel* nomLabel = label("Texte à ajouter au &nom de fichier", nom_);
    QLabel* modeleLabel = label("&Modèle à utiliser", modele_);

    grid->addWidget(autoenreg_, 0, 0, 1, 3);
    grid->addWidget(remplacer_, 1, 0, 1, 3);
    grid->addWidget(destLabel, 2, 0);
    grid->addWidget(dest_, 2, 1);
    grid->addWidget(destBrowse_, 2, 2);
    grid->addWidget(nomLabel, 3, 0);
    grid->addWidget(nom_, 3, 1, Qt::AlignLeft);
    grid->addWidget(modeleLabel, 4, 0);
    grid->addWidget(modele_, 4, 1);
    grid->addWidget(modeleBrowse_, 4, 2);
    grid->addWidget(usetext_, 5, 0, 1, 3);
    grid->addWidget(forcemodele_, 6, 0, 1, 3);
    grid->addWidget(orientauto_, 7, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    // The saving options mean something only when the run saves by itself.
    linkedToAutoenreg_ = {remplacer_, destLabel, dest_, destBrowse_, nomLabel, nom_};
    // toggled fires on a change only, so the starting state is not applied here. It already
    // agrees: the box starts checked and the linked controls start enabled.
    connect(autoenreg_, &QCheckBox::toggled, this, [this](bool on) {
        for (QWidget* w : linkedToAutoenreg_)
            w->setEnabled(on);
    });
}

// May be called again with other windows: the filter and the stop buttons of the previous pair are
// removed first, otherwise they would pile up. Either pointer may be null.
void BatchWindow::setWindows(QWidget* editor, QWidget* crop) {
    for (QWidget* w : {editor_, crop_})
        if (w)
            w->removeEventFilter(this);
    qDeleteAll(windowStops_);
    windowStops_.clear();
    editor_ = editor;
    crop_ = crop;
    for (QWidget* w : {editor_, crop_}) {
        if (!w)
            continue;
        w->installEventFilter(this);
        // In manual mode these windows cover the batch window: the stop stays
        // within reach, beside the editor's menu (its status bar is full) or in
        // the crop window's status bar.
        auto* window = qobject_cast<QMainWindow*>(w);
        // A window that is not a QMainWindow is still watched for being hidden, but gets no stop
        // button.
        if (!window)
            continue;
        auto* stop = new QPushButton(QString::fromUtf8("&Arrêter le traitement"), window);
        stop->setObjectName("arretlot");
        stop->setAutoDefault(false);
        stop->hide();
        connect(stop, &QPushButton::clicked, this, &BatchWindow::onStopRun);
        // menuWidget() is asked first because menuBar() would create an empty bar in a window that
        // has none. statusBar() below does create one if needed.
        if (QMenuBar* bar = window->menuWidget() ? qobject_cast<QMenuBar*>(window->menuWidget()) : nullptr)
            bar->setCornerWidget(stop, Qt::TopRightCorner);
        else
            window->statusBar()->addPermanentWidget(stop);
        windowStops_ << stop;
    }
}

// --- The list ----------------------------------------------------------------

void BatchWindow::addPhotos(const QStringList& files) {
    for (const QString& file : files) {
        int at = JvListView1_->topLevelItemCount();
        // Searches from the end for the place of the new file. With A and C listed and B ordered
        // between them, `at` goes from 2 to 1 and B lands in the middle. Files arriving already in
        // order take one comparison each. A file equal to one in the list goes after it, so
        // duplicates are kept.
        while (at > 0 && batchListLess(file, JvListView1_->topLevelItem(at - 1)->text(0)))
            --at;
        auto* item = new QTreeWidgetItem({file, QString()});
        item->setData(0, StateRole, NoMark);
        item->setToolTip(0, file);
        JvListView1_->insertTopLevelItem(at, item);
    }
}

QStringList BatchWindow::photos() const {
    QStringList list;
    // The position in this result equals the row number, which the run relies on when it marks a
    // photo by index.
    for (int i = 0; i < JvListView1_->topLevelItemCount(); ++i)
        list << JvListView1_->topLevelItem(i)->text(0);
    return list;
}

BatchOptions BatchWindow::options() const {
    BatchOptions o;
    o.autoenreg = autoenreg_->isChecked();
    o.remplacer = remplacer_->isChecked();
    o.dest = dest_->text();
    o.nom = nom_->text();
    o.modele = modele_->text();
    o.usetext = usetext_->isChecked();
    o.forcemodele = forcemodele_->isChecked();
    o.orientauto = orientauto_->isChecked();
    return o;
}

void BatchWindow::onAddPhotos() {
    if (running_ || !choosePhotos)
        return;
    const QStringList chosen = choosePhotos();
    // A cancelled dialog leaves the remembered folder unchanged; otherwise the first chosen file
    // decides it.
    if (!chosen.isEmpty())
        addFolder_ = QFileInfo(chosen.first()).absolutePath();
    addPhotos(chosen);
}

void BatchWindow::onRemovePhotos() {
    if (running_)
        return;
    // Deleting an item also takes it out of the tree. selectedItems() returns a list of its own,
    // so the loop is not disturbed as the selection shrinks.
    qDeleteAll(JvListView1_->selectedItems());
    // Also makes a thumbnail still being read for a removed photo stale, so it cannot appear
    // afterwards.
    hideThumbnail();
}

void BatchWindow::placeThumbnail() {
    // Keeps the thumbnail 4 pixels from the right edge and 20 from the top: in a list 500 wide,
    // its 120 pixels start at 500 - 120 - 4 = 376.
    thumb1_->move(JvListView1_->width() - thumb1_->width() - 4, 20);
}

void BatchWindow::showThumbnail(QTreeWidgetItem* item) {
    if (!item)
        return;
    const QString path = item->text(0);
    // Each request takes a new number, and hiding advances it too. If a first photo gets 1 and a
    // second gets 2 before the first is read, the first result arrives with 1, no longer matches,
    // and is dropped.
    const int ticket = ++thumbnailTicket_;
    // Measured here because widgets may be used on the UI thread only; the worker gets copies of
    // the size, path and ticket.
    const QSize box = thumb1_->contentsRect().size();
    thumb1_->setPixmap(QPixmap());
    thumb1_->setText(QString::fromUtf8("…"));
    placeThumbnail();
    thumb1_->show();
    thumb1_->raise();
    // Read on a thread of its own: a 24-megapixel photo takes a moment.
    thumbnails_.start([this, path, ticket, box] {
        QImage small;
        // An exception must not leave the pool's thread. After a failure `small` stays null, which
        // the UI side shows as "Aperçu impossible".
        try {
            const DecodedPhoto photo = loadPhoto(path);
            // Scaled before the colour conversion, so that just the thumbnail's few pixels are
            // converted and not the whole photo.
            small =
                forDisplay(photo.picture.image().scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation),
                           photo.profile);
        } catch (...) {
        }
        // Queued to the window's thread, where the label may be touched and where the ticket is
        // also written, so the comparison needs no lock. If the window is destroyed first, Qt
        // discards the queued call.
        QMetaObject::invokeMethod(
            this,
            [this, small, ticket] {
                if (ticket != thumbnailTicket_)
                    return;
                if (small.isNull())
                    thumb1_->setText(QString::fromUtf8("Aperçu\nimpossible"));
                else
                    thumb1_->setPixmap(QPixmap::fromImage(small));
            },
            Qt::QueuedConnection);
    });
}

void BatchWindow::hideThumbnail() {
    // Advanced even when no thumbnail is visible, since one may still be on its way from the
    // worker.
    ++thumbnailTicket_;
    thumb1_->clear();
    thumb1_->hide();
}

void BatchWindow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    fitToScreen(this);
}

void BatchWindow::keyPressEvent(QKeyEvent* e) {
    // QDialog's own handling of Escape would merely reject. During a run that would postpone the
    // closing without asking the run to stop, and the remaining photos would still be framed.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // Escape stops a run; while idle it closes the window, as in any dialog.
        if (running_)
            onStopRun();
        else
            close();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool BatchWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == JvListView1_->viewport()) {
        switch (e->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Enter and move events both derive from QDropEvent, so one cast serves the two cases.
            auto* drag = static_cast<QDropEvent*>(e);
            if (!running_ && drag->mimeData()->hasUrls())
                drag->acceptProposedAction();
            else
                drag->ignore();
            // Returning true keeps the event from the tree, whose own drag handling would
            // otherwise decide whether the drop is accepted.
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(e);
            // The run marks rows by index, so an insertion now would shift the marks onto other
            // photos.
            if (running_)
                return true;
            QStringList files;
            for (const QUrl& url : drop->mimeData()->urls())
                if (url.isLocalFile())
                    files << localFileName(url);
            addPhotos(acceptedDrops(files));
            drop->acceptProposedAction();
            return true;
        }
        default:
            break;
        }
    } else if (watched == JvListView1_ && e->type() == QEvent::Resize) {
        // Keeps a visible thumbnail at the right edge as the list changes width.
        placeThumbnail();
    } else if ((watched == editor_ || watched == crop_) && e->type() == QEvent::Hide && userWait_) {
        // Checked once the hide is complete.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Both conditions are tested when the queued call runs: the wait may have ended in
                // between, and closing the crop window while the editor is still visible must not
                // end it.
                if (userWait_ && !userWindowsOpen())
                    userWait_->quit();
            },
            Qt::QueuedConnection);
    }
    // Events not consumed above, including the resize and hide just handled, go on to their
    // widgets as usual.
    return QDialog::eventFilter(watched, e);
}

} // namespace bordalys
