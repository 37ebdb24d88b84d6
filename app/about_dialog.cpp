/*
 * Shows the program's name, its version and a one-line description in a small fixed-size box.
 * Everything is built in the constructor, and OK, also the default button for Enter, accepts and
 * so closes the dialog.
 */
#include "app/about_dialog.h"

#include "widgets/screen_fit_widget.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace bordalys {

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("AboutBox");
    setWindowTitle("A propos");
    auto* panel = new QFrame(this);
    panel->setObjectName("Panel1");
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    auto* product = new QLabel("Bordalys", panel);
    product->setObjectName("ProductName");
    QFont big = product->font();
    // Six points above the inherited size: a 9-point font gives 15.
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    product->setFont(big);
    auto* version = new QLabel("Version " BORDALYS_VERSION, panel);
    version->setObjectName("Version");
    auto* comments =
        new QLabel(QString::fromUtf8("Création de cadres simples avec intégration des infos Exif."), panel);
    comments->setObjectName("Comments");
    comments->setWordWrap(true);
    auto* inner = new QVBoxLayout(panel);
    inner->addWidget(product);
    inner->addWidget(version);
    inner->addWidget(comments);
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("OKButton");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    // The layout holds the dialog at its size hint, so a longer text or a larger system font
    // widens the box instead of being cut.
    layout->setSizeConstraint(QLayout::SetFixedSize); // a fixed dialog frame
    fixedDialogFrame(this);
}

} // namespace bordalys
