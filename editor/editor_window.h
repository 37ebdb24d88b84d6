#pragma once
// The frame editor: the preview of the framed photo, its zoom and status bar.

#include <QMainWindow>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace bordalys {

class Session;

class TForm2 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm2(Session& session, QWidget* parent = nullptr);

    // Renders with the current settings and shows the result.
    void dessine();
    float getzoomfactor();
    double zoomfactor() const { return zoomfactor_; }

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void showResult();
    void zoomChange();

    Session& session_;
    QComboBox* zoom_;
    QScrollArea* scroll_;
    QLabel* ImgView321_;
    QWidget* genpanel_;
    QLabel* panels_[4];
    double zoomfactor_ = 1.0;
};

} // namespace bordalys
