/*
 * Crops one photo to a numbered format, starting from a given rectangle or the whole picture, and
 * can save the crop, the framed crop or both. Options and output names are checked before the
 * photo is opened, so a mistyped command stops early. The selection is worked out on a copy of the
 * session's CropData, which setCrop must hand back before frameCrop and dessine can frame it.
 */
#include "cli/cli.h"
#include "cli/output_checks.h"

#include "crop/crop_picture.h"
#include "crop/selection_formats.h"
#include "session/session.h"
#include "util/error.h"

#include <charconv>
#include <cmath>

namespace bordalys::cli {

namespace {

// Selections are single-precision picture pixels; beyond 2^24 a float no
// longer holds every whole pixel.
constexpr double kCoordinateLimit = 16777216.0;

// Expects one argument such as "10, 20, 300, 200"; spaces around the numbers are trimmed. "1,2,,4"
// still splits into four parts, and its empty one fails as a number.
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
        // The finite test is needed besides the range: a NaN compares false with the limit and
        // would pass it.
        if (!ok || !std::isfinite(d) || std::fabs(d) > kCoordinateLimit)
            throw bad;
        v[i] = float(d);
    }
    return {v[0], v[1], v[2], v[3]};
}

// The shortest decimal that reads back as the same single-precision value.
QString shortest(float v) {
    // Negative zero equals 0 too, so it prints as "0" and not "-0".
    if (v == 0)
        return "0";
    char buffer[32];
    // Working on the float itself gives "0.1" for 0.1f, where a widened double would show the
    // rounding digits. to_chars writes no terminating null, hence the explicit length.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    return QString::fromLatin1(buffer, end - buffer);
}

// An omitted --format arrives as an empty string, which toInt refuses, so it ends in the same
// error.
int formatItem(const QString& text) {
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 0 || n >= kSelectionFormatCount)
        throw UsageError(QString::fromUtf8("--format attend un numéro de format de 0 à %1, pas « %2 »")
                             .arg(kSelectionFormatCount - 1)
                             .arg(text));
    return n;
}

int cmdCrop(CommandLine line) {
    Args& args = line.options;
    const QString format = takeOption(args, "--format");
    const QString select = takeOption(args, "--select");
    const QString out = takeOption(args, "--out");
    const QString framed = takeOption(args, "--frame");
    if (!out.isEmpty())
        checkOutputName(out, "--out", false);
    if (!framed.isEmpty())
        checkOutputName(framed, "--frame", false);
    const QString photo = line.operands.first();
    const int item = formatItem(format);
    const std::optional<SelRect> selection =
        select.isEmpty() ? std::nullopt : std::optional(parseSelection(select));
    Session session;
    const FrameOptions options = takeFrameOptions(session, args);
    expectNoMoreOptions(args);
    if (!out.isEmpty())
        refuseSourceAsOutput(photo, out);
    if (!framed.isEmpty())
        refuseSourceAsOutput(photo, framed);

    session.loadPattern();
    session.ouvrirfichier(photo);
    // Comes after the opening so that --set wins over the photo's own parameters, and before
    // frameValuesOf, which has to see the final settings.
    applyFrameSets(session, options);
    // As after a settings load in the program: the size typed is the user's.
    session.setTaillemaxuser(session.settings().taillemax);
    CropState& cropping = session.cropState();
    CropData crop = cropping.crop();
    crop.fmtsel = item;
    const FrameValues frame = frameValuesOf(session.settings());
    if (selection) {
        // Where a drag would leave it: the given rectangle fitted to the format.
        crop.rapportsel = formatRatio(item, crop.rapportorig, frame);
        crop.location = *selection;
        // Runs once the format, its ratio and the typed rectangle are all in crop. The selection
        // printed below is the fitted one and may differ from what was typed.
        crop.ajusteselection();
    } else {
        crop.selectAll(frame);
    }
    const SelRect& s = crop.location;
    print(QString("selection: %1,%2,%3,%4")
              .arg(shortest(s.Left), shortest(s.Top), shortest(s.Right), shortest(s.Bottom)));
    print("status: " + selectionText(s));
    crop.recadrer();
    cropping.setCrop(crop);
    print(QString("cropped: %1x%2").arg(crop.imgrecadree.width()).arg(crop.imgrecadree.height()));
    QStringList written;
    if (!out.isEmpty()) {
        // Saved from the local crop before any framing, so this file holds the bare cropped
        // picture even when --frame is given too.
        saveCroppedPhoto(crop.imgrecadree, session.photoPath(), out);
        written << out;
    }
    if (!framed.isEmpty()) {
        // Needs the crop handed over by setCrop above. taillemax is read afterwards because the
        // full-frame formats adjust it.
        session.frameCrop();
        print(QString("taillemax: %1").arg(session.settings().taillemax));
        session.dessine();
        saveFramedAndPrint(session, framed);
        written << framed;
    }
    // Held back to the end so these lines follow the render lines. If framing throws, none is
    // printed, even for a crop already saved.
    for (const QString& path : written)
        printWritten(path);
    return 0;
}

} // namespace

const CommandSpec& cropCommand() {
    static const CommandSpec spec = [] {
        CommandSpec c;
        c.name = "crop";
        c.summary = QString::fromUtf8("Recadre la photo à l'un des dix formats de la fenêtre de recadrage.");
        c.operands = "PHOTO";
        // Exactly one operand, which cmdCrop relies on when it takes the first without a test.
        c.minOperands = c.maxOperands = 1;
        c.options = {
            {"--format",
             {},
             "N",
             QString::fromUtf8("le format, de 0 à 9 dans l'ordre de la fenêtre"),
             false,
             true},
            {"--select",
             {},
             "L,T,R,B",
             QString::fromUtf8("la sélection à ajuster au format (sinon toute la photo)")},
            {"--out",
             {},
             "RECADREE.jpg",
             QString::fromUtf8("enregistre la photo recadrée (JPEG de qualité 95)")},
            {"--frame",
             {},
             "ENCADREE.jpg",
             QString::fromUtf8("encadre la photo recadrée et l'enregistre comme frame")},
        };
        for (const OptionSpec& o : frameOptionSpecs())
            c.options.push_back(o);
        QStringList formats{QString::fromUtf8("Formats :")};
        // Shares its bound with formatItem, so the help lists exactly the numbers --format
        // accepts.
        for (int i = 0; i < kSelectionFormatCount; ++i)
            formats << QString("  %1  %2").arg(i).arg(selectionFormatCaptions()[i]);
        c.description =
            QString::fromUtf8(
                "Affiche la sélection, son texte d'état et la taille recadrée ; avec --frame, le "
                "taillemax\najusté (formats « Cadre entier ») et les lignes de frame ; puis une ligne "
                "« written: » par\nfichier écrit.\n\n") +
            formats.join('\n');
        c.run = cmdCrop;
        return c;
    }();
    return spec;
}

} // namespace bordalys::cli
