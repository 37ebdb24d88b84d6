#pragma once
// What the frame editor's controls do to the settings and to the state of the
// other controls, without any widget: the window calls these and then renders
// when its own rule says so.

#include "settings/editor_state.h"

#include <QSize>
#include <QString>
#include <vector>

namespace bordalys {

// typecadreClick, everything but the render: the picture path emptied off
// "Masque", the mask options and the selection button, the shadow, relief,
// margin and frame-colour controls ("Image Flou  " locks an external shadow
// and a zero margin, "Interne" an external shadow), the frame colour applied
// again from cadrecolor for every type but "Image Flou  ", and the picture
// path shown under its caption for "Motif" and "Masque".
void typecadreChange(EditorState& state, int type, bool& selectDown);

// cadrecolorChange, everything but the render: the colour with alpha 255
// becomes the frame colour and an 8 x 8 fill tile; the picture path is
// emptied unless the type is "Masque".
void cadrecolorChange(EditorState& state, TColor color);

// A button of a group of which exactly one is down (the shadow's side, the
// alignment of each title line) pressed: it goes down, the others of its
// group up. False for a member that belongs to no such group.
bool pressGroupButton(FrameSettings& s, bool FrameSettings::*button);
// The other members of the button's group, in their order; empty for none.
std::vector<bool FrameSettings::*> groupOf(bool FrameSettings::*button);

// infosexifs checked or not: posexif follows it.
void infosexifsChange(EditorState& state, bool on);

// An item of aligntxt2 chosen. Returns whether the choice renders: "Position
// fixe" enables postxt2 and waits for the next render; any other item disables
// it and sets it to 0.
bool aligntxt2Change(EditorState& state, int item);

// A resampler chosen in its enabled list: the kernel resampler brings back
// TLanczosKernel and the precise mode, with both lists enabled; the others
// disable them.
void resamplerChange(EditorState& state, int index);

// Whether a kernel or mode change renders: only under the kernel resampler.
bool kernelChangeRenders(const EditorState& state);

// The filter of motifpath's file dialog: the picture filter of every readable
// format with the GIF pictures added to its first entry and as an entry of
// their own.
QString motifpathFilter(const QString& pictureFilter);

// ajustetaille: the tops of the four folding panels under genpanel and the
// client size the window takes (never narrower than it is).
struct ColumnLayout {
    int tops[4] = {0, 0, 0, 0};
    QSize client;
};
ColumnLayout ajustetaille(QSize genpanel, const int panelHeights[4], QSize client, QSize preview);

} // namespace bordalys
