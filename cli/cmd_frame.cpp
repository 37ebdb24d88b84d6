/*
 * Frames one photo, saves it as a JPEG and, on request, writes the photo's parameter file. Options
 * are taken out of the line one after another, so that expectNoMoreOptions can refuse what is left
 * before the photo is opened. One Session carries the settings, the rendered picture and the
 * photo's path from step to step.
 */
#include "cli/cli.h"
#include "cli/output_checks.h"

#include "session/session.h"
#include "settings/models.h"
#include "util/error.h"

namespace bordalys::cli {

namespace {

int cmdFrame(CommandLine line) {
    const QString out = takeOption(line.options, "--out");
    checkOutputName(out, "-o", false);
    // Rewritten as a field setting: "--tailleko 500" becomes "--set=tailleko=500", added after the
    // other options. This has to come before takeFrameOptions, which reads them.
    if (const QString tailleko = takeOption(line.options, "--tailleko"); !tailleko.isEmpty())
        line.options << "--set=tailleko=" + tailleko;
    const bool saveParams = takeFlag(line.options, "--save-params");
    const bool fullDecode = takeFlag(line.options, "--full-decode");
    Session session;
    const FrameOptions options = takeFrameOptions(session, line.options);
    expectNoMoreOptions(line.options);
    refuseSourceAsOutput(line.operands.first(), out);

    openAndRender(session, line.operands.first(), options, fullDecode);
    saveFramedAndPrint(session, out);
    // Kept in writing order, the photo first, and printed last, after the lines of the render, the
    // save and the parameters.
    QStringList written{out};
    if (saveParams) {
        // As the editor's "Enregistrer la Photo Encadrée et ses Paramètres":
        // only once the photo was written, beside the source.
        session.savePhotoParameters();
        const QString params = perPhotoFileName(session.photoPath());
        print("params: " + params);
        written << params;
    }
    for (const QString& path : written)
        printWritten(path);
    return 0;
}

} // namespace

const CommandSpec& frameCommand() {
    static const CommandSpec spec = [] {
        CommandSpec c;
        c.name = "frame";
        c.summary = QString::fromUtf8("Encadre la photo et l'enregistre en JPEG sous un poids maximal, avec "
                                      "ses métadonnées.");
        c.operands = "PHOTO";
        c.minOperands = c.maxOperands = 1;
        c.options = {
            {"--out", "-o", "SORTIE.jpg", QString::fromUtf8("la photo encadrée : .jpg ou .jpeg"), false,
             true},
            {"--tailleko", {}, "N", QString::fromUtf8("le poids maximal en Ko (0 : sans limite)")},
            {"--save-params", {}, {}, QString::fromUtf8("écrit ensuite le « .bdc » de la photo")},
        };
        // The shared table of frame options, also used by render and fields, so that a new frame
        // setting reaches them together.
        for (const OptionSpec& o : frameOptionSpecs())
            c.options.push_back(o);
        c.options.push_back(fullDecodeOptionSpec());
        c.description = QString::fromUtf8(
            "Affiche les lignes de render, puis la qualité JPEG retenue, les octets écrits et la taille\n"
            "enregistrée, puis une ligne « written: » par fichier écrit.");
        c.run = cmdFrame;
        return c;
    }();
    return spec;
}

} // namespace bordalys::cli
