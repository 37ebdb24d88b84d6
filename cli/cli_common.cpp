/*
 * Consumes command-line arguments piece by piece and turns them into frame settings, a session
 * ready to draw and printed result lines. The take functions remove what they recognise from the
 * argument list, so expectNoMoreOptions has to run after them: what still starts with "--" by then
 * is unknown. takeFrameOptions prepares the session and sets the --set values aside;
 * applyFrameSets lays them over the opened photo's settings, by itself or through openAndRender.
 * The print functions then write the results to standard output.
 */
#include "cli/cli.h"

#include "session/session.h"

#include "editor/control_values.h"
#include "exif/exif_list.h"
#include "exif/notes_image.h"
#include "exif/notes_settings.h"

#include "settings/settings_io.h"
#include "util/error.h"
#include "util/file_name_bytes.h"

#include <QFileInfo>
#include <cstdio>

namespace bordalys::cli {

// Removes the first match, so calling again yields the next occurrence; repeated options rely on
// that. With "--set A=1 --set=B=2" the first call returns "A=1" and the second "B=2". An absent
// option and an empty "--name=" both return an empty string.
QString takeOption(Args& args, const QString& name) {
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == name) {
            if (i + 1 >= args.size())
                throw UsageError(QString::fromUtf8("%1 attend une valeur").arg(name));
            const QString value = args[i + 1];
            args.remove(i, 2);
            return value;
        }
        // The added "=" keeps a longer option with the same beginning from matching. "--set=A=1"
        // gives "A=1", its own "=" intact.
        if (args[i].startsWith(name + "=")) {
            const QString value = args[i].mid(name.size() + 1);
            args.remove(i);
            return value;
        }
    }
    return {};
}

// Repetitions all go at once, so a flag given twice leaves nothing for expectNoMoreOptions to
// reject.
bool takeFlag(Args& args, const QString& name) {
    return args.removeAll(name) > 0;
}

// The first bad assignment throws with the earlier ones already in state, so callers here pass a
// state of their own and use its settings only on success.
void applySetOptions(Args& args, EditorState& state) {
    for (QString assignment = takeOption(args, "--set"); !assignment.isEmpty();
         assignment = takeOption(args, "--set")) {
        const qsizetype eq = assignment.indexOf('=');
        // A missing "=" gives -1 and an empty field name gives 0; both are refused. The first "="
        // splits: "A=b=c" is field A with value "b=c", and "A=" passes on an empty value.
        if (eq <= 0)
            throw UsageError(QString::fromUtf8("--set attend CHAMP=VALEUR, pas « %1 »").arg(assignment));
        // Each as its control's change in the editor, in the order given.
        const QString error = changeControl(state, assignment.left(eq), assignment.mid(eq + 1));
        if (!error.isEmpty())
            throw UsageError(error);
    }
}

// The file comes first and --set second, so an assignment wins over the file. Without --settings
// the assignments start from a default EditorState.
FrameSettings settingsFromArgs(Args& args) {
    EditorState state;
    const QString file = takeOption(args, "--settings");
    if (!file.isEmpty()) {
        // A settings storage takes a missing file for an empty one; from a
        // script, a missing file is a mistyped name.
        enforce(QFileInfo(file).isFile(),
                QString::fromUtf8("Fichier de paramètres introuvable : « %1 »").arg(file));
        chargevaleurs(IniStorage(file), state);
    }
    applySetOptions(args, state);
    applyControlLocks(state);
    return state.settings;
}

void expectNoMoreOptions(const Args& args) {
    for (const QString& a : args)
        if (a.startsWith("--"))
            throw UsageError(QString::fromUtf8("option inconnue : %1").arg(a));
}

std::vector<OptionSpec> frameOptionSpecs() {
    const auto u = [](const char* text) { return QString::fromUtf8(text); };
    return {
        {"--settings", {}, u("FICHIER"), u("applique un fichier de paramètres ou un modèle de cadre (.bdm)")},
        {"--user-settings",
         {},
         {},
         u("applique le fichier de paramètres de la fenêtre (à la place de --settings)")},
        {"--set",
         {},
         u("CHAMP=VALEUR"),
         u("donne une valeur à un champ du cadre, après tout le reste"),
         true},
        {"--no-params", {}, {}, u("n'applique pas le « .bdc » de la photo")},
        {"--favori", {}, u("NOM"), u("le favori EXIF du fichier de paramètres pour le bloc EXIF")},
        {"--comment", {}, u("TEXTE"), u("le commentaire du bloc EXIF")},
        {"--no-orient", {}, {}, u("n'oriente pas la photo d'après son EXIF")},
    };
}

OptionSpec fullDecodeOptionSpec() {
    return {"--full-decode",
            {},
            {},
            QString::fromUtf8("décode la photo entière, même quand le cadre en demande moins")};
}

// Decides by the last suffix in any case, so "a.JPG" is Jpeg. The file need not exist, which lets
// commands refuse a name before doing any work.
OutputKind checkOutputName(const QString& path, const QString& option, bool pngToo) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == "jpg" || suffix == "jpeg")
        return OutputKind::Jpeg;
    if (pngToo && suffix == "png")
        return OutputKind::Png;
    throw UsageError(QString::fromUtf8("%1 « %2 » : le nom doit finir par %3")
                         .arg(option, path, pngToo ? ".png, .jpg ou .jpeg" : ".jpg ou .jpeg"));
}

void printWritten(const QString& path) {
    print("written: " + path);
}

// Nothing is flushed here; a caller that needs its lines out at once, like the batch report,
// flushes stdout itself.
void print(const QString& line) {
    const QByteArray bytes = encodeFileName(line); // a file name's own bytes
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
}

QStringList renderLines(const RenderResult& r) {
    const TRect& p = r.rectphoto;
    QStringList lines{QString("result: %1x%2").arg(r.result.width()).arg(r.result.height()),
                      QString("rectphoto: %1,%2,%3,%4").arg(p.Left).arg(p.Top).arg(p.Right).arg(p.Bottom),
                      QString("taillemax: %1").arg(r.taillemax)};
    // The status text is substituted last, so a "%1" inside it is not taken for a placeholder.
    for (int i = 0; i < r.status.size(); ++i)
        lines << QString("status%1: %2").arg(i).arg(r.status[i]);
    return lines;
}

void printRender(const RenderResult& r) {
    for (const QString& line : renderLines(r))
        print(line);
}

// The session must have been drawn already, since the render lines come from session.last(). If
// saving throws, none of these lines is printed.
void saveFramedAndPrint(Session& session, const QString& out) {
    session.setOutputPath(out);
    const SaveOutcome saved = session.enregistrerfichier();
    printRender(session.last());
    print(QString("quality: %1").arg(saved.quality));
    print(QString("bytes: %1").arg(saved.bytes));
    print(QString("size: %1x%2").arg(saved.size.width()).arg(saved.size.height()));
}

namespace {

// The value of "--name VALUE" (or "--name=VALUE") left in args.
QString peekOption(const Args& args, const QString& name) {
    // takeOption edits the list it is given; the copy leaves the caller's option in place for a
    // later reader.
    Args copy = args;
    return takeOption(copy, name);
}

} // namespace

// Installs a callback instead of drawing now, because the lines depend on the photo the session
// holds when it asks. The callback refers to session and must not outlive it; it keeps its own
// hold on the notes, comment and look. options.notes must be set beforehand, as it is dereferenced
// here.
void drawNotesFrom(Session& session, const FrameOptions& options) {
    const auto notes = options.notes;
    NotesSettings look;
    if (notes->settings)
        readNotesSettings(*notes->settings, look);
    const QString memo = options.comment;
    session.setNotesSource([&session, notes, memo, look] {
        // Only the EXIF block shows it: a frame without one draws none.
        if (!session.settings().infosexifs)
            return Bitmap32();
        const QStringList lines = litexif(session.donneesexif());
        return creenote(selectedLines(lines, chosenLines(*notes, lines)), memo, look);
    });
}

// --settings is only peeked at because two readers need it: the EXIF listing, through notesArgs,
// and settingsFromArgs, which finally removes it. The --set values are checked but not applied;
// that waits for the photo to be open.
FrameOptions takeFrameOptions(Session& session, Args& args) {
    FrameOptions options;
    Args notesArgs;
    if (const QString file = peekOption(args, "--settings"); !file.isEmpty())
        notesArgs << "--settings" << file;
    if (const QString favourite = takeOption(args, "--favori"); !favourite.isEmpty())
        notesArgs << "--favori" << favourite;
    options.notes =
        std::make_shared<const ExifListing>(takeExifListing(notesArgs, FavouriteDefault::Current));
    options.comment = takeOption(args, "--comment");
    drawNotesFrom(session, options);
    session.setAutoorient(!takeFlag(args, "--no-orient"));
    session.setUsesPhotoParameters(!takeFlag(args, "--no-params"));
    for (QString a = takeOption(args, "--set"); !a.isEmpty(); a = takeOption(args, "--set"))
        options.sets << a;
    // Checked now, so that a mistyped field stops before any photo is read.
    for (const QString& a : options.sets) {
        const qsizetype eq = a.indexOf('=');
        if (eq <= 0)
            throw UsageError(QString::fromUtf8("--set attend CHAMP=VALEUR, pas « %1 »").arg(a));
        if (const QString error = controlValueError(a.left(eq), a.mid(eq + 1)); !error.isEmpty())
            throw UsageError(error);
    }
    // The assignments gathered above are out of args by now, so they are not applied at this
    // point.
    session.setSettings(settingsFromArgs(args));
    session.refreshFillTile();
    return options;
}

void openAndRender(Session& session, const QString& photo, const FrameOptions& options, bool fullDecode) {
    session.setKeepScaledPhotos(false); // one render: nothing to reuse
    session.loadPattern();
    session.loadMask();
    // Works out ahead of time the settings applyFrameSets will give after the opening, so the two
    // must apply the same steps. Otherwise the photo could be decoded for a frame other than the
    // one drawn.
    if (!fullDecode)
        session.setShrinkOnLoad(
            [sets = options.sets](const EditorState& opened) -> std::optional<FrameSettings> {
                EditorState state = opened;
                Args args;
                for (const QString& a : sets)
                    args << "--set" << a;
                applySetOptions(args, state); // checked already: cannot fail
                applyControlLocks(state);
                return state.settings;
            });
    session.ouvrirfichier(photo);
    applyFrameSets(session, options);
    session.dessine();
}

// Edits a copy and hands it over once the assignments have succeeded, so a throw leaves the
// session's settings as they were. The tile, pattern and mask are refreshed after setSettings so
// that they follow the new values.
void applyFrameSets(Session& session, const FrameOptions& options) {
    if (options.sets.isEmpty())
        return;
    // Given on the command line, they have the last word, over the photo's
    // own parameters too.
    EditorState state = session.editor();
    Args sets;
    for (const QString& a : options.sets)
        sets << "--set" << a;
    applySetOptions(sets, state);
    applyControlLocks(state);
    session.setSettings(state.settings);
    session.refreshFillTile();
    session.loadPattern();
    session.loadMask();
}

} // namespace bordalys::cli
