#include "cli/cli.h"
#include "cli/output_checks.h"

#include "crop/crop_picture.h"
#include "session/session.h"
#include "util/error.h"

#include <charconv>
#include <cmath>

namespace bordalys::cli {
namespace {

// Selections are single-precision picture pixels; beyond 2^24 a float no
// longer holds every whole pixel.
constexpr double kCoordinateLimit = 16777216.0;

SelRect parseSelection(const QString& text) {
    const QStringList parts = text.split(',');
    const UsageError bad(
        QString::fromUtf8("--select attend quatre nombres L,T,R,B entre -%1 et %1, pas « %2 »")
            .arg(qint64(kCoordinateLimit))
            .arg(text));
    if (parts.size() != 4)
        throw bad;
    float v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const double d = parts[i].trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(d) || std::fabs(d) > kCoordinateLimit)
            throw bad;
        v[i] = float(d);
    }
    return {v[0], v[1], v[2], v[3]};
}

// The shortest decimal that reads back as the same single-precision value.
QString shortest(float v) {
    if (v == 0)
        return "0";
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    return QString::fromLatin1(buffer, end - buffer);
}

int formatItem(const QString& text) {
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 0 || n >= kSelectionFormatCount)
        throw UsageError(QString::fromUtf8("--format attend un numéro de format de 0 à %1, pas « %2 »")
                             .arg(kSelectionFormatCount - 1)
                             .arg(text));
    return n;
}

} // namespace

int cmdCrop(Args args) {
    const QString format = takeOption(args, "--format");
    const QString select = takeOption(args, "--select");
    const QString out = takeOption(args, "--out");
    const QString framed = takeOption(args, "--frame");
    if (args.isEmpty() || args[0].startsWith("-") || format.isEmpty())
        throw UsageError("usage : bordalys-cli crop PHOTO --format N [--select L,T,R,B] [--out RECADREE.jpg] "
                         "[--frame ENCADREE.jpg] [--no-orient] [--no-params] [--settings FICHIER] [--set "
                         "CHAMP=VALEUR ...]");
    const QString photo = args.takeFirst();
    const int item = formatItem(format);
    const std::optional<SelRect> selection =
        select.isEmpty() ? std::nullopt : std::optional(parseSelection(select));
    Session session;
    const FrameOptions options = takeFrameOptions(session, args);
    expectNoMoreOptions(args);
    if (!args.isEmpty())
        throw UsageError(QString::fromUtf8("argument en trop : %1").arg(args.first()));
    if (!out.isEmpty())
        refuseSourceAsOutput(photo, withJpgExtension(out));
    if (!framed.isEmpty())
        refuseSourceAsOutput(photo, framed);

    session.loadPattern();
    session.ouvrirfichier(photo);
    applyFrameSets(session, options);
    // As after a settings load in the program: the size typed is the user's.
    session.setTaillemaxuser(session.settings().taillemax);
    CropData crop = session.crop();
    crop.fmtsel = item;
    const FrameValues frame = frameValuesOf(session.settings());
    if (selection) {
        // Where a drag would leave it: the given rectangle fitted to the format.
        crop.rapportsel = formatRatio(item, crop.rapportorig, frame);
        crop.location = *selection;
        crop.ajusteselection();
    } else {
        crop.selectAll(frame);
    }
    const SelRect& s = crop.location;
    print(QString("selection: %1,%2,%3,%4")
              .arg(shortest(s.Left), shortest(s.Top), shortest(s.Right), shortest(s.Bottom)));
    print("status: " + selectionText(s));
    crop.recadrer();
    session.setCrop(crop);
    print(QString("cropped: %1x%2").arg(crop.imgrecadree.width()).arg(crop.imgrecadree.height()));
    if (!out.isEmpty())
        saveCroppedPhoto(crop.imgrecadree, session.photoPath(), withJpgExtension(out));
    if (framed.isEmpty())
        return 0;

    session.frameCrop();
    print(QString("taillemax: %1").arg(session.settings().taillemax));
    session.dessine();
    saveFramedAndPrint(session, framed);
    return 0;
}

} // namespace bordalys::cli
