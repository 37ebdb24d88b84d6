#include "exif/orientation.h"

#include "exif/exif_reader.h"

#include <QColorSpace>

#include <algorithm>
#include <new>
#include <utility>

namespace bordalys {

namespace {

// A quarter turn reads down columns of one image while it writes along rows
// of the other; done tile by tile, both tiles stay in the first-level cache
// (2 x 16 KiB), where a whole-row sweep would miss on every column read.
constexpr int kTile = 64;

QImage newTurnedImage(const QImage& src, int width, int height, bool quarter) {
    QImage dst(width, height, QImage::Format_ARGB32);
    if (dst.isNull())
        throw std::bad_alloc();
    dst.setColorSpace(src.colorSpace());
    dst.setDotsPerMeterX(quarter ? src.dotsPerMeterY() : src.dotsPerMeterX());
    dst.setDotsPerMeterY(quarter ? src.dotsPerMeterX() : src.dotsPerMeterY());
    return dst;
}

void quarterTurn(const QImage& src, QImage& dst, bool clockwise) {
    const int w = src.width(), h = src.height();
    const auto* s = reinterpret_cast<const TColor32*>(src.constBits());
    auto* d = reinterpret_cast<TColor32*>(dst.bits());
    const qsizetype ss = src.bytesPerLine() / qsizetype(sizeof(TColor32));
    const qsizetype ds = dst.bytesPerLine() / qsizetype(sizeof(TColor32));
    // Clockwise: dst(X, Y) = src(Y, H-1-X); counter-clockwise: src(W-1-Y, X).
    for (int y0 = 0; y0 < w; y0 += kTile) {
        const int y1 = std::min(y0 + kTile, w);
        for (int x0 = 0; x0 < h; x0 += kTile) {
            const int x1 = std::min(x0 + kTile, h);
            for (int y = y0; y < y1; ++y) {
                TColor32* row = d + y * ds;
                if (clockwise) {
                    const TColor32* col = s + y;
                    for (int x = x0; x < x1; ++x)
                        row[x] = col[qsizetype(h - 1 - x) * ss];
                } else {
                    const TColor32* col = s + (w - 1 - y);
                    for (int x = x0; x < x1; ++x)
                        row[x] = col[qsizetype(x) * ss];
                }
            }
        }
    }
}

void halfTurnInPlace(QImage& img) {
    const int w = img.width(), h = img.height();
    for (int y = 0; y < h / 2; ++y) {
        auto* top = reinterpret_cast<TColor32*>(img.scanLine(y));
        auto* bottom = reinterpret_cast<TColor32*>(img.scanLine(h - 1 - y));
        for (int x = 0; x < w; ++x)
            std::swap(top[x], bottom[w - 1 - x]);
    }
    if (h % 2) {
        auto* middle = reinterpret_cast<TColor32*>(img.scanLine(h / 2));
        std::reverse(middle, middle + w);
    }
}

void halfTurnInto(const QImage& src, QImage& dst) {
    const int w = src.width(), h = src.height();
    for (int y = 0; y < h; ++y) {
        const auto* from = reinterpret_cast<const TColor32*>(src.constScanLine(y));
        std::reverse_copy(from, from + w, reinterpret_cast<TColor32*>(dst.scanLine(h - 1 - y)));
    }
}

} // namespace

PhotoTurn turnForOrientation(const QString& valueText) {
    if (valueText == QString::fromUtf8("CounterClockwise 90°"))
        return PhotoTurn::Clockwise90;
    if (valueText == QString::fromUtf8("Rotated 180°"))
        return PhotoTurn::Half;
    if (valueText == QString::fromUtf8("Clockwise 90°"))
        return PhotoTurn::CounterClockwise90;
    return PhotoTurn::None;
}

void turnPhoto(Bitmap32& photo, PhotoTurn turn) {
    if (turn == PhotoTurn::None || photo.empty())
        return;
    QImage& img = photo.image();
    if (turn == PhotoTurn::Half) {
        if (img.isDetached()) {
            halfTurnInPlace(img);
        } else {
            // Writing would copy the shared pixels first; write them turned instead.
            QImage dst = newTurnedImage(img, img.width(), img.height(), false);
            halfTurnInto(img, dst);
            img = std::move(dst);
        }
        return;
    }
    QImage dst = newTurnedImage(img, img.height(), img.width(), true);
    quarterTurn(img, dst, turn == PhotoTurn::Clockwise90);
    img = std::move(dst);
}

PhotoTurn orientPhoto(Bitmap32& photo, const ExifReader& exif, bool autoorient) {
    if (!exif.hasExif() || !autoorient)
        return PhotoTurn::None;
    const PhotoTurn turn = turnForOrientation(exif.orientationText());
    turnPhoto(photo, turn);
    return turn;
}

} // namespace bordalys
