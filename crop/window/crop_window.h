#pragma once
// "Recadrage": the crop window. It shows the photo to frame with the
// selection, applies the chosen format, crops, restores, saves the crop and
// hands it back to the frame editor. The selection's rules are the core's
// (crop/selection_geometry.h); the window reads and writes the session's
// crop (session/crop_state.h), reads its photo, and mirrors the crop on its
// controls.

#include <QMainWindow>
#include <functional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace bordalys {

class CropState;
class CurrentPhoto;
class Session;
class SelectionView;
class EditorWindow;
struct CropData;

class CropWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit CropWindow(Session& session, QWidget* parent = nullptr);

    // The frame editor that "Encadrer la Photo" shows.
    void setEditor(EditorWindow* editor) { editor_ = editor; }

    // Empties the crop data: no picture, no selection.
    void initvaleurs();
    // The zoom box read by the zoom rule, 25 % by default here.
    float getzoomfactor();
    double zoomfactor() const { return zoomfactor_; }

    // The buttons' commands.
    void onSelectAll();
    void onCrop();
    void onRestore();
    void onSaveCrop();
    void onFrameCrop();
    void onFormatChosen(int item);

    // Chooses the crop's file name from the proposed one; empty when
    // cancelled. The save dialog by default; tests put their own answer here.
    std::function<QString(const QString& proposed)> chooseSaveName;

protected:
    void showEvent(QShowEvent* e) override;
    // Escape closes the window as "Fermer" does.
    void keyPressEvent(QKeyEvent* e) override;

private:
    // Each time the window is shown: the editor's photo, zoomed, all selected in the current format.
    void onShown();
    // The zoom box changed: the factor applied to the view.
    void onZoomChanged();
    void photoReceived();
    void showCrop();
    // Changes a copy of the crop data and hands it back to the session.
    void changeCrop(const std::function<void(CropData&)>& change);

    Session& session_; // the frame settings and "Encadrer la Photo"
    CropState& crop_;
    const CurrentPhoto& photo_;
    EditorWindow* editor_ = nullptr;
    QWidget* JvPanel2_;
    QScrollArea* columnScroll_;
    QButtonGroup* fmtsel_;
    QComboBox* zoom_;
    QScrollArea* scroll_;
    SelectionView* ImgView321_;
    QLabel* status_;
    double zoomfactor_ = 0.25;
};

} // namespace bordalys
