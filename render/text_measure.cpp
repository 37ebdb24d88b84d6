/*
 * Turns caption font settings into a pixel-sized QFont, then measures or draws text with it.
 * Measuring and drawing each build the font anew through captionFont, so any change to the sizing
 * rule belongs there to reach both.
 */
#include "render/text_measure.h"

#include "image/numeric.h"
#include "settings/font_storage.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace bordalys {
namespace {

constexpr int defaultPixelHeight = 11; // the editor's own font, Tahoma -11

QFont baseFont(const FontSettings& f) {
    QFont font;
    if (!f.Name.trimmed().isEmpty())
        font.setFamily(f.Name);
    font.setBold(f.fsBold);
    font.setItalic(f.fsItalic);
    font.setUnderline(f.fsUnderline);
    font.setStrikeOut(f.fsStrikeOut);
    // setStyleHint also sets the strategy, so both branches ask for antialiasing.
    if (f.Pitch == fpFixed) {
        font.setFixedPitch(true);
        font.setStyleHint(QFont::TypeWriter, QFont::PreferAntialias);
    } else {
        font.setStyleStrategy(QFont::PreferAntialias);
    }
    return font;
}

} // namespace

QFont captionFont(const FontSettings& f, const QImage& device) {
    QFont font = baseFont(f);
    // Bounded before the negations below, since negating the smallest int would overflow.
    int height = std::clamp(f.Height, -maxFontMagnitude, maxFontMagnitude);
    // Points become pixels at fontDpi / 72 each: if fontDpi were 96, 12 points would give -16. The
    // result is negative so that it counts as a character height, and a negative Size counts by
    // its magnitude.
    if (height == 0)
        height = -std::min(maxFontMagnitude, std::abs(roundHalfEven(f.Size * double(fontDpi) / 72.0)));
    if (height == 0)
        height = -defaultPixelHeight;
    if (height < 0) {
        font.setPixelSize(-height);
        return font;
    }
    // A cell height counts the internal leading: shrink the em so that the
    // line height comes out at the height asked for.
    font.setPixelSize(height);
    // Asked for 20 with a measured cell of 25, the em becomes 20 * 20 / 25 = 16.
    const int cell = QFontMetrics(font, &device).height();
    if (cell > height)
        font.setPixelSize(std::max(1, roundHalfEven(double(height) * height / cell)));
    return font;
}

TextExtent textExtent(const QImage& device, const FontSettings& font, const QString& text) {
    const QFontMetrics metrics(captionFont(font, device), &device);
    return {text.isEmpty() ? 0 : metrics.horizontalAdvance(text), metrics.height()};
}

void drawCaptionText(QImage& image, int x, int y, const FontSettings& font, const QString& text) {
    if (text.isEmpty() || image.isNull())
        return;
    const QFont qfont = captionFont(font, image);
    const QFontMetrics metrics(qfont, &image);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(qfont);
    painter.setPen(QColor::fromRgb(Color32(font.Color)));
    // drawText takes the baseline, so the ascent is added to put the top of the line at y.
    painter.drawText(QPoint(x, y + metrics.ascent()), text);
}

} // namespace bordalys
