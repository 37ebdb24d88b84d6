#pragma once
// The colour chooser of the editor: the sixteen standard colours with their
// swatches, the colour last chosen in the colour dialog, and the entry that
// opens it. It holds a TColor, as the settings do.

#include "image/color.h"

#include <QComboBox>

namespace bordalys {

class ColorCombo : public QComboBox {
    Q_OBJECT
public:
    // newColorText opens the colour dialog; customText names the colour it gave.
    explicit ColorCombo(QWidget* parent = nullptr, const QString& newColorText = "Custom...",
                        const QString& customText = "Custom");

    TColor color() const { return color_; }
    // Shows the colour (a custom entry when it is not a standard one) and
    // tells colorChanged when it changed, as a user's choice does.
    void setColor(TColor color);

signals:
    void colorChanged(TColor color);

protected:
    // Stepping through the entries with the wheel or the arrow keys never
    // opens the colour dialog: its entry is chosen from the list only.
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void chosen(int index);
    void showColor();

    TColor color_ = clBlack;
    QString customText_;
    int customIndex_ = -1;
    bool stepping_ = false;
};

} // namespace bordalys
