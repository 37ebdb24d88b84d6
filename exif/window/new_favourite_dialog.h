#pragma once
// "Nouveau Favoris": asks for the name of a new favourite, refusing one that
// the "Favoris" menu already bears or that is reserved.

#include <QDialog>

class QLineEdit;
class QMenu;

namespace bordalys {

class IniStorage;

class NewFavouriteDialog : public QDialog {
    Q_OBJECT
public:
    explicit NewFavouriteDialog(QWidget* parent = nullptr);

    // Set by the caller before showing the dialog: the menu whose entries'
    // names are taken, and the settings file whose sections are.
    QMenu* menufavoris = nullptr;
    const IniStorage* stockage = nullptr;

    // The name typed.
    QString typedName() const;

    // Closing with OK checks the name; a refused one keeps the dialog open.
    void accept() override;

private:
    QLineEdit* JvEdit1_;
};

} // namespace bordalys
