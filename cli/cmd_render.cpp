#include "cli/cli.h"

#include "platform/picture_loader.h"
#include "render/dessine.h"
#include "util/error.h"

namespace bordalys::cli {

int cmdRender(Args args) {
    const QString out = takeOption(args, "--out");
    const FrameSettings s = settingsFromArgs(args);
    expectNoMoreOptions(args);
    if (args.size() != 1)
        throw UsageError("usage : bordalys-cli render PHOTO --out RESULTAT.png [--settings FICHIER] [--set CHAMP=VALEUR ...]");
    if (out.isEmpty()) throw UsageError("--out RESULTAT.png est obligatoire");

    RenderInputs in;
    in.photosource = loadPicture(args[0]);
    in.photoorigSize = in.photosource.size();
    const RenderResult r = dessine(s, in);
    if (!r.result.image().save(out))
        throw Error(QString::fromUtf8("Impossible d'écrire « %1 »").arg(out));

    printRender(r);
    return 0;
}

} // namespace bordalys::cli
