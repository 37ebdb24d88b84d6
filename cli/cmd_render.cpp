#include "cli/cli.h"
#include "cli/output_checks.h"

#include "output/png_writer.h"
#include "session/session.h"
#include "util/error.h"

#include <QSaveFile>

namespace bordalys::cli {

int cmdRender(Args args) {
    const QString out = takeOption(args, "--out");
    if (args.isEmpty() || args[0].startsWith("--"))
        throw UsageError("usage : bordalys-cli render PHOTO --out RESULTAT.png [--no-orient] [--full-decode] "
                         "[--no-params] "
                         "[--settings FICHIER] "
                         "[--set CHAMP=VALEUR ...]");
    const QString photo = args.takeFirst();
    const bool fullDecode = takeFlag(args, "--full-decode");
    Session session;
    const FrameOptions options = takeFrameOptions(session, args);
    expectNoMoreOptions(args);
    if (!args.isEmpty())
        throw UsageError(QString::fromUtf8("argument en trop : %1").arg(args.first()));
    if (out.isEmpty())
        throw UsageError("--out RESULTAT.png est obligatoire");
    refuseSourceAsOutput(photo, out);
    openAndRender(session, photo, options, fullDecode);
    // Through a temporary file renamed over the target, as every file the
    // program writes (in place only where the folder refuses it).
    QSaveFile file(out);
    file.setDirectWriteFallback(true);
    const auto fail = [&](const QString& reason) {
        return Error(QString::fromUtf8("Impossible d'écrire « %1 » : %2").arg(out, reason));
    };
    if (!file.open(QIODevice::WriteOnly))
        throw fail(file.errorString());
    try {
        writePng(session.last().result, file);
    } catch (const Error& e) {
        throw fail(e.message());
    }
    if (!file.commit())
        throw fail(file.errorString());
    printRender(session.last());
    return 0;
}

} // namespace bordalys::cli
