#pragma once
// Moving a whole FrameSettings between the editor and a storage object: the
// user's settings file, a frame model (.bdm) or a per-photo file (.bdc).

#include "settings/editor_state.h"
#include "settings/ini_storage.h"

#include <functional>
#include <optional>

namespace bordalys {

// The section that holds every frame value.
inline const QString frameSection = QStringLiteral("cadre");

// What a load hands back to the editor while it runs, in its order.
struct LoadHooks {
    // motifpath has just changed (it is emptied, then set for "Motif" and
    // "Masque"); the editor loads the picture it names when it is active.
    std::function<void(EditorState&)> motifpathChanged;
    // Type "Masque", near the end of the load: load the mask picture named by
    // motifpath into the mask layer and place it at rectlayer. An Error thrown
    // here stops the load like any other.
    std::function<void(EditorState&)> loadMask;
};

// Applies the set held in storage. A value the storage lacks takes its
// default, except the font properties, which then stay as they are. Radio
// groups follow their items one by one (the last true item wins, none true
// leaves none checked); an alignment group never releases a button on a false
// value, so with no true key it keeps its choice. Integers
// beyond the range of their control are brought to the nearest bound; a list
// index outside its list takes the list's default. An unreadable value throws
// Error and stops the load: the fields applied so far keep their new values,
// and chargementencours is cleared.
void chargevaleurs(const IniStorage& storage, EditorState& state, const LoadHooks& hooks = {});

// Writes every key in its fixed order, then flushes once. Returns the flush's
// result; a file that cannot be written is left as it was.
bool enregistrevaleurs(IniStorage& storage, const FrameSettings& settings);

// What the frame type imposes once a set is applied: "Image Flou  " always has
// an external shadow (checked and locked) and no frame-colour choice; "Motif"
// and "Masque" show the picture path under its caption.
void applyTypeRules(EditorState& state);

// The fill tile a load leaves for the type: an 8 x 8 square of couleurcadre32
// for "Simple", "Interne" and "Masque", a taillecadre x taillecadre square for
// "Motif" (replaced by the scaled pattern when there is one); nullopt for
// "Image Flou  " and for no type, where the tile stays as it was.
std::optional<QImage> fillTileAfterLoad(const FrameSettings& settings);

} // namespace bordalys
