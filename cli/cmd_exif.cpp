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
    for (const QString& name : storedFavourites(settings))
        if (name.compare(typed, Qt::CaseInsensitive) == 0)
            return name;
    throw UsageError(QString::fromUtf8("Favori inconnu : « %1 »").arg(typed));
}

} // namespace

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

std::vector<bool> chosenLines(const ExifListing& listing, const QStringList& lines) {
    const IniStorage empty;
    const IniStorage& settings = listing.settings ? *listing.settings : empty;
    if (!listing.favourite.isEmpty())
        return favouriteSelection(settings, listing.favourite, lines);
    if (listing.whenNoFavourite == FavouriteDefault::Current) {
        // As the main window applies the checked favourite after opening; the
        // build may set the current favourite, in this copy only.
        IniStorage copy = settings;
        copy.setAutoFlush(false);
        FavouritesMenu menu;
        menu.build(copy);
        return menu.selection(copy, lines);
    }
    return std::vector<bool>(size_t(lines.size()), true);
}

void readExifListing(ExifListing& listing, const QString& photo) {
    listing.photo = photo;
    listing.reader.readFile(photo);
    listing.lines = litexif(listing.reader);
    listing.selected = chosenLines(listing, listing.lines);
}

void checkPhotoWasRead(const ExifListing& listing) {
    if (!QFileInfo(listing.photo).isFile())
        throw Error(QString::fromUtf8("Photo introuvable : « %1 »").arg(listing.photo));
    if (listing.reader.status().isEmpty())
        throw Error(QString::fromUtf8("Impossible de lire la photo « %1 »").arg(listing.photo));
}

// The list, one line per entry; with --favori, only the lines it selects.
int cmdExif(Args args) {
    ExifListing listing = takeExifListing(args, FavouriteDefault::AllLines);
    expectNoMoreOptions(args);
    if (args.size() != 1)
        throw UsageError("usage : bordalys-cli exif PHOTO [--settings FICHIER] [--favori NOM]");
    readExifListing(listing, args.first());
    for (const QString& line : selectedLines(listing.lines, listing.selected))
        print(line);
    checkPhotoWasRead(listing);
    return 0;
}

} // namespace bordalys::cli
