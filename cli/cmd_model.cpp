#include "cli/cli.h"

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
    // write stay in it.
    IniStorage storage(out);
    if (!enregistrevaleurs(storage, s))
        throw Error(QString::fromUtf8("Impossible d'écrire le modèle « %1 »").arg(out));
    print("model: " + out);
    return 0;
}

} // namespace bordalys::cli
