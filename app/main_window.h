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
class TForm2;
class TForm3;
class TForm4;
class TAboutBox;
class TOKRightDlg1;
class TOKRightDlg;
class TDualListDlg;
class ExifNotesPanel;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(Session& session, QWidget* parent = nullptr);

    // The other windows, known once they exist.
    void setWindows(TForm2* editor, TForm3* crop, TAboutBox* about, TOKRightDlg1* result, TForm4* batch);
    void setFavouriteDialogs(TOKRightDlg* newFavourite, TDualListDlg* dualList);
    // The command-line parameters (without the program name).
    void setCommandLine(const QStringList& parameters) { parameters_ = parameters; }

    // Opens a photo; an error is shown and the previous photo kept.
    void ouvrirfichier(const QString& path);
    // "Ouvrir" of the menu "Fichier": the open dialog, then ouvrirfichier.
    void Ouvrir2Click();
    // "Enregistrer Photo avec cadre...": asks for the name, saves, shows the result.
    void Enregistrer1Click();
    // Chooses the output name from the proposed one; empty when cancelled.
    // The save dialog by default; tests put their own answer here.
    std::function<QString(const QString& proposed)> chooseSaveName;
    // "Encadrer la photo...": shows the frame editor and renders.
    void JvXPButton1Click();
    // "Recadrer la photo...": restores taillemaxuser, shows the crop window.
    void JvXPButton3Click();
    // "Traitement par lot": the batch window, modal, the main window hidden meanwhile.
    void raitementparlot1Click();
    // "A Propos...": the About box.
    void APropos1Click();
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
    void copierClick();
    // "Enregistrer Imagette Infos Exifs...": the notes image as a JPEG.
    void EnregistrerImagetteInfosExifs1Click();
    // "Enregistrer les paramètres" of the notes panel.
    void JvXPButton2Click();

    // Favourites: the "Favoris" menu's entries and the selection they make.
    const FavouritesMenu& favourites() const { return favourites_; }
    void selfavoris();
    void MenuClick(int index); // a favourite's entry: it becomes the current one
    void Ajouter1Click();      // "Ajouter...": a new favourite from the selected lines
    void supprimer1Click();    // "Supprimer...": the removal dialog

protected:
    void showEvent(QShowEvent* e) override;

private:
    // Each time the window is shown: the start-up sequence.
    void FormShow();
    void buildMenu();
    void litexif();
    // chargeparametres' part of the main window: favourites and notes settings.
    void readWindowSettings(IniStorage& storage);
    // The favourite entries of the "Favoris" menu, from the model.
    void showFavourites();
    void inform(const QString& message);

    Session& session_;
    TForm2* editor_ = nullptr;
    TForm3* crop_ = nullptr;
    TAboutBox* about_ = nullptr;
    TOKRightDlg1* result_ = nullptr;
    TForm4* batch_ = nullptr;
    TOKRightDlg* newFavourite_ = nullptr;
    TDualListDlg* dualList_ = nullptr;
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
    TForm1* main = nullptr;
    TForm3* crop = nullptr;
    TAboutBox* about = nullptr;
    TForm2* editor = nullptr;
    TDualListDlg* dualList = nullptr;
    TOKRightDlg* newFavourite = nullptr;
    TOKRightDlg1* saveResult = nullptr;
    TForm4* batch = nullptr;
    std::vector<QWidget*> creationOrder;
};

Windows createWindows(Session& session);

} // namespace bordalys
