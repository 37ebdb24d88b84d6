#include "cli/cli.h"

#include "session/session.h"
#include "util/error.h"

namespace bordalys::cli {

int cmdFrame(Args args) {
    QString out = takeOption(args, "-o");
    if (out.isEmpty()) out = takeOption(args, "--out");
    const QString tailleko = takeOption(args, "--tailleko");
    if (!tailleko.isEmpty()) args << "--set" << "tailleko=" + tailleko;
    if (args.isEmpty() || args[0].startsWith("-"))
        throw UsageError("usage : bordalys-cli frame PHOTO -o SORTIE.jpg [--tailleko N] [--no-orient] "
                         "[--settings FICHIER] [--set CHAMP=VALEUR ...]");
    const QString photo = args.takeFirst();
    Session session;
    takeFrameOptions(session, args);
    expectNoMoreOptions(args);
    if (!args.isEmpty()) throw UsageError(QString::fromUtf8("argument en trop : %1").arg(args.first()));
    if (out.isEmpty()) throw UsageError("-o SORTIE.jpg est obligatoire");

    openAndRender(session, photo);
    saveFramedAndPrint(session, out);
    return 0;
}

} // namespace bordalys::cli
