#include "exif/notes_image.h"

#include "render/text_measure.h"

#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <png.h>

namespace bordalys {

namespace {

constexpr TColor32 kWhite = 0xFFFFFFFF, kShadowGrey = 0xFF7F7F7F, kOutline = 0xFF000000;
constexpr int kShadow = 5;  // the grey band along the right and bottom edges
constexpr int kMargin = 30; // added to the text's extent
constexpr int kTextLeft = 10, kTextTop = 20;
// A line of thousands of characters (a comment segment can hold 64 KiB of
// them) would ask for a picture of hundreds of megabytes: past this side the
// image stops growing and the text is cut at its edge.
constexpr int kMaxSide = 4096;

// Measured as drawn, on an image, in the font the captions use: the notes
// image is the framed photo's EXIF caption.
const QImage& measureDevice() {
    static const QImage device(1, 1, QImage::Format_ARGB32);
    return device;
}

QFont notesFont(const FontSettings& font) {
    return captionFont(font, measureDevice());
}

QFontMetrics imageMetrics(const QFont& font) {
    return QFontMetrics(font, &measureDevice());
}

QStringList paragraphs(const QString& text) {
    static const QRegularExpression lineBreak("\r\n|\n|\r");
    return text.split(lineBreak);
}

void drawPin(Bitmap32& image) {
    const QImage& pin = pinPicture();
    const int w = std::min(pin.width(), image.width()), h = std::min(pin.height(), image.height());
    for (int y = 0; y < h; ++y) {
        const auto* src = reinterpret_cast<const TColor32*>(pin.constScanLine(y));
        for (int x = 0; x < w; ++x)
            if (src[x] & 0x00FFFFFF)
                image.setPixel(x, y, src[x] | 0xFF000000);
    }
}

void drawPostIt(Bitmap32& image, TColor32 background) {
    const int W = image.width(), H = image.height();
    image.clear(kWhite);
    image.fillRect(QRect(QPoint(kShadow, kShadow), QPoint(W - 1, H - 1)), kShadowGrey);
    const QRect card(QPoint(0, 0), QPoint(W - kShadow - 1, H - kShadow - 1));
    image.fillRect(card, background);
    image.fillRect(QRect(card.left(), card.top(), 1, card.height()), kOutline);
    image.fillRect(QRect(card.right(), card.top(), 1, card.height()), kOutline);
    image.fillRect(QRect(card.left(), card.top(), card.width(), 1), kOutline);
    image.fillRect(QRect(card.left(), card.bottom(), card.width(), 1), kOutline);
    drawPin(image);
}

// Line by line from (10, 20), each line one font height below the last,
// wrapped at word boundaries to the image's right edge.
void drawText(Bitmap32& image, const QString& text, const FontSettings& font) {
    QImage& target = image.image();
    const QFont f = notesFont(font);
    const QFontMetrics metrics = imageMetrics(f);
    const int wrapWidth = image.width() - kTextLeft;
    QPainter painter(&target);
    painter.setClipRect(QRect(kTextLeft, kTextTop, wrapWidth, image.height() - kTextTop));
    painter.setPen(QColor::fromRgba(Color32(font.Color)));
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    int y = kTextTop;
    for (const QString& paragraph : paragraphs(text)) {
        if (y >= image.height())
            break;
        QTextLayout layout(paragraph, f, &target);
        layout.setTextOption(option);
        layout.beginLayout();
        int lines = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(wrapWidth);
            line.setPosition(QPointF(0, lines * metrics.height()));
            ++lines;
        }
        layout.endLayout();
        layout.draw(&painter, QPointF(kTextLeft, y));
        y += std::max(lines, 1) * metrics.height();
    }
}

} // namespace

// Decoded by libpng straight from the compiled-in bytes: through QImage the
// first notes image would have Qt look through every image plugin on the
// system, a cost each run of the tool would pay for 31 x 38 pixels.
const QImage& pinPicture() {
    static const QImage pin = [] {
        QFile file(":/pin.png");
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&png, bytes.constData(), size_t(bytes.size())))
            return QImage();
        png.format = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
        QImage image(int(png.width), int(png.height), QImage::Format_ARGB32);
        if (image.isNull() ||
            !png_image_finish_read(&png, nullptr, image.bits(), png_int_32(image.bytesPerLine()), nullptr)) {
            png_image_free(&png);
            return QImage();
        }
        return image;
    }();
    return pin;
}

QStringList memoLines(const QString& memo) {
    if (memo.isEmpty())
        return {};
    QStringList lines = paragraphs(memo);
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString notesText(const QStringList& nam, const QString& memo) {
    QString text;
    for (const QString& line : nam)
        text += line + "\r\n";
    return text + memo;
}

QSize notesSize(const QStringList& nam, const QString& memo, const FontSettings& font) {
    const QFontMetrics metrics = imageMetrics(notesFont(font));
    int width = metrics.horizontalAdvance(' ');
    int height = metrics.height();
    for (const QStringList& lines : {nam, memoLines(memo)}) {
        for (const QString& line : lines) {
            width = std::max(width, metrics.horizontalAdvance(line + ' '));
            height += metrics.height() + 1;
        }
    }
    return {std::min(width + kMargin, kMaxSide), std::min(height + kMargin, kMaxSide)};
}

Bitmap32 creenote(const QStringList& nam, const QString& memo, const NotesSettings& settings) {
    const QSize size = notesSize(nam, memo, settings.font);
    Bitmap32 image(size.width(), size.height());
    const TColor32 background = Color32(settings.fond);
    if (settings.style == PostIt)
        drawPostIt(image, background);
    else
        image.clear(background);
    drawText(image, notesText(nam, memo), settings.font);
    return image;
}

} // namespace bordalys
