#pragma once
// A control's value given by name, as a script gives it (`--set FIELD=VALUE`),
// applied as that control's change in the editor: a frame type, a frame
// colour, the EXIF caption switch, the second line's placement and the
// resampler through their own rules (editor_rules.h); a button of a group of
// which one is down releases the others; a colour box takes only the colours
// it offers. So a script reaches no state the window could not.

#include "settings/editor_state.h"

#include <QString>

namespace bordalys {

// Why the value can be no control's, whatever the state: an unknown name, a
// value of the wrong form or out of the control's range; empty when it can.
QString controlValueError(const QString& name, const QString& value);

// Applies one value; returns the error text in French, empty on success,
// and then leaves the state as it was.
QString changeControl(EditorState& state, const QString& name, const QString& value);

// Once a series of changes is applied: what the type and the second line's
// placement lock, whatever came after them ("Image Flou  " shades outside and
// has no extra margin, "Interne" shades outside, postxt2 is 0 unless
// "Position fixe"), and the controls the type shows or enables.
void applyControlLocks(EditorState& state);

} // namespace bordalys
