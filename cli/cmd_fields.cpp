#include "cli/cli.h"

#include "exif/text_fields.h"
#include "session/session.h"

namespace bordalys::cli {

// Each caption field of the photo as its texts would show it, one
// "name: value" line each. The photo is framed first, with the same options
// as `render`, since the framed picture's size is a field too.
int cmdFields(Args args) {
    if (args.isEmpty() || args[0].startsWith("--"))
        throw UsageError("usage : bordalys-cli fields PHOTO [--no-orient] [--no-params] [--settings FICHIER] "
                         "[--set CHAMP=VALEUR ...]");
    const QString photo = args.takeFirst();
    Session session;
    const FrameOptions options = takeFrameOptions(session, args);
    expectNoMoreOptions(args);
    if (!args.isEmpty())
        throw UsageError(QString::fromUtf8("argument en trop : %1").arg(args.first()));
    openAndRender(session, photo, options);
    PhotoFields fields = readPhotoFields(session.donneesexif(), session.photoPath());
    fields.width = session.last().W;
    fields.height = session.last().H;
    for (const auto& [name, value] : fieldLines(fields))
        print(name + ": " + value);
    return 0;
}

} // namespace bordalys::cli
