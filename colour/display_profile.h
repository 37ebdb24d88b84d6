#pragma once
// Where the display's profile comes from: on X11, the profile a colour
// manager (colord, a calibration tool) puts on the root window as the
// property _ICC_PROFILE (the X11 convention for ICC profiles). Anywhere else,
// or when none is set, the display is taken to be sRGB.

#include <QByteArray>

namespace bordalys {

// The first screen's profile, empty when the system gives none. Needs the
// application object; cheap enough to call once at start.
QByteArray systemDisplayProfile();

} // namespace bordalys
