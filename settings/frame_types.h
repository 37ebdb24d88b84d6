#pragma once
// What each frame type is, in one table: what fills its band, where the photo
// goes, which picture its path names, what the frame pipette takes. The
// renderer, the layout, the ornaments, the editor's type rules, the settings
// load and the session ask a type's descriptor rather than the type itself,
// so a new type is its row, its drawing and its tests.

#include "settings/frame_settings.h"

#include <span>

namespace bordalys {

// The picture a type's `motifpath` names; without one the path is cleared
// whenever the type or the frame colour changes.
enum class BandPicture { None, Pattern, Mask };

// What the frame pipette ("pipcadre") does over the preview.
enum class FramePipette {
    Off,         // no pipette cursor, nothing taken
    CursorOnly,  // the pipette cursor, but nothing is taken
    Colour,      // the frame colour and a solid tile of it
    PatternTile, // a taillecadre-sided tile of the preview, as the new pattern
};

// The fill tile a settings load leaves for the band.
enum class LoadedFillTile {
    Kept,      // whatever the editor had
    Small,     // an 8 x 8 tile of the frame colour
    BandSized, // a taillecadre x taillecadre tile of the frame colour (none at 0)
};

struct FrameType {
    int type;            // the `typecadre` item; -1 when no item is checked
    const char* caption; // the radio item's caption
    const char* key;     // its boolean in the frame section (nullptr: none)

    // The photo, stretched to the whole frame, lies under the band: its frame
    // takes the whole composition and the shadow falls outside.
    bool photoUnderBand;
    // The band is the blurred photo: no colour to choose, no relief, no
    // bottom margin, the shadow always outside.
    bool bandBlursPhoto;
    // The band is drawn over the full-frame photo, which shows through inside
    // it: the first border line is bounded by the band, the shadow outside.
    bool bandOverPhoto;
    // The scaled photo is drawn over the band at rectphoto.
    bool photoScaledOnTop;
    BandPicture picture;
    const char* pictureCaption; // the path's label, with a picture
    FramePipette pipette;
    LoadedFillTile tileAfterLoad;

    bool hasPicture() const { return picture != BandPicture::None; }
};

// Every type in item order, then the state of no item checked.
std::span<const FrameType> frameTypes();
// The descriptor of a `typecadre` value; any value outside the items is the
// state of no item checked, which none of the types' rules apply to.
const FrameType& frameType(int typecadre);
inline const FrameType& frameType(const FrameSettings& s) {
    return frameType(s.typecadre);
}

} // namespace bordalys
