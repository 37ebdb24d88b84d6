#include "widgets/ok_cancel_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace bordalys {

QDialogButtonBox* okCancelButtons(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    ok->setObjectName("OKBtn");
    ok->setDefault(true);
    // OK is reached by Enter; Annuler by Escape and its access key.
    buttons->addButton("&Annuler", QDialogButtonBox::RejectRole)->setObjectName("CancelBtn");
    // Through the virtual slots, so that a dialog's own accept() checks first.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, [dialog] { dialog->accept(); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, [dialog] { dialog->reject(); });
    return buttons;
}

} // namespace bordalys
