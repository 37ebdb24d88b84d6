#pragma once

#include <QMainWindow>

class QComboBox;
class QLabel;
class QScrollArea;

namespace bordalys {

class Session;

// "Recadrage": the crop window. It receives each opened photo: the crop
// buffer, the ratios and the view sized for the photo at the current zoom.
class TForm3 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm3(Session& session, QWidget* parent = nullptr);
    void initvaleurs();
    float getzoomfactor();
    double zoomfactor() const { return zoomfactor_; }

private:
    void photoReceived();

    Session& session_;
    QWidget* JvPanel2_;
    QComboBox* zoom_;
    QLabel* ImgView321_;
    double zoomfactor_ = 0.25;
};

} // namespace bordalys
