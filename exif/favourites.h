#pragma once
// EXIF favourites: named choices of EXIF lines that are selected again in the
// list of every photo opened. The settings file keeps them: "Menu" lists the
// names in menu order ("Count", "Item0", ...), "DefaultMenu\item" names the
// current one, and each favourite has a section of its own whose keys are the
// names of its lines, set to true. A favourite holds line names, never values,
// so it applies to any photo.
//
// FavouritesMenu is the favourite half of the "Favoris" menu (the entries after
// "Ajouter..." and "Supprimer..."), with its check marks; the window shows it.

#include "settings/ini_storage.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace bordalys {

namespace favourite_paths {
inline const QString list = QStringLiteral("Menu");
inline const QString defaultSection = QStringLiteral("DefaultMenu");
inline const QString current = QStringLiteral("DefaultMenu\\item");
} // namespace favourite_paths

// The captions of the menu's two fixed entries.
inline const QString kAddEntry = QStringLiteral("Ajouter...");
inline const QString kRemoveEntry = QStringLiteral("Supprimer...");

// The names stored under "Menu", in their order.
QStringList storedFavourites(const IniStorage& storage);

// For each line of the list, whether the favourite chose it: the value stored
// at favourite + "\" + line name, false when absent or unreadable. Never throws.
std::vector<bool> favouriteSelection(const IniStorage& storage, const QString& favourite,
                                     const QStringList& lines);

// The check of the "Nouveau Favoris" dialog: a name is refused when an entry
// of the menu already bears it or it is "menu" or "defaultmenu" (any case,
// with blanks around or not). Since a favourite's flags are a section of the
// settings file, a name that is already a section ("cadre", "Notes", ...) or
// holds "\" (which would reach below another section) is refused as well:
// removing such a favourite would take the other settings with it.
bool favouriteNameAccepted(const QString& typed, const QStringList& menuEntryNames,
                           const IniStorage& storage);

struct FavouriteEntry {
    QString name;
    bool checked = false;
    bool operator==(const FavouriteEntry&) const = default;
};

class FavouritesMenu {
public:
    // The entries from the stored list, each build starting afresh; the
    // current favourite is checked, and when there is only one favourite, or
    // none is current, the first becomes the current one.
    void build(IniStorage& storage);

    const std::vector<FavouriteEntry>& entries() const { return entries_; }
    // The in-memory copy of the stored list ("menus").
    const QStringList& menus() const { return menus_; }
    // The checked entry (the last one, should several be), -1 when none is.
    int checkedIndex() const;

    // MenuClick: the entry becomes the only checked one and the current favourite.
    void menuClick(IniStorage& storage, int index);

    // What selfavoris selects in the list: the lines of the checked entry's
    // favourite, every line deselected when none is checked.
    std::vector<bool> selection(const IniStorage& storage, const QStringList& lines) const;

    // Ajouter1Click once the dialog closed with OK: a new entry named as
    // typed, stored, current when it is the first, with the selected lines'
    // names as its flags.
    void add(IniStorage& storage, const QString& typed, const QStringList& selectedLines);

    // supprimer1Click once the dialog closed with OK: `kept` is the left list
    // in its (sorted) order, `removed` the right list in its order.
    void remove(IniStorage& storage, const QStringList& kept, const QStringList& removed);

private:
    // Checks every entry of that name, leaving the others as they are.
    void checkNamed(const QString& name);

    std::vector<FavouriteEntry> entries_;
    QStringList menus_;
};

} // namespace bordalys
