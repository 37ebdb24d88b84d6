#pragma once

#include <QDialog>

namespace bordalys {

// "A propos": the program's name, its version and what it does.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);
};

} // namespace bordalys
