/*
 * Shows a two-sided list on screen and turns the four arrow buttons into moves between its sides.
 * A click handler has lists_ make the move, then passes the row it returns to refresh(), which
 * rebuilds both widgets and ends in SetButtons(). The widgets are only a view of lists_: a change
 * made to them alone would be lost at the next refresh and never reach src() or dst().
 */
#include "exif/window/dual_list_dialog.h"

#include "widgets/ok_cancel_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace bordalys {

namespace {

// Row numbers in ascending order, empty when nothing is selected: rows 0 and 2 of three give {0,
// 2}. They also index lists_, because refresh() adds the items in the order of its lists.
std::vector<int> selectedRows(const QListWidget* list) {
    std::vector<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            rows.push_back(i);
    return rows;
}

// The label comes back through `caption` because the constructor places it in the grid itself. As
// the list's buddy, it passes the focus of its access key to the list.
QListWidget* namedList(const QString& name, const QString& label, QWidget* parent, QLabel*& caption) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    caption = new QLabel(label, parent);
    caption->setBuddy(list);
    // A list view does not take its name from its label; the name is read without the access key.
    list->setAccessibleName(QString(label).remove('&'));

    return list;
}

} // namespace

DualListDialog::DualListDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("DualListDlg");
    setWindowTitle("Suppression des Favoris");
    QLabel *srcLabel = nullptr, *dstLabel = nullptr;
    SrcList_ = namedList("SrcList", "&Liste des Favoris", this, srcLabel);
    DstList_ = namedList("DstList", QString::fromUtf8("Favoris à &Supprimer :"), this, dstLabel);
    const auto button = [this](const char* name, const char* caption, const char* what) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setToolTip(QString::fromUtf8(what));
        b->setAccessibleDescription(QString::fromUtf8(what));
        b->setFixedWidth(40);
        return b;
    };
    IncludeBtn_ = button("IncludeBtn", ">", "Mettre la sélection dans les favoris à supprimer");
    IncAllBtn_ = button("IncAllBtn", ">>", "Mettre tous les favoris dans les favoris à supprimer");
    ExcludeBtn_ = button("ExcludeBtn", "<", "Garder la sélection");
    ExAllBtn_ = button("ExAllBtn", "<<", "Garder tous les favoris");
    connect(IncludeBtn_, &QPushButton::clicked, this, &DualListDialog::onInclude);
    connect(IncAllBtn_, &QPushButton::clicked, this, &DualListDialog::onIncludeAll);
    connect(ExcludeBtn_, &QPushButton::clicked, this, &DualListDialog::onExclude);
    connect(ExAllBtn_, &QPushButton::clicked, this, &DualListDialog::onExcludeAll);

    auto* arrows = new QVBoxLayout;
    arrows->addStretch();
    for (QPushButton* b : {IncludeBtn_, IncAllBtn_, ExcludeBtn_, ExAllBtn_})
        arrows->addWidget(b);
    arrows->addStretch();
    QDialogButtonBox* buttons = okCancelButtons(this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(srcLabel, 0, 0);
    grid->addWidget(dstLabel, 0, 2);
    grid->addWidget(SrcList_, 1, 0);
    grid->addLayout(arrows, 1, 1);
    grid->addWidget(DstList_, 1, 2);
    grid->addWidget(buttons, 2, 0, 1, 3);
    resize(460, 300);
    SetButtons();
}

void DualListDialog::fill(const QStringList& names) {
    lists_.reset(names);
    refresh(SrcList_, -1);
}

// `select` is a row of `focus`, or negative for none; it must lie below that list's new count,
// since item(select) is used unchecked. Clearing drops the selection, so callers read the selected
// rows first.
void DualListDialog::refresh(QListWidget* focus, int select) {
    SrcList_->clear();
    SrcList_->addItems(lists_.src());
    DstList_->clear();
    DstList_->addItems(lists_.dst());
    if (select >= 0) {
        focus->setCurrentRow(select);
        focus->item(select)->setSelected(true);
    }
    // Focus leaves the clicked arrow before SetButtons() can disable it; Qt would otherwise hand
    // the focus to the next widget.
    focus->setFocus();
    SetButtons();
}

// Both buttons of a direction share one state, which does not look at the selection in the
// widgets, so ">" can be clicked with no row selected and onInclude() then passes an empty list.
void DualListDialog::SetButtons() {
    IncludeBtn_->setEnabled(lists_.includeEnabled());
    IncAllBtn_->setEnabled(lists_.includeEnabled());
    ExcludeBtn_->setEnabled(lists_.excludeEnabled());
    ExAllBtn_->setEnabled(lists_.excludeEnabled());
}

void DualListDialog::onInclude() {
    refresh(SrcList_, lists_.include(selectedRows(SrcList_)));
}

void DualListDialog::onIncludeAll() {
    refresh(SrcList_, lists_.includeAll());
}

void DualListDialog::onExclude() {
    refresh(DstList_, lists_.exclude(selectedRows(DstList_)));
}

void DualListDialog::onExcludeAll() {
    refresh(DstList_, lists_.excludeAll());
}

} // namespace bordalys
