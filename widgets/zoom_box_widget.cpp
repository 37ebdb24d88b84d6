/*
 * Builds the editable zoom box and turns its text into a zoom factor. getzoomfactor decides the
 * factor and whether the text is to be rewritten.
 */
#include "widgets/zoom_box_widget.h"

#include "render/zoom.h"

#include <QComboBox>
#include <QLineEdit>

namespace bordalys {

QComboBox* makeZoomBox(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName("zoom");
    box->setEditable(true);
    box->addItems({"10%", "25%", "33%", "50%", "66%", "75%", "100%", "Auto"});
    box->setCurrentText("Auto");
    return box;
}

float applyZoomRule(QComboBox* box, ZoomInputs in) {
    in.text = box->currentText();
    const ZoomOutcome z = bordalys::getzoomfactor(in);
    if (z.rewriteText && box->currentText() != z.text) {
        // Without the block, the rewriting would signal a text change and could start the rule
        // again.
        const QSignalBlocker block(box);
        box->setCurrentText(z.text);
        // The cursor goes before the last character: at 2 in "50%", ready for another digit.
        if (QLineEdit* edit = box->lineEdit())
            edit->setCursorPosition(int(z.text.size()) - 1);
    }
    return z.factor;
}

} // namespace bordalys
