#include "cli/cli.h"

#include "settings/models.h"
#include "settings/settings_io.h"
#include "util/error.h"

namespace bordalys::cli {

namespace {

int cmdModel(CommandLine line) {
    const QString out = takeOption(line.options, "--out");
    const FrameSettings s = settingsFromArgs(line.options);
    expectNoMoreOptions(line.options);

    // An existing model is read first, so that the keys this program does not
    // write stay in it. A "Motif" or "Masque" model naming no picture gets
    // its fill tile (the frame colour) as its "_motif.jpg", as the editor does.
    const QImage tile = fillTileAfterLoad(s).value_or(QImage());
    const FrameSettings written = saveModelFile(out, s, tile, patternFileName(out));
    print("model: " + out);
    if (written.motifpath != s.motifpath)
        print("pattern: " + written.motifpath);
    printWritten(out);
    if (written.motifpath != s.motifpath)
        printWritten(written.motifpath);
    return 0;
}

} // namespace

const CommandSpec& modelCommand() {
    static const CommandSpec spec = [] {
        CommandSpec c;
        c.name = "model";
        c.summary =
            QString::fromUtf8("Écrit un modèle de cadre (.bdm) ; un modèle existant garde ses autres clés.");
        c.options = {
            {"--out", {}, "MODELE.bdm", QString::fromUtf8("le modèle à écrire"), false, true},
            {"--settings",
             {},
             "FICHIER",
             QString::fromUtf8("part d'un fichier de paramètres ou d'un modèle")},
            {"--user-settings", {}, {}, QString::fromUtf8("part du fichier de paramètres de la fenêtre")},
            {"--set", {}, "CHAMP=VALEUR", QString::fromUtf8("donne une valeur à un champ du cadre"), true},
        };
        c.description = QString::fromUtf8(
            "Un modèle « Motif » ou « Masque » sans image reçoit son « _motif.jpg » (la couleur du cadre).");
        c.run = cmdModel;
        return c;
    }();
    return spec;
}

} // namespace bordalys::cli
