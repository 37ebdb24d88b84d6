#pragma once
// The choice of a radio group as its handlers need it: an item chosen
// whatever checked it (the mouse, the keyboard, an assistive technology's
// "Toggle"), and a click on the item already checked, which changes no state
// but repeats the choice.

#include <functional>

class QButtonGroup;
class QObject;

namespace bordalys {

// Calls chosen(id) once per choice; the group's signals held back hold it back too.
void onChoice(QButtonGroup* group, QObject* context, const std::function<void(int)>& chosen);

} // namespace bordalys
