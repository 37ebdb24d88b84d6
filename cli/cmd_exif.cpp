/*
 * Reads a photo's EXIF entries and decides which lines to show: a named favourite's, the current
 * favourite's or the whole list. takeExifListing records the choice without touching a photo,
 * readExifListing fills in the lines, and chosenLines applies the choice to one list. Frames reuse
 * the first and last of these for their EXIF block, so a change in selection shows there as well
 * as in the exif command.
 */
#include "cli/cli.h"

#include "exif/exif_list.h"
#include "exif/favourites.h"
#include "util/error.h"

#include <QFileInfo>

namespace bordalys::cli {

namespace {

IniStorage settingsFile(const QString& path) {
    // A settings storage takes a missing file for an empty one; from a
    // script, a missing file is a mistyped name.
    if (!QFileInfo(path).isFile())
        throw UsageError(QString::fromUtf8("Fichier de paramètres introuvable : « %1 »").arg(path));
    return IniStorage(path);
}

// The stored name that `typed` names, in any case.
QString storedFavourite(const IniStorage& settings, const QString& typed) {
    // Returns the stored spelling, which later lookups then use, whatever case was typed. Of two
    // names differing only in case, the first wins.
    for (const QString& name : storedFavourites(settings))
        if (name.compare(typed, Qt::CaseInsensitive) == 0)
            return name;
    throw UsageError(QString::fromUtf8("Favori inconnu : « %1 »").arg(typed));
}

} // namespace

// whenNoFavourite is the caller's fallback when --favori is absent: the exif command asks for the
// whole list, frames for the current favourite.
ExifListing takeExifListing(Args& args, FavouriteDefault whenNoFavourite) {
    const QString settingsPath = takeOption(args, "--settings");
    const QString favourite = takeOption(args, "--favori");
    ExifListing listing;
    if (!settingsPath.isEmpty())
        listing.settings = settingsFile(settingsPath);
    if (!favourite.isEmpty()) {
        if (!listing.settings)
            throw UsageError("--favori NOM demande --settings FICHIER");
        listing.favourite = storedFavourite(*listing.settings, favourite);
    }
    listing.whenNoFavourite = whenNoFavourite;
    return listing;
}

// A named favourite comes first, then the caller's fallback. Without a settings file an empty
// storage is used, so the current-favourite case still builds its menu.
std::vector<bool> chosenLines(const ExifListing& listing, const QStringList& lines) {
    const IniStorage empty;
    const IniStorage& settings = listing.settings ? *listing.settings : empty;
    if (!listing.favourite.isEmpty())
        return favouriteSelection(settings, listing.favourite, lines);
    if (listing.whenNoFavourite == FavouriteDefault::Current) {
        // As the main window applies the checked favourite after opening; the
        // build may set the current favourite, in this copy only.
        IniStorage copy = settings;
        // Set before the build, so that what the build changes is not flushed out of this copy.
        copy.setAutoFlush(false);
        FavouritesMenu menu;
        menu.build(copy);
        // Asked of the copy, not of settings, because the current favourite may have been set
        // there by the build.
        return menu.selection(copy, lines);
    }
    return std::vector<bool>(size_t(lines.size()), true);
}

// The order matters: the lines come from the reader, and the selection is made for those lines. A
// failed read is not reported here; checkPhotoWasRead does that.
void readExifListing(ExifListing& listing, const QString& photo) {
    listing.photo = photo;
    listing.reader.readFile(photo);
    listing.lines = litexif(listing.reader);
    listing.selected = chosenLines(listing, listing.lines);
}

// Goes from the most precise cause to the least. A missing path is not a file either, so testing
// isFile first would call it a folder.
void checkPhotoWasRead(const ExifListing& listing) {
    const QFileInfo info(listing.photo);
    if (!info.exists())
        throw Error(QString::fromUtf8("Impossible de lire l'image « %1 ».\nLe fichier n'existe pas.")
                        .arg(listing.photo));
    if (!info.isFile())
        throw Error(QString::fromUtf8("Impossible de lire l'image « %1 ».\nC'est un dossier, pas une photo.")
                        .arg(listing.photo));
    if (listing.reader.status().isEmpty())
        throw Error(QString::fromUtf8("Impossible de lire la photo « %1 »").arg(listing.photo));
}

namespace {

// The list, one line per entry; with --favori, only the lines it selects.
int cmdExif(CommandLine line) {
    ExifListing listing = takeExifListing(line.options, FavouriteDefault::AllLines);
    expectNoMoreOptions(line.options);
    readExifListing(listing, line.operands.first());
    for (const QString& l : selectedLines(listing.lines, listing.selected))
        print(l);
    // Comes after the printing, so any lines obtained are out even when this throws.
    checkPhotoWasRead(listing);
    return 0;
}

} // namespace

std::vector<OptionSpec> listingOptionSpecs() {
    return {
        {"--settings", {}, "FICHIER", QString::fromUtf8("le fichier de paramètres de ses favoris")},
        {"--user-settings", {}, {}, QString::fromUtf8("le fichier de paramètres de la fenêtre")},
        {"--favori", {}, "NOM", QString::fromUtf8("les lignes que choisit ce favori")},
    };
}

const CommandSpec& exifCommand() {
    static const CommandSpec spec = [] {
        CommandSpec c;
        c.name = "exif";
        c.summary = QString::fromUtf8("Affiche la liste EXIF de la photo comme la fenêtre principale.");
        c.operands = "PHOTO";
        c.minOperands = c.maxOperands = 1;
        c.options = listingOptionSpecs();
        c.description = QString::fromUtf8(
            "Une ligne par entrée ; avec --favori, seulement celles que ce favori choisit.");
        c.run = cmdExif;
        // cmdExif creates no Session and renders nothing.
        c.draws = false;
        return c;
    }();
    return spec;
}

} // namespace bordalys::cli
