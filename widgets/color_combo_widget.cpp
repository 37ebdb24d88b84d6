#include "widgets/color_combo_widget.h"

#include <QColorDialog>
#include <QKeyEvent>
#include <QPixmap>
#include <QWheelEvent>

namespace bordalys {
namespace {

struct NamedColor {
    TColor color;
    const char* name;
};

// The VCL standard colours, in their usual order.
constexpr NamedColor standardColors[] = {
    {0x000000, "Noir"},        {0x000080, "Marron"},  {0x008000, "Vert"},        {0x008080, "Olive"},
    {0x800000, "Bleu marine"}, {0x800080, "Violet"},  {0x808000, "Sarcelle"},    {0x808080, "Gris"},
    {0xC0C0C0, "Argent"},      {0x0000FF, "Rouge"},   {0x00FF00, "Citron vert"}, {0x00FFFF, "Jaune"},
    {0xFF0000, "Bleu"},        {0xFF00FF, "Fuchsia"}, {0xFFFF00, "Aqua"},        {0xFFFFFF, "Blanc"},
};

QIcon swatch(TColor c) {
    QPixmap p(16, 12);
    p.fill(QColor::fromRgb(Color32(c)));
    return QIcon(p);
}

} // namespace

ColorCombo::ColorCombo(QWidget* parent, const QString& newColorText, const QString& customText)
    : QComboBox(parent), customText_(customText) {
    for (const NamedColor& c : standardColors)
        addItem(swatch(c.color), QString::fromUtf8(c.name), c.color);
    addItem(newColorText);
    setMaxVisibleItems(count());
    showColor();
    // A colour is taken whatever made it current (the mouse, the keyboard, an
    // assistive technology); the dialog opens only when its entry is chosen.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && index != count() - 1)
            setColor(itemData(index).toInt());
    });
    connect(this, &QComboBox::activated, this, &ColorCombo::chosen);
}

void ColorCombo::wheelEvent(QWheelEvent* e) {
    stepping_ = true;
    QComboBox::wheelEvent(e);
    stepping_ = false;
}

void ColorCombo::keyPressEvent(QKeyEvent* e) {
    stepping_ = true;
    QComboBox::keyPressEvent(e);
    stepping_ = false;
}

void ColorCombo::chosen(int index) {
    if (index != count() - 1)
        return;
    if (stepping_) {
        showColor(); // stepped onto the dialog's entry: the colour stays
        return;
    }
    // The dialog entry: the colour shown comes back whatever the answer.
    const QColor picked = QColorDialog::getColor(QColor::fromRgb(Color32(color_)), this);
    showColor();
    if (picked.isValid())
        setColor(WinColor(picked.rgb()));
}

void ColorCombo::setColor(TColor color) {
    const bool changed = color != color_;
    // Stored and shown before the signal, so a handler that reads color() gets the new value. A
    // handler that sets the same colour again raises no second signal.
    color_ = color;
    showColor();
    if (changed)
        emit colorChanged(color);
}

void ColorCombo::showColor() {
    // Keeps the box's own signals quiet while items and selection change. The block ends on
    // return, so setColor can still emit colorChanged.
    const QSignalBlocker block(this);
    int index = -1;
    // The standard colours hold the first indexes, in table order; only these are compared.
    for (int i = 0; i < int(std::size(standardColors)); ++i)
        if (itemData(i).toInt() == color_)
            index = i;
    if (index < 0) {
        if (customIndex_ < 0) {
            // Made at the first non-standard colour, just before the dialog entry: with 17 items
            // it takes index 16 and the dialog entry moves to 17. Later colours reuse the slot,
            // which replaces its icon and data.
            customIndex_ = count() - 1;
            insertItem(customIndex_, customText_);
        }
        setItemIcon(customIndex_, swatch(color_));
        setItemData(customIndex_, color_);
        index = customIndex_;
    }
    setCurrentIndex(index);
}

} // namespace bordalys
