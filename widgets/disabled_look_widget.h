#pragma once
// Disabled controls that look disabled: the style draws a disabled slider
// almost as an enabled one, so it is drawn faded; a label naming a control
// (its buddy) is enabled with it.

namespace bordalys {

// Installs the filter once; every window calls it when it is built.
void showDisabledControls();

} // namespace bordalys
