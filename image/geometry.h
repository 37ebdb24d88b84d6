#pragma once
// Rectangles as the drawing routines describe them: Right and Bottom are
// exclusive, so the width is Right - Left (unlike QRect's inclusive corners).

#include <QRect>

namespace bordalys {

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;

    int width() const { return Right - Left; }
    int height() const { return Bottom - Top; }
    bool isEmpty() const { return Right <= Left || Bottom <= Top; }
    QRect toQRect() const { return QRect(Left, Top, width(), height()); }
    static TRect fromQRect(const QRect& r) {
        return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }
    bool operator==(const TRect&) const = default;
};

} // namespace bordalys
