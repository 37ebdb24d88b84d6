/*
 * Stacks a quality label, a progress bar, red advice text and an OK button that accepts the
 * dialog. The constructor makes the controls once, as children that Qt deletes with the dialog.
 * fill() may run again, since each call overwrites the last values. The position is worked out on
 * showing.
 */
#include "output/window/result_dialog.h"

#include "widgets/screen_fit_widget.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace bordalys {
namespace {

QFont tahoma13() {
    QFont f("Tahoma");
    f.setPixelSize(13);
    return f;
}

QString gradientSheet(const QColor& from, const QColor& to) {
    return QString("QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                   "stop:0 %1, stop:1 %2); }")
        .arg(from.name(), to.name());
}

} // namespace

ResultDialog::ResultDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("OKRightDlg1");
    setWindowTitle(QString::fromUtf8("Résultat d'enregistrement"));

    valqual_ = new QLabel(this);
    valqual_->setObjectName("valqual");
    valqual_->setFont(tahoma13());

    qualite3_ = new QProgressBar(this);
    qualite3_->setObjectName("qualite3");
    qualite3_->setRange(0, 100);
    qualite3_->setTextVisible(false);

    infos_ = new QLabel("Infos:", this);
    infos_->setObjectName("infos");
    infos_->setFont(tahoma13());
    infos_->setWordWrap(true);
    infos_->setMinimumSize(249, 89);
    infos_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette red = infos_->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    infos_->setPalette(red);

    okBtn_ = new QPushButton("OK", this);
    okBtn_->setObjectName("OKBtn");
    okBtn_->setDefault(true);
    connect(okBtn_, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(valqual_);
    layout->addWidget(qualite3_);
    layout->addWidget(infos_);
    layout->addWidget(okBtn_, 0, Qt::AlignHCenter);
    // The layout holds the dialog at its size hint, so it follows the length of the advice text
    // and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    fixedDialogFrame(this);
}

// `quality` belongs in 0..100: QProgressBar ignores a value outside its range, while the label
// prints any number.
void ResultDialog::fill(int quality, const ResultAdvice& advice) {
    qualite3_->setValue(quality);
    valqual_->setText(QString::fromUtf8("Qualité de l'image : %1").arg(quality));
    barColorFrom_ = advice.barColorFrom;
    barColorTo_ = advice.barColorTo;
    qualite3_->setStyleSheet(gradientSheet(barColorFrom_, barColorTo_));
    infos_->setText(advice.infos);
    qualite3_->setEnabled(false);
}

void ResultDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // With a free area of 1920 by 1040 at the origin and a 300 by 200 dialog, (959, 519) less
    // (149, 99) gives the corner (810, 420).
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

} // namespace bordalys
