#pragma once

#include <QDialog>

namespace bordalys {

// "A propos": the program's name, its version and what it does.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
};

} // namespace bordalys
