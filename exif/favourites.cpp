/*
 * Keeps the named favourites in the settings file and mirrors them in memory as menu entries with
 * check marks. build loads the stored list and the current name into entries_; menuClick, add and
 * remove then change both the entries and the file, and selection reads back the flags of the
 * checked favourite. add rewrites the stored list from entries_, so build has to run first or the
 * names already stored would be dropped from it.
 */
#include "exif/favourites.h"

#include "exif/exif_list.h"
#include "util/error.h"

namespace bordalys {

namespace {

bool reservedName(const QString& typed) {
    const QString t = typed.trimmed().toLower();
    return t == "menu" || t == "defaultmenu";
}

bool sameFavourite(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QStringList storedFavourites(const IniStorage& storage) {
    return storage.readStringList(favourite_paths::list);
}

std::vector<bool> favouriteSelection(const IniStorage& storage, const QString& favourite,
                                     const QStringList& lines) {
    std::vector<bool> selected;
    selected.reserve(size_t(lines.size()));
    for (const QString& line : lines) {
        // A flag that is not a boolean (a hand-edited file) chooses nothing:
        // applying a favourite follows every opening and must not fail.
        bool on = false;
        try {
            on = storage.readBoolean(favourite + '\\' + lineName(line), false);
        } catch (const Error&) {
        }
        selected.push_back(on);
    }
    return selected;
}

bool favouriteNameAccepted(const QString& typed, const QStringList& menuEntryNames,
                           const IniStorage& storage) {
    if (reservedName(typed))
        return false;
    for (const QString& name : menuEntryNames)
        if (name.toLower() == typed.toLower())
            return false;
    return !typed.contains('\\') && !storage.sectionExists(typed);
}

// Scans from the end so that the last mark wins: with entries 0 and 2 checked it returns 2.
// Several marks can exist because checkNamed sets marks without clearing others.
int FavouritesMenu::checkedIndex() const {
    for (int i = int(entries_.size()) - 1; i >= 0; --i)
        if (entries_[size_t(i)].checked)
            return i;
    return -1;
}

void FavouritesMenu::checkNamed(const QString& name) {
    for (FavouriteEntry& e : entries_)
        if (e.name == name)
            e.checked = true;
}

void FavouritesMenu::build(IniStorage& storage) {
    const QString current = storage.readString(favourite_paths::current);
    menus_ = storedFavourites(storage);
    entries_.clear();
    for (const QString& name : menus_)
        entries_.push_back({name, name == current});
    // A lone favourite becomes current even if the file names another. With several, only an empty
    // current name is replaced, so an unknown one leaves nothing checked.
    if (menus_.size() == 1 || (current.isEmpty() && !menus_.isEmpty())) {
        storage.writeString(favourite_paths::current, menus_.first());
        checkNamed(menus_.first());
    }
}

void FavouritesMenu::menuClick(IniStorage& storage, int index) {
    // Tested before the marks are cleared, so an index out of range leaves the menu and the file
    // as they were.
    if (index < 0 || size_t(index) >= entries_.size())
        return;
    for (FavouriteEntry& e : entries_)
        e.checked = false;
    entries_[size_t(index)].checked = true;
    storage.writeString(favourite_paths::current, entries_[size_t(index)].name);
}

std::vector<bool> FavouritesMenu::selection(const IniStorage& storage, const QStringList& lines) const {
    const int checked = checkedIndex();
    if (checked < 0)
        return std::vector<bool>(size_t(lines.size()), false);
    return favouriteSelection(storage, entries_[size_t(checked)].name, lines);
}

void FavouritesMenu::add(IniStorage& storage, const QString& typed, const QStringList& selectedLines) {
    IniStorage::DeferredFlush once(storage);
    entries_.push_back({typed, false});
    // Rebuilt from the entries, without the two fixed captions, so the stored order is the
    // entries' order: adding B after A stores A, B and leaves A current.
    menus_.clear();
    for (const FavouriteEntry& e : entries_)
        if (e.name != kRemoveEntry && e.name != kAddEntry)
            menus_ << e.name;
    storage.writeStringList(favourite_paths::list, menus_);
    if (menus_.size() == 1) {
        storage.writeString(favourite_paths::current, typed);
        entries_.back().checked = true;
    }
    // Only chosen lines are written; favouriteSelection reads an absent key as false.
    for (const QString& line : selectedLines)
        storage.writeBoolean(typed + '\\' + lineName(line), true);
}

void FavouritesMenu::remove(IniStorage& storage, const QStringList& kept, const QStringList& removed) {
    IniStorage::DeferredFlush once(storage);
    menus_ = kept;
    storage.writeStringList(favourite_paths::list, menus_);
    QString current = storage.readString(favourite_paths::current);
    for (const QString& name : removed) {
        storage.deleteSection(name);
        // The local copy follows the file, so the loop that sets the check mark looks for the
        // replacement. With A and C kept and the current B removed, A becomes current and is
        // checked below.
        if (name == current && !kept.isEmpty()) {
            storage.writeString(favourite_paths::current, kept.first());
            current = kept.first();
        }
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (sameFavourite(it->name, name)) {
                // Erasing invalidates the iterator, so the loop has to stop here; one entry goes
                // for each removed name.
                entries_.erase(it);
                break;
            }
        }
    }
    for (FavouriteEntry& e : entries_) {
        if (sameFavourite(e.name, current)) {
            e.checked = true;
            break;
        }
    }
    if (menus_.size() == 1) {
        storage.writeString(favourite_paths::current, menus_.first());
        checkNamed(menus_.first());
    }
    // With nothing kept, no replacement was written above, so the stored current name has to go
    // with its section.
    if (menus_.isEmpty())
        storage.deleteSection(favourite_paths::defaultSection);
}

} // namespace bordalys
