#include "cli/cli.h"

#include "settings/models.h"
#include "settings/settings_io.h"
#include "util/error.h"

namespace bordalys::cli {

int cmdModel(Args args) {
    const QString out = takeOption(args, "--out");
    const FrameSettings s = settingsFromArgs(args);
    expectNoMoreOptions(args);
    if (!args.isEmpty() || out.isEmpty())
        throw UsageError(
            "usage : bordalys-cli model --out MODELE.bdm [--settings FICHIER] [--set CHAMP=VALEUR ...]");

    // An existing model is read first, so that the keys this program does not
    // write stay in it. A "Motif" or "Masque" model naming no picture gets
    // its fill tile (the frame colour) as its "_motif.jpg", as the editor does.
    const QImage tile = fillTileAfterLoad(s).value_or(QImage());
    const FrameSettings written = saveModelFile(out, s, tile, patternFileName(out));
    print("model: " + out);
    if (written.motifpath != s.motifpath)
        print("pattern: " + written.motifpath);
    return 0;
}

} // namespace bordalys::cli
