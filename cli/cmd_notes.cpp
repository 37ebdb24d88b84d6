#include "cli/cli.h"

#include "exif/exif_list.h"
#include "exif/notes_image.h"
#include "exif/notes_save.h"
#include "output/save_framed.h"
#include "util/error.h"

#include <QBuffer>
#include <QFileInfo>

namespace bordalys::cli {

namespace {

void writeNotes(const Bitmap32& notes, const QString& out) {
    const QString suffix = QFileInfo(out).suffix().toLower();
    if (suffix == "jpg" || suffix == "jpeg") {
        saveNotesImage(notes, out); // what "Enregistrer Imagette Infos Exifs..." writes
        return;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!notes.image().save(&buffer, "PNG"))
        throw Error(QString::fromUtf8("Impossible d'écrire « %1 »").arg(out));
    writeWholeFile(out, png);
}

} // namespace

// The notes image of the lines a favourite selects (the current one of the
// settings file without --favori) and the comments, as the main window draws
// it with the file's notes settings; prints its size.
int cmdNotes(Args args) {
    const QString out = takeOption(args, "--out");
    const QString comment = takeOption(args, "--comment");
    ExifListing listing = takeExifListing(args, FavouriteDefault::Current);
    expectNoMoreOptions(args);
    if (args.size() != 1 || out.isEmpty())
        throw UsageError(
            "usage : bordalys-cli notes PHOTO --out NOTES.png [--settings FICHIER] [--favori NOM] "
            "[--comment TEXTE]");
    NotesSettings settings;
    if (listing.settings)
        readNotesSettings(*listing.settings, settings);
    readExifListing(listing, args.first());
    checkPhotoWasRead(listing);
    const Bitmap32 notes = creenote(selectedLines(listing.lines, listing.selected), comment, settings);
    writeNotes(notes, out);
    print(QString("size: %1x%2").arg(notes.width()).arg(notes.height()));
    return 0;
}

} // namespace bordalys::cli
