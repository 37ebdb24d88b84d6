/*
 * Draws the notes image of one photo and writes it as PNG or JPEG. The output name is checked and
 * the options used up before the photo is read. The listing then supplies both the notes settings
 * and the selected lines, which creenote turns into a picture together with the comment.
 */
#include "cli/cli.h"

#include "exif/exif_list.h"
#include "exif/notes_image.h"
#include "exif/notes_save.h"
#include "output/save_framed.h"
#include "util/error.h"

#include <QBuffer>

namespace bordalys::cli {

namespace {

// JPEG goes through the program's own notes writer; PNG is encoded in memory and then written in
// one go.
void writeNotes(const Bitmap32& notes, const QString& out, OutputKind kind) {
    if (kind == OutputKind::Jpeg) {
        saveNotesImage(notes, out); // what "Enregistrer Imagette Infos Exifs..." writes
        return;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A failed encoding throws here, before the target file is touched.
    if (!notes.image().save(&buffer, "PNG"))
        throw Error(QString::fromUtf8("Impossible d'écrire « %1 »").arg(out));
    writeWholeFile(out, png);
}

// The notes image of the lines a favourite selects (the current one of the
// settings file without --favori) and the comments, as the main window draws
// it with the file's notes settings; prints its size.
int cmdNotes(CommandLine line) {
    const QString out = takeOption(line.options, "--out");
    // The extension decides the format, and a wrong one stops the command before any reading.
    const OutputKind kind = checkOutputName(out, "--out", true);
    const QString comment = takeOption(line.options, "--comment");
    ExifListing listing = takeExifListing(line.options, FavouriteDefault::Current);
    expectNoMoreOptions(line.options);
    NotesSettings settings;
    // Without a settings file, the defaults of NotesSettings stand.
    if (listing.settings)
        readNotesSettings(*listing.settings, settings);
    // Fills the lines that selectedLines filters below, so it must come before the drawing.
    readExifListing(listing, line.operands.first());
    checkPhotoWasRead(listing);
    const Bitmap32 notes = creenote(selectedLines(listing.lines, listing.selected), comment, settings);
    writeNotes(notes, out, kind);
    // Printed after the write, so a failed write leaves no size line on the output.
    print(QString("size: %1x%2").arg(notes.width()).arg(notes.height()));
    printWritten(out);
    return 0;
}

} // namespace

const CommandSpec& notesCommand() {
    static const CommandSpec spec = [] {
        CommandSpec c;
        c.name = "notes";
        c.summary =
            QString::fromUtf8("Dessine l'imagette des notes : les lignes EXIF d'un favori, le commentaire.");
        c.operands = "PHOTO";
        c.minOperands = c.maxOperands = 1;
        c.options = {
            {"--out",
             {},
             "NOTES.png",
             QString::fromUtf8("l'imagette : .png, ou .jpg et .jpeg (le JPEG de qualité 80 du programme)"),
             false,
             true}};
        for (const OptionSpec& o : listingOptionSpecs())
            c.options.push_back(o);
        c.options.push_back(
            {"--comment", {}, QString::fromUtf8("TEXTE"), QString::fromUtf8("le commentaire")});
        c.description = QString::fromUtf8(
            "Sans --favori, le favori courant du fichier de paramètres ; affiche « size: LxH »,\n"
            "puis « written: NOTES ».");
        c.run = cmdNotes;
        return c;
    }();
    return spec;
}

} // namespace bordalys::cli
