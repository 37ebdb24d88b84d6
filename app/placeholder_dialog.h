#pragma once
// Windows whose behaviour comes later still exist from the start, with their
// captions, so that the creation order and the references between windows are
// those of the finished program.

#include <QDialog>

namespace bordalys {

class PlaceholderDialog : public QDialog {
    Q_OBJECT
public:
    PlaceholderDialog(const QString& objectName, const QString& caption, QWidget* parent = nullptr);
};

} // namespace bordalys
