/*
 * Carries out a control's change on the editor state: the setting is written, then the settings it
 * forces and the controls it enables or locks are brought into line. Changing the frame type runs
 * the colour change too, so the fill tile matches the new type. Button groups live in one table,
 * from which groupOf finds the buttons that pressGroupButton must release. Nothing here renders;
 * aligntxt2Change and kernelChangeRenders only tell the caller whether to.
 */
#include "editor/editor_rules.h"

#include "settings/frame_types.h"

#include <QStringList>
#include <algorithm>

namespace bordalys {
namespace {

QImage solidTile(int side, TColor32 color) {
    QImage tile(side, side, QImage::Format_RGB32);
    tile.fill(color | 0xFF000000u);
    return tile;
}

} // namespace

void cadrecolorChange(EditorState& state, TColor color) {
    FrameSettings& s = state.settings;
    s.cadrecolor = color;
    // Reads the type from the settings, so typecadre must already hold the new type, as
    // typecadreChange ensures.
    if (frameType(s).picture != BandPicture::Mask)
        s.motifpath.clear();
    s.couleurcadre32 = Color32(color);
    state.motifremp = solidTile(8, s.couleurcadre32);
}

// selectDown is only ever cleared here, so the caller passes in the button's present state.
void typecadreChange(EditorState& state, int type, bool& selectDown) {
    FrameSettings& s = state.settings;
    EditorControls& c = state.controls;
    s.typecadre = type;
    const FrameType& t = frameType(type);
    const bool masque = t.picture == BandPicture::Mask;
    if (!masque)
        s.motifpath.clear();

    // The mask's automatic placement comes back whatever the type; only
    // "Masque" keeps its options usable. The selection button stays down for
    // "Masque" while a mask file is set, since the rubber band then still
    // places it.
    const bool wasManual = !s.masquescale;
    s.masquescale = true;
    c.masqueoptEnabled = masque;
    if (!masque || (wasManual && !s.motifpath.isEmpty())) {
        selectDown = false;
        c.selectEnabled = false;
    }

    const bool flou = t.bandBlursPhoto;
    c.ombreexterneEnabled = !flou;
    c.cadrecolorEnabled = !flou;
    c.troisdEnabled = !flou;
    c.suplEnabled = !flou;
    if (flou) {
        s.ombreexterne = true;
        s.supl = 0;
    } else {
        // The blurred type skips this and keeps the previous colour and tile.
        cadrecolorChange(state, s.cadrecolor);
    }
    // Has to follow the line that enables ombreexterne for unblurred types, or that would undo
    // this lock.
    if (t.bandOverPhoto) {
        s.ombreexterne = true;
        c.ombreexterneEnabled = false;
    }

    c.sauvegarderMotifEnabled = t.hasPicture();
    c.motifpathVisible = t.hasPicture();
    if (t.hasPicture())
        c.motiftextCaption = t.pictureCaption;
}

namespace {

using Button = bool FrameSettings::*;

const std::vector<std::vector<Button>>& buttonGroups() {
    using FS = FrameSettings;
    static const std::vector<std::vector<Button>> groups{
        {&FS::ombredroite, &FS::ombregauche},
        {&FS::texteg, &FS::textec, &FS::texted},
        {&FS::texte2g, &FS::texte2c, &FS::texte2d},
    };
    return groups;
}

} // namespace

std::vector<bool FrameSettings::*> groupOf(bool FrameSettings::*button) {
    for (const auto& group : buttonGroups())
        if (std::find(group.begin(), group.end(), button) != group.end()) {
            std::vector<Button> others;
            for (Button b : group)
                if (b != button)
                    others.push_back(b);
            return others;
        }
    // An unknown button yields an empty list, which pressGroupButton takes as a refusal and
    // changes nothing.
    return {};
}

bool pressGroupButton(FrameSettings& s, bool FrameSettings::*button) {
    const std::vector<Button> others = groupOf(button);
    if (others.empty())
        return false;
    for (Button b : others)
        s.*b = false;
    s.*button = true;
    return true;
}

void infosexifsChange(EditorState& state, bool on) {
    state.settings.infosexifs = on;
    state.controls.posexifEnabled = on;
}

bool aligntxt2Change(EditorState& state, int item) {
    state.settings.aligntxt2 = item;
    const bool fixed = item == 3;
    state.controls.postxt2Enabled = fixed;
    if (!fixed)
        state.settings.postxt2 = 0;
    return !fixed;
}

void resamplerChange(EditorState& state, int index) {
    FrameSettings& s = state.settings;
    s.ResamplerClassNamesList = index;
    const bool kernel = index == 3;
    state.controls.kernelListsEnabled = kernel;
    if (kernel) {
        // Reset at each choice of item 3, even when it was already chosen.
        s.KernelClassNamesList = 6;
        s.KernelModeList = 0;
    }
}

bool kernelChangeRenders(const EditorState& state) {
    return state.controls.resamplerListEnabled && state.settings.ResamplerClassNamesList == 3;
}

QString motifpathFilter(const QString& pictureFilter) {
    // Descriptions and patterns alternate, so piece 1 holds the first entry's patterns: "A|*.jpg"
    // becomes "A|*.gif; *.jpg|Gifs(*.gif)|*.gif".
    QStringList pieces = pictureFilter.split('|');
    if (pieces.size() > 1)
        pieces[1] = "*.gif; " + pieces[1];
    pieces << "Gifs(*.gif)"
           << "*.gif";
    return pieces.join('|');
}

// With genpanel 200 high and four panels of 100, the tops are 200, 300, 400 and 500 and the bottom
// is 600. A client height of 900 is cut to 680, then a preview of 700 raises it to 780: the
// preview's rule comes last and wins over the cap.
ColumnLayout ajustetaille(QSize genpanel, const int heights[4], QSize client, QSize preview) {
    ColumnLayout l;
    int top = genpanel.height();
    for (int i = 0; i < 4; ++i) {
        l.tops[i] = top;
        top += heights[i];
    }
    const int bottom = top;
    int h = client.height();
    if (h < bottom)
        h = bottom;
    if (bottom + 80 < h)
        h = bottom + 80;
    if (h < preview.height() + 80)
        h = preview.height() + 80;
    int w = client.width();
    if (w < genpanel.width() + preview.width() + 80)
        w = genpanel.width() + preview.width() + 80;
    l.client = QSize(w, h);
    return l;
}

} // namespace bordalys
