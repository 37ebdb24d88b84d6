#include "cli/cli.h"
#include "cli/output_checks.h"

#include "session/session.h"
#include "settings/models.h"
#include "util/error.h"

namespace bordalys::cli {

int cmdFrame(Args args) {
    QString out = takeOption(args, "-o");
    if (out.isEmpty())
        out = takeOption(args, "--out");
    const QString tailleko = takeOption(args, "--tailleko");
    const bool saveParams = takeFlag(args, "--save-params");
    if (!tailleko.isEmpty())
        args << "--set"
             << "tailleko=" + tailleko;
    if (args.isEmpty() || args[0].startsWith("-"))
        throw UsageError("usage : bordalys-cli frame PHOTO -o SORTIE.jpg [--tailleko N] [--save-params] "
                         "[--no-orient] [--full-decode] "
                         "[--settings FICHIER] [--set CHAMP=VALEUR ...]");
    const QString photo = args.takeFirst();
    const bool fullDecode = takeFlag(args, "--full-decode");
    Session session;
    const FrameOptions options = takeFrameOptions(session, args);
    expectNoMoreOptions(args);
    if (!args.isEmpty())
        throw UsageError(QString::fromUtf8("argument en trop : %1").arg(args.first()));
    if (out.isEmpty())
        throw UsageError("-o SORTIE.jpg est obligatoire");
    refuseSourceAsOutput(photo, out);

    openAndRender(session, photo, options, fullDecode);
    saveFramedAndPrint(session, out);
    if (saveParams) {
        // As the editor's "Enregistrer la Photo Encadrée et ses Paramètres":
        // only once the photo was written, beside the source.
        session.savePhotoParameters();
        print("params: " + perPhotoFileName(session.photoPath()));
    }
    return 0;
}

} // namespace bordalys::cli
