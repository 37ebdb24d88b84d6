#pragma once
// The editable zoom box of the frame editor and the crop window, and the zoom
// rule applied to it.

class QComboBox;
class QWidget;

namespace bordalys {

struct ZoomInputs;

// The box with its items and its initial "Auto".
QComboBox* makeZoomBox(QWidget* parent);

// Reads the box's text, rewrites it when the rule says so (caret before the
// "%"), returns the factor.
float applyZoomRule(QComboBox* box, ZoomInputs in);

} // namespace bordalys
