/*
 * Stacks a title bar over a content area and switches the whole between two fixed sizes. The
 * folded_ flag is the state: fold() and expand() set it, and apply() derives from it what is
 * visible and how tall the panel is. Clicks on the two buttons run these same methods.
 */
#include "editor/window/folding_panel_widget.h"

#include "image/color.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace bordalys {

FoldingPanel::FoldingPanel(const QString& name, const QString& caption, const QString& expandName,
                           const QString& foldName, int expandedHeight, QWidget* parent)
    : QWidget(parent), designHeight_(expandedHeight) {
    setObjectName(name);
    auto* bar = new QWidget(this);
    bar->setObjectName(name + "_titre");
    bar->setFixedHeight(titleHeight);
    bar->setAutoFillBackground(true);
    QPalette p = bar->palette();
    p.setColor(QPalette::Window, QColor::fromRgb(Color32(clAppWorkSpace)));
    p.setColor(QPalette::WindowText, Qt::white);
    bar->setPalette(p);
    auto* title = new QLabel(caption, bar);
    title->setObjectName(name + "_caption");
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    expand_ = new QToolButton(bar);
    expand_->setObjectName(expandName);
    expand_->setText("+");
    expand_->setAccessibleName(QString::fromUtf8("Déplier « %1 »").arg(caption));
    expand_->setToolTip(expand_->accessibleName());
    fold_ = new QToolButton(bar);
    fold_->setObjectName(foldName);
    fold_->setText(QString::fromUtf8("−"));
    fold_->setAccessibleName(QString::fromUtf8("Replier « %1 »").arg(caption));
    fold_->setToolTip(fold_->accessibleName());
    for (QToolButton* b : {expand_, fold_}) {
        b->setFixedSize(titleHeight - 2, titleHeight - 2);
        b->setAutoRaise(true);
    }
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 0, 1, 0);
    // The stretch of 1 gives the caption the spare width; a hidden button takes no room, so the
    // visible one stays at the right end.
    barLayout->addWidget(title, 1);
    barLayout->addWidget(expand_);
    barLayout->addWidget(fold_);

    content_ = new QWidget(this);
    content_->setObjectName(name + "_contenu");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(content_, 1);

    connect(expand_, &QToolButton::clicked, this, &FoldingPanel::expand);
    connect(fold_, &QToolButton::clicked, this, &FoldingPanel::fold);
    // Comes last because it uses content_ and both buttons; folded_ is still false, so the panel
    // starts expanded.
    apply();
}

// For a design height of 100 and content asking for 120: max(100, 17 + 120) = 137.
int FoldingPanel::expandedHeight() const {
    return std::max(designHeight_, titleHeight + content_->sizeHint().height());
}

// The signal follows apply(), so a receiver already finds the new fixed size.
void FoldingPanel::fold() {
    folded_ = true;
    apply();
    emit foldChanged();
}

void FoldingPanel::expand() {
    folded_ = false;
    apply();
    emit foldChanged();
}

void FoldingPanel::apply() {
    content_->setVisible(!folded_);
    expand_->setVisible(folded_);
    fold_->setVisible(!folded_);
    setFixedSize(panelWidth, folded_ ? titleHeight : expandedHeight());
}

} // namespace bordalys
