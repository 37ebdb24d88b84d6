#include "cli/cli.h"

#include "output/save_framed.h"
#include "platform/picture_loader.h"
#include "util/error.h"

namespace bordalys::cli {

int cmdFrame(Args args) {
    QString out = takeOption(args, "-o");
    if (out.isEmpty())
        out = takeOption(args, "--out");
    const QString tailleko = takeOption(args, "--tailleko");
    if (!tailleko.isEmpty())
        args << "--set"
             << "tailleko=" + tailleko;
    FrameSettings s;
    applySetOptions(args, s);
    expectNoMoreOptions(args);
    if (args.size() != 1)
        throw UsageError(
            "usage : bordalys-cli frame PHOTO -o SORTIE.jpg [--tailleko N] [--set CHAMP=VALEUR ...]");
    if (out.isEmpty())
        throw UsageError("-o SORTIE.jpg est obligatoire");

    const QString photo = args[0];
    RenderInputs in;
    in.photosource = loadPicture(photo);
    in.photoorigSize = in.photosource.size();
    const RenderResult r = dessine(s, in);
    enforce(r.rendered, "Rien à encadrer.");
    const SaveOutcome saved = enregistrerfichier(r.result, s.tailleko, photo, out);

    printRender(r);
    print(QString("quality: %1").arg(saved.quality));
    print(QString("bytes: %1").arg(saved.bytes));
    print(QString("size: %1x%2").arg(saved.size.width()).arg(saved.size.height()));
    return 0;
}

} // namespace bordalys::cli
