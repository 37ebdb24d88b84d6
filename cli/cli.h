#pragma once
// bordalys-cli: the core driven from scripts. Each command is one function;
// bad arguments throw UsageError (exit status 2), failures Error (status 1).

#include "cli/command_line.h"
#include "exif/exif_reader.h"
#include "render/dessine.h"
#include "settings/editor_state.h"
#include "settings/frame_settings.h"
#include "settings/ini_storage.h"

#include <QStringList>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace bordalys {
class Session;
}

namespace bordalys::cli {

// Takes "--name VALUE" (or "--name=VALUE") out of args; empty when absent.
QString takeOption(Args& args, const QString& name);
bool takeFlag(Args& args, const QString& name);
// Applies every "--set FIELD=VALUE" in args to the state, each as its
// control's change in the editor (editor/control_values.h), and removes them.
void applySetOptions(Args& args, EditorState& state);
// The defaults, then "--settings FILE" (a settings file or a frame model,
// applied as the editor applies it), then every "--set"; all taken out of args.
FrameSettings settingsFromArgs(Args& args);
void expectNoMoreOptions(const Args& args);

void print(const QString& line);
// The render's lines: result size, rectphoto, the rewritten taillemax and the
// four status texts; printRender prints them.
QStringList renderLines(const RenderResult& r);
void printRender(const RenderResult& r);

// Writes the last render to `out` as the program saves a framed photo, then
// prints the render's lines and the quality, bytes and size saved.
void saveFramedAndPrint(Session& session, const QString& out);

// A photo's EXIF list and the lines chosen from it, for `exif` and `notes`,
// and for the EXIF block of `render` and `frame`.
enum class FavouriteDefault {
    AllLines, // without --favori every line is taken
    Current,  // without --favori the settings' current favourite chooses, as after an opening
};
struct ExifListing {
    std::optional<IniStorage> settings; // --settings
    QString favourite;                  // --favori, as stored
    FavouriteDefault whenNoFavourite = FavouriteDefault::AllLines;
    QString photo;
    ExifReader reader;
    QStringList lines;
    std::vector<bool> selected;
};
// --settings, --user-settings and --favori, for the commands' tables.
std::vector<OptionSpec> listingOptionSpecs();
// Takes --settings and --favori out of args; bad ones throw UsageError.
ExifListing takeExifListing(Args& args, FavouriteDefault whenNoFavourite);
// Which of the lines the listing's favourite (or its default) chooses.
std::vector<bool> chosenLines(const ExifListing& listing, const QStringList& lines);
// Reads the photo, builds its list and the selection.
void readExifListing(ExifListing& listing, const QString& photo);
// Throws Error for a photo that is missing or could not be read.
void checkPhotoWasRead(const ExifListing& listing);

// What the frame options leave for after the opening: the --set values, and
// what the EXIF block shows (the favourite's lines and the --comment memo).
struct FrameOptions {
    QStringList sets;
    std::shared_ptr<const ExifListing> notes;
    QString comment;
};
// The session's notes source: the notes image the main window would draw for
// the opened photo (the lines the favourite chooses, the memo, the notes
// settings of the settings file), so that the EXIF block shows them.
void drawNotesFrom(Session& session, const FrameOptions& options);
// Takes the frame options (--settings, --set, --no-orient, --no-params,
// --favori, --comment) out of args: the settings file goes into the session at
// once, the --set values (checked here) wait for the opening.
FrameOptions takeFrameOptions(Session& session, Args& args);
// Opens the photo the way the program does (its own ".bdc" applied unless
// --no-params), then the --set values, and renders; the session then holds
// the photo and the result. The photo is shrunk on load for that render
// unless fullDecode (--full-decode) asks for every pixel.
void openAndRender(Session& session, const QString& photo, const FrameOptions& options,
                   bool fullDecode = false);
// The --set values over what the session holds (after the opening).
void applyFrameSets(Session& session, const FrameOptions& options);

// The options of takeFrameOptions, for the commands' tables.
std::vector<OptionSpec> frameOptionSpecs();
// --full-decode, of frame, render and batch: every pixel decoded.
OptionSpec fullDecodeOptionSpec();

// What an output's extension names. checkOutputName throws UsageError, before
// any work, for an extension the command cannot write ("--out" names the option).
enum class OutputKind { Png, Jpeg };
OutputKind checkOutputName(const QString& path, const QString& option, bool pngToo);
// The last lines of a command that writes: one per file, in the order written.
void printWritten(const QString& path);

// The commands, in the order of the overview.
const CommandSpec& renderCommand();
const CommandSpec& frameCommand();
const CommandSpec& cropCommand();
const CommandSpec& modelCommand();
const CommandSpec& exifCommand();
const CommandSpec& notesCommand();
const CommandSpec& formatsCommand();
const CommandSpec& batchCommand();
const CommandSpec& fieldsCommand();

} // namespace bordalys::cli
