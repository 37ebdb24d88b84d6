#pragma once
// The open-picture dialog: Qt's own file dialog (not the desktop's), with a
// preview of the selected picture beside the list.

#include <QFileDialog>

class QLabel;

namespace bordalys {

class PictureOpenDialog : public QFileDialog {
    Q_OBJECT
public:
    PictureOpenDialog(QWidget* parent, const QString& title, const QStringList& nameFilters);

    QLabel* preview() const { return preview_; }
    // Shows the picture at `path` shrunk into the preview, or says there is none.
    void showPreview(const QString& path);

private:
    QLabel* preview_;
};

} // namespace bordalys
