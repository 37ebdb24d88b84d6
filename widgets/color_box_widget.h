#pragma once
// A colour combo box holding a TColor as the settings keep colours: the
// sixteen standard colours by name, any other colour it is given (a system
// colour, one chosen earlier), and "Custom..." which opens the colour dialog.

#include "image/color.h"

#include <QComboBox>

namespace bordalys {

class ColorBox : public QComboBox {
    Q_OBJECT
public:
    explicit ColorBox(QWidget* parent = nullptr);

    TColor value() const;
    // Selects the colour, adding an entry for it when it has none; no signal.
    void setValue(TColor color);

signals:
    // The user picked another colour, from the list or the colour dialog.
    void colorChanged(TColor color);

private:
    void picked(int index);
    int indexOfColor(TColor color) const;
    int addColor(TColor color, const QString& name);

    int current_ = 0;
};

} // namespace bordalys
