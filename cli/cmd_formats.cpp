#include "cli/cli.h"

#include "codecs/heif_decoder.h"
#include "codecs/image_formats.h"

#include <utility>
#include <vector>

namespace bordalys::cli {

namespace {

QString describe(const DecoderChoice& choice) {
    QString text = decoderName(choice.decoder);
    if (choice.decoder != Decoder::None)
        text += " " + choice.codec;
    // The one extension whose decoder depends on the content.
    if (choice.codec == "FAX")
        text += QString::fromUtf8(" (contenu TIFF : Qt tiff)");
    // libheif hands the compressed picture to a decoder of the system's.
    if (choice.decoder == Decoder::LibHeif) {
        const QStringList names = heifDecoderNames(choice.codec);
        text += QString::fromUtf8(" (%1 : %2)")
                    .arg(choice.codec == "avif" ? "AV1" : "HEVC",
                         names.isEmpty() ? QString::fromUtf8("aucun décodeur") : names.join(", "));
    }
    return text;
}

// One line per kind and decoder, tab-separated: description, extensions,
// decoder and codec; then an empty line and the open dialog's filter.
// With --mime, the MIME types instead, one a line (the build writes the
// desktop entry from them).
int cmdFormats(CommandLine line) {
    const bool mime = takeFlag(line.options, "--mime");
    expectNoMoreOptions(line.options);
    if (mime) {
        for (const QString& type : imageMimeTypes())
            print(type);
        return 0;
    }
    for (const ImageKind& kind : imageKinds()) {
        std::vector<std::pair<QString, QStringList>> groups;
        for (const QString& ext : kind.extensions) {
            const QString decoder = describe(decoderFor(ext));
            if (groups.empty() || groups.back().first != decoder)
                groups.push_back({decoder, {}});
            groups.back().second << ext;
        }
        for (const auto& [decoder, extensions] : groups)
            print(kind.description + "\t" + extensions.join(" ") + "\t" + decoder);
    }
    print("");
    print(imageDialogFilter());
    return 0;
}

} // namespace

const CommandSpec& formatsCommand() {
    static const CommandSpec spec = [] {
        CommandSpec c;
        c.name = "formats";
        c.summary = QString::fromUtf8("Liste les types d'image lus, leurs extensions et leurs décodeurs.");
        c.options = {{"--mime", {}, {}, QString::fromUtf8("leurs types MIME à la place, un par ligne")}};
        c.run = cmdFormats;
        c.draws = false;
        return c;
    }();
    return spec;
}

} // namespace bordalys::cli
