#pragma once
// The mouse wheel changes only the value it is aimed at: a spin box, a combo
// box or a slider takes the wheel once it has the keyboard focus (given by a
// click or Tab, never by the wheel itself); until then the wheel goes on to
// the panel under it, which scrolls. One filter on the application serves
// every window.

namespace bordalys {

// Installs the filter once; every window calls it when it is built.
void guardWheel();

} // namespace bordalys
