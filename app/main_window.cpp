/*
 * Runs the main window and creates the program's other windows. The session holds the photo and
 * the settings storage; this window sends it commands and follows its signals and callbacks to
 * refresh the thumbnail, the EXIF panel, the favourites menu and the enabled state of the
 * commands. Being shown starts the start-up sequence, which therefore runs again after a batch
 * run. Changes to the favourites go through the model and storage first, then the menu is rebuilt
 * and the selection applied. createWindows must connect the windows to each other before the main
 * one is shown.
 */
#include "app/main_window.h"
#include "util/file_identity.h"
#include "util/file_name_bytes.h"

#include "app/about_dialog.h"
#include "app/exif_notes_widget.h"
#include "batch/window/batch_window.h"
#include "codecs/image_formats.h"
#include "codecs/picture_loader.h"
#include "colour/colour_conversion.h"
#include "crop/window/crop_window.h"
#include "editor/window/editor_window.h"
#include "exif/exif_list.h"
#include "exif/notes_save.h"
#include "exif/window/dual_list_dialog.h"
#include "exif/window/new_favourite_dialog.h"
#include "output/window/result_dialog.h"
#include "session/session.h"
#include "session/settings_location.h"
#include "util/error.h"
#include "util/strings.h"
#include "widgets/background_work_widget.h"
#include "widgets/disabled_look_widget.h"
#include "widgets/error_dialog.h"
#include "widgets/jpeg_save_dialog.h"
#include "widgets/picture_open_dialog.h"
#include "widgets/screen_fit_widget.h"
#include "widgets/wheel_guard_widget.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace bordalys {

// The session is held by reference and keeps callbacks that use this window and its panel. It must
// outlive the window, and must not call them once the window is gone.
MainWindow::MainWindow(Session& session, QWidget* parent) : QMainWindow(parent), session_(session) {
    setObjectName("Form1");
    guardWheel();
    showDisabledControls();
    setWindowTitle("Bordalys");
    resize(1100, 640);

    auto* central = new QWidget(this);
    auto* left = new QWidget(central);
    // At least the design width, wider when a caption needs it (never cut).
    left->setMinimumWidth(270);
    left->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    titrethumb_ = new QLabel(left);
    titrethumb_->setObjectName("titrethumb");
    titrethumb_->setFrameShape(QFrame::Panel);
    thumb1_ = new QLabel(left);
    thumb1_->setObjectName("thumb1");
    thumb1_->setFixedSize(250, 180);
    thumb1_->setAlignment(Qt::AlignCenter);
    autoorient_ = new QCheckBox(QString::fromUtf8("&Orienter automatiquement la photo à l'ouverture"), left);
    autoorient_->setObjectName("autoorient");
    autoorient_->setChecked(true);
    autoorient_->setStyleSheet("QCheckBox { }");
    // The box and the session update each other. This does not loop, because a check box emits
    // toggled only when its state really changes. The initial check above comes before the
    // connection and is not sent to the session.
    connect(autoorient_, &QCheckBox::toggled, &session_, &Session::setAutoorient);
    // The batch run sets it from its own option: the box shows what is in force.
    connect(&session_, &Session::autoorientChanged, autoorient_, &QCheckBox::setChecked);
    auto* copier = new QPushButton(QString::fromUtf8("&Copier les Infos Exif vers Presse-Papier"), left);
    copier->setObjectName("copier");
    auto* selfav = new QPushButton("Selectionner E&xifs Favoris", left);
    selfav->setObjectName("selfav");
    auto* encadrer = new QPushButton("&Encadrer la photo...", left);
    encadrer->setObjectName("JvXPButton1");
    auto* recadrer = new QPushButton("&Recadrer la photo...", left);
    recadrer->setObjectName("JvXPButton3");
    for (QPushButton* b : {copier, selfav, encadrer, recadrer})
        b->setStyleSheet("text-align: left; padding: 4px;");
    connect(copier, &QPushButton::clicked, this, &MainWindow::onCopyExif);
    connect(selfav, &QPushButton::clicked, this, &MainWindow::selfavoris);
    connect(encadrer, &QPushButton::clicked, this, &MainWindow::onFrame);
    connect(recadrer, &QPushButton::clicked, this, &MainWindow::onCrop);
    // The commands on the photo wait for one.
    photoCommands_ = {encadrer, recadrer};
    for (QWidget* w : photoCommands_)
        w->setEnabled(false);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->addWidget(titrethumb_);
    leftLayout->addWidget(thumb1_);
    leftLayout->addWidget(autoorient_);
    for (QPushButton* b : {copier, selfav, encadrer, recadrer})
        leftLayout->addWidget(b);
    leftLayout->addStretch();

    panel_ = new ExifNotesPanel(central);
    connect(panel_, &ExifNotesPanel::saveSettingsRequested, this, &MainWindow::onSaveNotesSettings);

    auto* layout = new QHBoxLayout(central);
    layout->addWidget(left);
    layout->addWidget(panel_, 1);
    setCentralWidget(central);

    // Must come before the connections below: it creates Enregistrer1_, which one of them takes as
    // its receiver.
    buildMenu();
    chooseSaveName = [this](const QString& proposed) { return askJpegSaveName(this, proposed); };
    connect(&session_, &Session::saveFramedEnabledChanged, Enregistrer1_, &QAction::setEnabled);
    connect(&session_, &Session::photoOpened, this, &MainWindow::litexif);
    connect(&session_, &Session::photoOpened, this, [this] {
        // The signal alone does not prove that a photo is there: with an empty path the commands
        // are disabled again.
        const bool open = !session_.photoPath().isEmpty();
        for (QWidget* w : photoCommands_)
            w->setEnabled(open);
        for (QAction* a : photoActions_)
            a->setEnabled(open);
    });
    // Draws afresh on each request, so the session gets the present selection, comments and
    // settings and not an older image.
    session_.setNotesSource([this] { return panel_->creenote(); });
    session_.setSettingsReader([this](IniStorage& storage) { readWindowSettings(storage); });
    // The opening hands over a new reader: its list, then the favourite's lines.
    session_.setFavouriteSelector([this] {
        // The order matters: setLines drops the old selection, then selfavoris selects the
        // favourite's lines in the new list and redraws once. The qualifier picks the free
        // function that reads the list, not the method of the same name that shows the thumbnail.
        panel_->setLines(bordalys::litexif(session_.donneesexif()));
        selfavoris();
    });
}

void MainWindow::buildMenu() {
    // Access keys unique in the window (menus and buttons) and in each menu;
    // the standard shortcuts reach the commands from every window.
    QMenu* fichier = menuBar()->addMenu("&Fichier");
    fichier->setObjectName("Fichier1");
    QAction* ouvrir = fichier->addAction("&Ouvrir", this, &MainWindow::onOpen);
    ouvrir->setObjectName("Ouvrir2");
    ouvrir->setShortcut(QKeySequence::Open);
    ouvrir->setShortcutContext(Qt::ApplicationShortcut);
    QAction* imagette =
        fichier->addAction("Enregistrer &Imagette Infos Exifs...", this, &MainWindow::onSaveNotesImage);
    imagette->setObjectName("EnregistrerImagetteInfosExifs1");
    imagette->setEnabled(false);
    // Only this action follows the opening of a photo through the list. Enregistrer1_ stays out of
    // it because the session's signal and onFrame govern its state.
    photoActions_ = {imagette};
    Enregistrer1_ = fichier->addAction("&Enregistrer Photo avec cadre...", this, &MainWindow::onSaveFramed);
    Enregistrer1_->setObjectName("Enregistrer1");
    Enregistrer1_->setShortcut(QKeySequence::Save);
    Enregistrer1_->setEnabled(false);
    fichier->addSeparator();
    QAction* quitter = fichier->addAction("&Quitter", qApp, &QCoreApplication::quit);
    quitter->setObjectName("Quitter1");
    quitter->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quitter->setShortcutContext(Qt::ApplicationShortcut);

    Favoris1_ = menuBar()->addMenu("Fa&voris");
    Favoris1_->setObjectName("Favoris1");
    // These two entries carry no data. That is how showFavourites tells them from the favourites
    // and leaves them in place.
    Favoris1_->addAction("&" + kAddEntry, this, &MainWindow::onAddFavourite)->setObjectName("Ajouter1");
    Favoris1_->addAction("&" + kRemoveEntry, this, &MainWindow::onRemoveFavourites)
        ->setObjectName("Supprimer1");

    QAction* lot = menuBar()->addAction("&Traitement par lot", this, &MainWindow::onBatch);
    lot->setObjectName("raitementparlot1");
    QAction* apropos = menuBar()->addAction("A &Propos...", this, &MainWindow::onAbout);
    apropos->setObjectName("APropos1");
    apropos->setShortcut(QKeySequence::HelpContents);
    apropos->setShortcutContext(Qt::ApplicationShortcut);
}

// The pointers are borrowed, not owned. Any of them may be null, and the commands test for that
// before using a window.
void MainWindow::setWindows(EditorWindow* editor, CropWindow* crop, AboutDialog* about, ResultDialog* result,
                            BatchWindow* batch) {
    editor_ = editor;
    crop_ = crop;
    about_ = about;
    result_ = result;
    batch_ = batch;
}

void MainWindow::setFavouriteDialogs(NewFavouriteDialog* newFavourite, DualListDialog* dualList) {
    newFavourite_ = newFavourite;
    dualList_ = dualList;
}

void MainWindow::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    fitToScreen(this);
    // A spontaneous event comes from the window system, for instance when a minimised window is
    // restored. Only a show made by the program runs the start-up sequence, so restoring the
    // window does not reload anything.
    if (!e->spontaneous())
        onShown();
}

void MainWindow::onShown() {
    const StartUpPlaces places{QFileInfo(QCoreApplication::applicationFilePath()).absolutePath(),
                               userDocumentsFolder()};
    // Failures are shown one after the other and do not stop the sequence: the crop window is
    // still initialised and the command-line photo still tried.
    for (const QString& failure : session_.startUp(places))
        showError(this, failure);
    if (crop_)
        crop_->initvaleurs();
    // parameters_ is never cleared here, so the session is handed the same parameters each time
    // the window is shown by the program.
    runCommand(this, [this] { session_.openCommandLinePhoto(parameters_); });
}

void MainWindow::litexif() {
    const QFileInfo info(session_.photoPath());
    titrethumb_->setText(info.fileName());
    titrethumb_->setToolTip(session_.photoPath());
    thumb1_->setToolTip(session_.photoPath());
    // Scaled to fit within 250 x 180 with its proportions kept: a 400 x 600 thumbnail becomes 120
    // x 180. Scaling comes before the colour conversion, which then has only the small image to
    // work on.
    thumb1_->setPixmap(QPixmap::fromImage(forDisplay(
        session_.thumbnail().scaled(thumb1_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation),
        session_.photoProfile())));
}

void MainWindow::ouvrirfichier(const QString& path) {
    runCommand(this, [&] {
        // Decoding a large photo takes a while: the windows keep repainting.
        // The thread works on copies taken here.
        const EditorState editor = session_.editor();
        const Bitmap32 pattern = session_.motifimage();
        const MaskLayer mask = session_.masklayer();
        const bool orient = session_.autoorient(), own = session_.usesPhotoParameters();
        // The worker captures the locals by reference, so they must live until the call returns
        // with its result. It uses the static preparePhoto and these copies, never session_
        // itself.
        PreparedPhoto prepared = resultInBackground<PreparedPhoto>(
            [&] { return Session::preparePhoto(path, editor, pattern, mask, orient, own); });
        // The session changes only here, once the preparation has succeeded. An error thrown
        // earlier skips this line and leaves the current photo in place.
        session_.adoptPhoto(std::move(prepared));
    });
}

void MainWindow::onOpen() {
    PictureOpenDialog dialog(this, "Ouvrir", qtNameFilters(imageDialogFilter()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    ouvrirfichier(recoverFileName(dialog.selectedFiles().first()));
}

void MainWindow::onSaveFramed() {
    const QString proposed = proposedOutputName(session_.photoPath());
    const QString chosen = chooseSaveName ? chooseSaveName(proposed) : QString();
    if (chosen.isEmpty())
        return;
    // Declared outside the lambda because runCommand only tells whether the command succeeded.
    // After a failure the method returns before the result window, which would otherwise report an
    // empty outcome.
    SaveOutcome outcome;
    if (!runCommand(this, [&] { outcome = session_.saveFramedAs(chosen); }))
        return;
    // The file is already saved at this point; without a result window only the report is left
    // out.
    if (!result_)
        return;
    // The advice measures the file again, as it stands on disk.
    result_->fill(outcome.quality, resultAdvice(outcome.quality, taillefichier(session_.outputPath()),
                                                session_.settings().tailleko));
    result_->exec();
}

void MainWindow::onFrame() {
    Enregistrer1_->setEnabled(true);
    if (editor_) {
        editor_->show();
        editor_->raise();
        editor_->dessine();
    }
}

void MainWindow::onCrop() {
    // Both steps change the session before the window appears, so that the crop window comes up
    // over the full photo.
    session_.restoreTaillemaxuser();
    session_.ensureFullPhoto(); // the crop is saved at full size
    if (crop_) {
        crop_->show();
        crop_->raise();
    }
}

void MainWindow::onBatch() {
    if (!batch_)
        return;
    hide();
    batch_->exec();
    // The photo the run left current (the last one it opened) comes back
    // once the start-up sequence has run again.
    const QString current = session_.photoPath();
    show(); // shown again: FormShow runs again
    if (!current.isEmpty())
        ouvrirfichier(current);
}

void MainWindow::onAbout() {
    if (about_)
        about_->exec();
}

void MainWindow::bringToFront() {
    // During a batch run the main window is hidden behind the modal batch
    // window: that one comes to the front, and the main window is not shown
    // (showing it would run the start-up sequence in the middle of the run).
    QWidget* target = QApplication::activeModalWidget();
    if (!target)
        target = this;
    // Only a hidden main window is shown, since show runs the start-up sequence. Qt counts a
    // minimised window as visible, so that case is handled separately below.
    if (target == this && !isVisible())
        show();
    if (target->isMinimized())
        target->showNormal();
    target->raise();
    target->activateWindow();
}

void MainWindow::openHandedOver(const QStringList& files) {
    // Comes first so that a later start without a photo still raises the window.
    bringToFront();
    // While a modal window is up the files are dropped, not queued: opening one would replace the
    // session's photo underneath a running batch or dialog.
    if (files.isEmpty() || QApplication::activeModalWidget())
        return;
    // As at start-up: a name the program cannot read is passed over quietly.
    if (!estvalideext(extractFileExt(files.first())))
        return;
    ouvrirfichier(files.first());
}

// --- EXIF list, notes and favourites -----------------------------------------

void MainWindow::inform(const QString& message) {
    QMessageBox::information(this, "Bordalys", message);
}

void MainWindow::readWindowSettings(IniStorage& storage) {
    favourites_.build(storage);
    showFavourites();
    // Works on a copy that starts from the panel's present settings, is filled through the
    // reference and is then shown as a whole. Nothing is redrawn here; the image follows at the
    // next creenote.
    NotesSettings notes = panel_->notesSettings();
    readNotesSettings(storage, notes);
    panel_->setNotesSettings(notes);
}

void MainWindow::showFavourites() {
    // actions() returns a copy of the list, so entries can be removed from the menu while looping.
    // Only favourites carry data.
    for (QAction* a : Favoris1_->actions()) {
        if (a->data().isValid()) {
            Favoris1_->removeAction(a);
            // Deletion is deferred because onFavouriteChosen calls this method from the triggered
            // signal of one of these very actions. Deleting it at once would destroy the sender
            // while it is still emitting.
            a->deleteLater();
        }
    }
    const std::vector<FavouriteEntry>& entries = favourites_.entries();
    for (int i = 0; i < int(entries.size()); ++i) {
        // The name as it stands: a "&" in it is shown, not taken as an access key.
        QAction* a = Favoris1_->addAction(QString(entries[size_t(i)].name).replace('&', "&&"));
        // The data keeps the plain name while the caption has its "&" doubled: "Noir & blanc" is
        // stored as such and captioned "Noir && blanc".
        a->setData(entries[size_t(i)].name);
        a->setCheckable(true);
        a->setChecked(entries[size_t(i)].checked);
        // The index is captured by value and refers to the model's present order. The menu must
        // therefore be rebuilt after each change to the favourites, or an entry would act on the
        // wrong one.
        connect(a, &QAction::triggered, this, [this, i] { onFavouriteChosen(i); });
    }
}

void MainWindow::creenote() {
    panel_->creenote();
}

void MainWindow::onCopyExif() {
    panel_->onCopyExif();
}

void MainWindow::selfavoris() {
    // Without storage or without lines the selection stays as it is. setSelection is silent, so
    // the redraw below is the only one, and it happens in either case.
    if (session_.stockage() && !panel_->lines().isEmpty())
        panel_->setSelection(favourites_.selection(*session_.stockage(), panel_->lines()));
    panel_->creenote();
}

void MainWindow::onFavouriteChosen(int index) {
    if (IniStorage* storage = session_.stockage())
        favourites_.menuClick(*storage, index);
    // Qt has already toggled the clicked entry by itself. Rebuilding the menu sets the check marks
    // back to what the model says, even when there was no storage to work on.
    showFavourites();
    selfavoris();
}

void MainWindow::onAddFavourite() {
    // The lines are taken before the dialog opens, and an empty selection is refused before the
    // user is asked for a name.
    const QStringList chosen = panel_->selectedLines();
    if (chosen.isEmpty()) {
        inform(QString::fromUtf8(
            "Il faut sélectionner des EXIFS dans la liste avant de créer un nouveau favoris"));
        return;
    }
    IniStorage* storage = session_.stockage();
    if (!storage || !newFavourite_)
        return;
    // The dialog is lent the menu and the storage anew each time, because the session's storage is
    // looked up at each use and not kept by this window.
    newFavourite_->menufavoris = Favoris1_;
    newFavourite_->stockage = storage;
    if (newFavourite_->exec() != QDialog::Accepted)
        return;
    favourites_.add(*storage, newFavourite_->typedName(), chosen);
    showFavourites();
    selfavoris();
}

void MainWindow::onRemoveFavourites() {
    IniStorage* storage = session_.stockage();
    if (!storage || !dualList_)
        return;
    // Filled from the storage at each opening, so the dialog starts from what is stored and not
    // from what an earlier, cancelled use left in it.
    dualList_->fill(storedFavourites(*storage));
    if (dualList_->exec() != QDialog::Accepted)
        return;
    // Both lists of the dialog are passed on, and only after OK: cancelling returns above and
    // leaves the model and the menu untouched.
    favourites_.remove(*storage, dualList_->src(), dualList_->dst());
    showFavourites();
    selfavoris();
}

void MainWindow::onSaveNotesSettings() {
    IniStorage* storage = session_.stockage();
    if (!storage)
        return;
    writeNotesSettings(*storage, panel_->notesSettings());
    // Asked straight after the write, so that the answer concerns these settings and not a later
    // write.
    if (!storage->lastFlushSucceeded())
        showError(this, QString::fromUtf8("Les paramètres n'ont pas pu être enregistrés dans « %1 ».")
                            .arg(storage->fileName()));
}

void MainWindow::onSaveNotesImage() {
    const QString chosen =
        chooseSaveName ? chooseSaveName(proposedNotesName(session_.photoPath())) : QString();
    if (chosen.isEmpty())
        return;
    // The framed photo's save proposes its own name each time: the notes'
    // path is not kept as the output path, which that save might write over.
    const Bitmap32 notes = panel_->notesImage();
    runCommand(this, [&] {
        // The extension is settled first, so the check against the source photo sees the very name
        // that is written. The order also matters below: the check must stop the command before
        // saveNotesImage touches the disk.
        const QString target = withJpgExtension(chosen);
        refuseOverwritingSource(session_.photoPath(), target);
        saveNotesImage(notes, target);
    });
}

// Creates the windows without parents, so the caller owns them and has to delete them. They are
// connected to each other only after all of them exist, and those given the session need it to
// outlive them.
Windows createWindows(Session& session) {
    Windows w;
    w.main = new MainWindow(session);
    w.crop = new CropWindow(session);
    w.about = new AboutDialog;
    w.editor = new EditorWindow(session);
    w.dualList = new DualListDialog;
    w.newFavourite = new NewFavouriteDialog;
    w.saveResult = new ResultDialog;
    w.batch = new BatchWindow(session);
    // Each window must be listed here once: the loop below goes through this list, and so does the
    // caller when it deletes the windows, in reverse order. One left out would never be deleted
    // there.
    w.creationOrder = {w.main, w.crop, w.about, w.editor, w.dualList, w.newFavourite, w.saveResult, w.batch};
    w.main->setWindows(w.editor, w.crop, w.about, w.saveResult, w.batch);
    w.crop->setEditor(w.editor);
    // Copies the pointer and does not capture w, a local that is gone by the time the editor calls
    // this.
    w.editor->saveFramedPhoto = [main = w.main] { main->onSaveFramed(); };
    w.editor->showCropWindow = [crop = w.crop] {
        crop->show();
        crop->raise();
    };
    // Closing the main window ends the program, whichever other window is open.
    for (QWidget* window : w.creationOrder)
        if (window != w.main)
            window->setAttribute(Qt::WA_QuitOnClose, false);
    // Until this call both pointers are null, and adding or removing a favourite returns without
    // opening a dialog.
    w.main->setFavouriteDialogs(w.newFavourite, w.dualList);
    w.batch->setWindows(w.editor, w.crop);
    return w;
}

} // namespace bordalys
