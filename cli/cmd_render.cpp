/*
 * Frames one photo and writes the rendered picture as PNG or JPEG. It takes the same frame options
 * as the frame command, but encodes the result at a fixed quality, with no weight limit. The
 * result stays in the Session, and the encoded bytes are complete in memory before the output file
 * is written.
 */
#include "cli/cli.h"
#include "cli/output_checks.h"

#include "output/jpeg_encoder.h"
#include "output/png_writer.h"
#include "output/save_framed.h"
#include "session/session.h"
#include "util/error.h"

#include <QBuffer>

namespace bordalys::cli {

namespace {

int cmdRender(CommandLine line) {
    const QString out = takeOption(line.options, "--out");
    // The last argument admits .png beside the JPEG names; the frame command passes false.
    const OutputKind kind = checkOutputName(out, "--out", true);
    const bool fullDecode = takeFlag(line.options, "--full-decode");
    Session session;
    const FrameOptions options = takeFrameOptions(session, line.options);
    expectNoMoreOptions(line.options);
    refuseSourceAsOutput(line.operands.first(), out);
    openAndRender(session, line.operands.first(), options, fullDecode);
    // A reference into the session, which must outlive the encoding below.
    const Bitmap32& result = session.last().result;
    QByteArray bytes;
    if (kind == OutputKind::Jpeg) {
        // The help text in renderCommand quotes this quality: change both together.
        bytes = encodeJpeg(result, 95);
    } else {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        writePng(result, buffer);
    }
    // Through a temporary file renamed over the target, as every file the
    // program writes.
    writeWholeFile(out, bytes);
    // Reported only once the file is written, so an error leaves no result lines.
    printRender(session.last());
    printWritten(out);
    return 0;
}

} // namespace

const CommandSpec& renderCommand() {
    static const CommandSpec spec = [] {
        CommandSpec c;
        c.name = "render";
        c.summary =
            QString::fromUtf8("Encadre la photo et écrit le résultat en PNG ou en JPEG (qualité 95).");
        c.operands = "PHOTO";
        c.minOperands = c.maxOperands = 1;
        c.options = {{"--out",
                      {},
                      "RESULTAT.png",
                      QString::fromUtf8("le résultat : .png, .jpg ou .jpeg"),
                      false,
                      true}};
        for (const OptionSpec& o : frameOptionSpecs())
            c.options.push_back(o);
        c.options.push_back(fullDecodeOptionSpec());
        c.description = QString::fromUtf8(
            "Affiche la taille du résultat, rectphoto, taillemax et les quatre textes d'état, une ligne\n"
            "« nom: valeur » chacun, puis « written: RESULTAT ».");
        c.run = cmdRender;
        return c;
    }();
    return spec;
}

} // namespace bordalys::cli
