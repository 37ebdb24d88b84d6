#pragma once
// The result dialog of a save: the quality used, as a number and as a bar
// whose colours warn when the compression was strong, and advice text.

#include "output/save_framed.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace bordalys {

class ResultDialog : public QDialog {
    Q_OBJECT
public:
    explicit ResultDialog(QWidget* parent = nullptr);

    // Fills the controls for a save at `quality`; the bar is disabled so the
    // user reads it as a result, not a control.
    void fill(int quality, const ResultAdvice& advice);

    QColor barColorFrom() const { return barColorFrom_; }
    QColor barColorTo() const { return barColorTo_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* valqual_;
    QProgressBar* qualite3_;
    QLabel* infos_;
    QPushButton* okBtn_;
    QColor barColorFrom_, barColorTo_;
};

} // namespace bordalys
