#pragma once
// "Traitement par lot": the list of photos, the options, and the run, which
// frames each photo through the session and marks it in the list. Decoding,
// rendering and saving run off the UI thread, so the window keeps answering
// (Escape, "Arrêter le traitement") while a large photo is framed.

#include "batch/batch_run.h"

#include <QDialog>
#include <QThreadPool>
#include <functional>

class QCheckBox;
class QEventLoop;
class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace bordalys {

class Session;

class BatchWindow : public QDialog {
    Q_OBJECT
public:
    // What an item's StateRole holds before the photo was processed.
    static constexpr int NoMark = -1;
    static constexpr int StateRole = Qt::UserRole + 1;

    explicit BatchWindow(Session& session, QWidget* parent = nullptr);
    ~BatchWindow() override;

    // The frame editor and the crop window: the run closes the editor, shows
    // it for each photo and, in manual mode, waits while either is open;
    // their status bars then carry a stop button of their own.
    void setWindows(QWidget* editor, QWidget* crop);

    // Appends photos to the list, each in its place in the list's order,
    // without state mark.
    void addPhotos(const QStringList& files);
    QStringList photos() const;
    BatchOptions options() const;
    bool running() const { return running_; }
    // Where the add dialog opens: the folder of the photos last added.
    QString addFolder() const { return addFolder_; }

    void onAddPhotos();    // "Ajouter des images"
    void onRemovePhotos(); // "Enlever des images"
    void onStartRun();     // "Lancer le traitement": the run
    void onStopRun();      // "Arrêter le traitement"

    // The dialogs, which tests replace with their own answers: the photos to
    // add; the name to save under when the output file exists (empty:
    // keep it); where the settings file is looked for.
    std::function<QStringList()> choosePhotos;
    std::function<QString(const QString& proposed)> chooseSaveName;
    std::function<StartUpPlaces()> startUpPlaces;

    // Closing is held back while a run goes on, and done once it has ended.
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildOptions(QGridLayout* grid);
    void setRunning(bool on);
    void showStopPending();
    void mark(int index, const PhotoOutcome& outcome);
    void showProgress(int index, int count, const QString& photo);
    void showThumbnail(QTreeWidgetItem* item);
    void hideThumbnail();
    void placeThumbnail();
    void waitForUser();
    bool userWindowsOpen() const;
    BatchHooks hooks();

    Session& session_;
    QWidget* editor_ = nullptr;
    QWidget* crop_ = nullptr;

    QTreeWidget* JvListView1_;
    QToolButton* JvBitBtn1_;
    QToolButton* JvBitBtn2_;
    QLabel* thumb1_;
    QCheckBox* autoenreg_;
    QCheckBox* remplacer_;
    QLineEdit* dest_;
    QToolButton* destBrowse_;
    QLineEdit* nom_;
    QLineEdit* modele_;
    QToolButton* modeleBrowse_;
    QCheckBox* usetext_;
    QCheckBox* forcemodele_;
    QCheckBox* orientauto_;
    QPushButton* JvXPButton1_;
    QPushButton* JvXPButton2_;
    QPushButton* JvXPButton3_;
    QLabel* progress_;
    QProgressBar* progressBar_;
    QWidget* optionsPanel_;
    QList<QWidget*> linkedToAutoenreg_;
    QList<QPushButton*> windowStops_; // in the editor's and the crop window's status bars
    QString addFolder_;

    bool arretdemande_ = false;
    bool running_ = false;
    bool closeAfterRun_ = false;
    int closeResult_ = QDialog::Rejected;
    QEventLoop* userWait_ = nullptr;
    int thumbnailTicket_ = 0;
    // Last: destroyed first, waiting for a thumbnail still being read.
    QThreadPool thumbnails_;
};

} // namespace bordalys
