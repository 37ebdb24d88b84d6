#pragma once
// "Suppression des Favoris": the favourites on the left, those to remove on
// the right, moved with ">", ">>", "<" and "<<".

#include "exif/dual_list.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace bordalys {

class DualListDialog : public QDialog {
    Q_OBJECT
public:
    explicit DualListDialog(QWidget* parent = nullptr);

    // Both lists emptied, the names on the left, the buttons' states set.
    void fill(const QStringList& names);
    const QStringList& src() const { return lists_.src(); }
    const QStringList& dst() const { return lists_.dst(); }

    void onInclude();
    void onIncludeAll();
    void onExclude();
    void onExcludeAll();

private:
    void refresh(QListWidget* focus, int select);
    void SetButtons();

    DualList lists_;
    QListWidget* SrcList_;
    QListWidget* DstList_;
    QPushButton* IncludeBtn_;
    QPushButton* IncAllBtn_;
    QPushButton* ExcludeBtn_;
    QPushButton* ExAllBtn_;
};

} // namespace bordalys
