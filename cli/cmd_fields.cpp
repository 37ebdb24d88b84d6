#include "cli/cli.h"

#include "exif/text_fields.h"
#include "session/session.h"

namespace bordalys::cli {

namespace {

// Each caption field of the photo as its texts would show it, one
// "name: value" line each. The photo is framed first, with the same options
// as `render`, since the framed picture's size is a field too.
int cmdFields(CommandLine line) {
    Session session;
    const FrameOptions options = takeFrameOptions(session, line.options);
    expectNoMoreOptions(line.options);
    openAndRender(session, line.operands.first(), options);
    const CurrentPhoto& photo = session.currentPhoto();
    const RenderResult& framed = session.frameEdit().last();
    PhotoFields fields = readPhotoFields(photo.donneesexif(), photo.photoPath());
    fields.width = framed.W;
    fields.height = framed.H;
    for (const auto& [name, value] : fieldLines(fields))
        print(name + ": " + value);
    return 0;
}

} // namespace

const CommandSpec& fieldsCommand() {
    static const CommandSpec spec = [] {
        CommandSpec c;
        c.name = "fields";
        c.summary = QString::fromUtf8(
            "Affiche les champs que les textes du cadre peuvent citer ({Model}, {FNumber}...).");
        c.operands = "PHOTO";
        c.minOperands = c.maxOperands = 1;
        c.options = frameOptionSpecs();
        c.description = QString::fromUtf8(
            "Une ligne « nom: valeur » par champ, pour la photo encadrée avec ces réglages (Width et\n"
            "Height sont ceux de la photo encadrée).");
        c.run = cmdFields;
        return c;
    }();
    return spec;
}

} // namespace bordalys::cli
