/*
 * Fills a combo box with colours, each kept as the item's data, and one last entry without data
 * that opens the colour dialog. setValue looks a colour up and adds an entry when there is none;
 * picked handles the user's choice, passes a dialog colour through setValue and then emits
 * colorChanged. current_ remembers the last real colour entry, so value() holds good even while
 * the dialog entry is the one displayed.
 */
#include "widgets/color_box_widget.h"

#include <QColorDialog>
#include <QPixmap>

namespace bordalys {

namespace {

// A TColor has red in its low byte: 0x0000FF is red and 0xFF0000 blue.
const struct {
    TColor color;
    const char* name;
} kStandard[] = {
    {0x000000, "Noir"},   {0x000080, "Bordeaux"}, {0x008000, "Vert"},        {0x008080, "Olive"},
    {0x800000, "Marine"}, {0x800080, "Violet"},   {0x808000, "Sarcelle"},    {0x808080, "Gris"},
    {0xC0C0C0, "Argent"}, {0x0000FF, "Rouge"},    {0x00FF00, "Citron vert"}, {0x00FFFF, "Jaune"},
    {0xFF0000, "Bleu"},   {0xFF00FF, "Fuchsia"},  {0xFFFF00, "Turquoise"},   {0xFFFFFF, "Blanc"},
};

const QString kCustom = QStringLiteral("Custom...");

QString nameOf(TColor color) {
    if (color == clBtnFace)
        return QString::fromUtf8("Face des boutons");
    if (color == clWindow)
        return QString::fromUtf8("Fond des fenêtres");
    if (isSystemColor(color))
        return QString::fromUtf8("Couleur système %1").arg(uint32_t(color) & 0xFF);
    // The label is written in the usual red, green, blue order, so 0x336699 reads "#996633". The
    // padding to two digits keeps it six digits long.
    const TColor32 c = Color32(color);
    return QString("#%1%2%3")
        .arg(redOf(c), 2, 16, QChar('0'))
        .arg(greenOf(c), 2, 16, QChar('0'))
        .arg(blueOf(c), 2, 16, QChar('0'))
        .toUpper();
}

QPixmap swatch(TColor color) {
    QPixmap p(16, 12);
    p.fill(QColor::fromRgba(Color32(color)));
    return p;
}

} // namespace

ColorBox::ColorBox(QWidget* parent) : QComboBox(parent) {
    for (const auto& s : kStandard)
        addColor(s.color, QString::fromUtf8(s.name));
    addItem(kCustom);
    setValue(clWhite);
    connect(this, qOverload<int>(&QComboBox::activated), this, &ColorBox::picked);
}

int ColorBox::addColor(TColor color, const QString& name) {
    // Before "Custom...", which stays last.
    const int at = findText(kCustom) >= 0 ? count() - 1 : count();
    // Going in after the other colours leaves their indexes as they were, so current_ stays right.
    // The colour is stored as an int, which indexOfColor and value() read back.
    insertItem(at, swatch(color), name, QVariant::fromValue(int(color)));
    return at;
}

int ColorBox::indexOfColor(TColor color) const {
    // The validity test leaves out the dialog entry, whose missing data toInt() would turn into 0,
    // the value of black.
    for (int i = 0; i < count(); ++i)
        if (itemData(i).isValid() && itemData(i).toInt() == color)
            return i;
    return -1;
}

TColor ColorBox::value() const {
    return itemData(current_).toInt();
}

void ColorBox::setValue(TColor color) {
    int at = indexOfColor(color);
    if (at < 0)
        at = addColor(color, nameOf(color));
    current_ = at;
    setCurrentIndex(at);
}

void ColorBox::picked(int index) {
    if (!itemData(index).isValid()) { // "Custom..."
        const QColor chosen = QColorDialog::getColor(QColor::fromRgba(Color32(value())), this,
                                                     QString::fromUtf8("Choisir une couleur"));
        if (!chosen.isValid()) {
            // The box already displays "Custom..." by now; a cancelled dialog puts the previous
            // colour back.
            setCurrentIndex(current_);
            return;
        }
        setValue(WinColor(chosen.rgba()));
    } else {
        current_ = index;
    }
    emit colorChanged(value());
}

} // namespace bordalys
