#pragma once
// The main window: the current photo, its EXIF list and notes, and the doors
// to the frame editor, the crop window and the batch run.

#include "exif/favourites.h"

#include <QApplication>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;

namespace bordalys {

class Session;
class EditorWindow;
class CropWindow;
class BatchWindow;
class AboutDialog;
class ResultDialog;
class NewFavouriteDialog;
class DualListDialog;
class ExifNotesPanel;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(Session& session, QWidget* parent = nullptr);

    // The other windows, known once they exist.
    void setWindows(EditorWindow* editor, CropWindow* crop, AboutDialog* about, ResultDialog* result,
                    BatchWindow* batch);
    void setFavouriteDialogs(NewFavouriteDialog* newFavourite, DualListDialog* dualList);
    // The command-line parameters (without the program name).
    void setCommandLine(const QStringList& parameters) { parameters_ = parameters; }

    // Opens a photo; an error is shown and the previous photo kept.
    void ouvrirfichier(const QString& path);
    // "Ouvrir" of the menu "Fichier": the open dialog, then ouvrirfichier.
    void onOpen();
    // "Enregistrer Photo avec cadre...": asks for the name, saves, shows the result.
    void onSaveFramed();
    // Chooses the output name from the proposed one; empty when cancelled.
    // The save dialog by default; tests put their own answer here.
    std::function<QString(const QString& proposed)> chooseSaveName;
    // "Encadrer la photo...": shows the frame editor and renders.
    void onFrame();
    // "Recadrer la photo...": restores taillemaxuser, shows the crop window.
    void onCrop();
    // "Traitement par lot": the batch window, modal, the main window hidden meanwhile.
    void onBatch();
    // "A Propos...": the About box.
    void onAbout();
    void bringToFront();
    // Files handed over by a later start (a file manager's "Open with"):
    // the first is opened as if chosen in the open dialog, then the window
    // comes to the front. While a modal window (the batch run, a dialog)
    // is up, that one only comes to the front.
    void openHandedOver(const QStringList& files);

    // The EXIF list, the comments and the notes image.
    ExifNotesPanel* exifNotes() const { return panel_; }
    // Redraws the notes image; what the editor's EXIF block shows.
    void creenote();
    // "Copier les Infos Exif vers Presse-Papier".
    void onCopyExif();
    // "Enregistrer Imagette Infos Exifs...": the notes image as a JPEG.
    void onSaveNotesImage();
    // "Enregistrer les paramètres" of the notes panel.
    void onSaveNotesSettings();

    // Favourites: the "Favoris" menu's entries and the selection they make.
    const FavouritesMenu& favourites() const { return favourites_; }
    void selfavoris();
    void onFavouriteChosen(int index); // a favourite's entry: it becomes the current one
    void onAddFavourite();             // "Ajouter...": a new favourite from the selected lines
    void onRemoveFavourites();         // "Supprimer...": the removal dialog

protected:
    void showEvent(QShowEvent* e) override;

private:
    // Each time the window is shown: the start-up sequence.
    void onShown();
    void buildMenu();
    void litexif();
    // chargeparametres' part of the main window: favourites and notes settings.
    void readWindowSettings(IniStorage& storage);
    // The favourite entries of the "Favoris" menu, from the model.
    void showFavourites();
    void inform(const QString& message);

    Session& session_;
    EditorWindow* editor_ = nullptr;
    CropWindow* crop_ = nullptr;
    AboutDialog* about_ = nullptr;
    ResultDialog* result_ = nullptr;
    BatchWindow* batch_ = nullptr;
    NewFavouriteDialog* newFavourite_ = nullptr;
    DualListDialog* dualList_ = nullptr;
    QStringList parameters_;
    FavouritesMenu favourites_;

    QLabel* titrethumb_;
    QLabel* thumb1_;
    QCheckBox* autoorient_;
    ExifNotesPanel* panel_;
    QAction* Enregistrer1_ = nullptr;
    QList<QWidget*> photoCommands_;
    QList<QAction*> photoActions_;
    QMenu* Favoris1_ = nullptr;
};

// The windows of the program, created once, in their order.
struct Windows {
    MainWindow* main = nullptr;
    CropWindow* crop = nullptr;
    AboutDialog* about = nullptr;
    EditorWindow* editor = nullptr;
    DualListDialog* dualList = nullptr;
    NewFavouriteDialog* newFavourite = nullptr;
    ResultDialog* saveResult = nullptr;
    BatchWindow* batch = nullptr;
    std::vector<QWidget*> creationOrder;
};

Windows createWindows(Session& session);

} // namespace bordalys
