/*
 * Asks for one name and closes with OK only once favouriteNameAccepted() agrees. The names already
 * taken are gathered afresh from the menu at each OK, so the caller may set menufavoris and
 * stockage any time before that. Either may be null, and then adds nothing to the check.
 */
#include "exif/window/new_favourite_dialog.h"

#include "exif/favourites.h"
#include "settings/ini_storage.h"
#include "util/strings.h"
#include "widgets/ok_cancel_dialog.h"
#include "widgets/screen_fit_widget.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace bordalys {

NewFavouriteDialog::NewFavouriteDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("OKRightDlg");
    setWindowTitle("Nouveau Favoris");
    auto* label = new QLabel(QString::fromUtf8("&Nom du nouveau favori :"), this);
    JvEdit1_ = new QLineEdit(this);
    JvEdit1_->setObjectName("JvEdit1");
    label->setBuddy(JvEdit1_);
    QDialogButtonBox* buttons = okCancelButtons(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(JvEdit1_);
    layout->addWidget(buttons);
    setMinimumWidth(320);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    fixedDialogFrame(this);
}

// The text exactly as typed, spaces included; accept() checks this same string.
QString NewFavouriteDialog::typedName() const {
    return JvEdit1_->text();
}

void NewFavouriteDialog::accept() {
    QStringList taken;
    if (menufavoris) {
        for (const QAction* a : menufavoris->actions()) {
            if (a->isSeparator())
                continue;
            // A favourite entry carries its name; a fixed one has only its caption.
            taken << (a->data().isValid() ? a->data().toString() : StripChars(a->text(), "&"));
        }
    }
    // The conditional yields a temporary that lives until the call returns: a copy of *stockage,
    // or an empty storage when none was set.
    if (!favouriteNameAccepted(typedName(), taken, stockage ? *stockage : IniStorage())) {
        QMessageBox::information(
            this, "Bordalys", QString::fromUtf8("Le nom de Menu entré existe déjà, ou est un nom réservé"));
        // Returning without QDialog::accept() keeps the typed text in place for another try.
        return;
    }
    QDialog::accept();
}

} // namespace bordalys
