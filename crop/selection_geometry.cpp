#include "crop/selection_geometry.h"

#include "image/numeric.h"

namespace bordalys {
namespace {

// "%5.f": no decimals, right-aligned in five characters. Rounded here rather
// than by printf so that halves go to even whatever the C library does, and a
// value just below zero never shows as "-0".
QString padded(double v) {
    return QString::number(roundHalfEven64(v)).rightJustified(5, ' ');
}

bool movesOrTakesVerticalEdge(DragState d) {
    return d != DragState::Top && d != DragState::Bottom;
}
bool takesLeftEdge(DragState d) {
    return d == DragState::Move || d == DragState::Left || d == DragState::TopLeft ||
           d == DragState::BottomLeft;
}
bool takesRightEdge(DragState d) {
    return d == DragState::Move || d == DragState::Right || d == DragState::TopRight ||
           d == DragState::BottomRight;
}
bool movesOrTakesHorizontalEdge(DragState d) {
    return d == DragState::Move || d == DragState::Top || d == DragState::Bottom;
}

// The ratio at three decimals of a over b, or nothing when either side is 0
// or below: no decrement of the other side can then bring the ratio back.
std::optional<int64_t> measuredKey(float a, float b) {
    if (!(a > 0) || !(b > 0))
        return std::nullopt;
    return roundHalfEven64(double(a) / double(b) * 1000.0);
}

// One pixel less; false once the coordinate is below 0 or too large for a
// single-precision step to change it.
bool stepDown(float& v) {
    const float lowered = v - 1.0f;
    if (lowered == v)
        return false;
    v = lowered;
    return v >= 0;
}

// The three-decimal correction: while the ratio of long over short is below
// the target the short side shrinks, then while it is above the long one does.
// `longSide` and `shortSide` are the far edges (Right or Bottom) of each.
void correctAtThreeDecimals(double r, const float& longNear, float& longFar, const float& shortNear,
                            float& shortFar) {
    const int64_t t = roundHalfEven64(r * 1000.0);
    auto m = measuredKey(longFar - longNear, shortFar - shortNear);
    while (m && t > *m) {
        if (!stepDown(shortFar))
            return;
        m = measuredKey(longFar - longNear, shortFar - shortNear);
    }
    while (m && t < *m) {
        if (!stepDown(longFar))
            return;
        m = measuredKey(longFar - longNear, shortFar - shortNear);
    }
}

float plus(float base, int64_t n) {
    return float(double(base) + double(n));
}

} // namespace

QString selectionText(const SelRect& r) {
    return QString("Dimensions de la selection : %1 x %2  Position : X=%3  Y=%4")
        .arg(padded(r.width()), padded(r.height()), padded(r.Left), padded(r.Top));
}

QString wholePictureText(const SelRect& r, QSize picture) {
    return QString("Dimensions de la selection : %1 x %2  Dimmensions de la photo : %3 x %4")
        .arg(padded(r.width()), padded(r.height()), QString::number(picture.width()).rightJustified(5, ' '),
             QString::number(picture.height()).rightJustified(5, ' '));
}

std::optional<SelRect> CropSelection::ruberrect() {
    if (picture.isEmpty())
        return std::nullopt;
    selrect = {0, 0, float(picture.width()), float(picture.height())};
    status = wholePictureText(selrect, picture);
    return selrect;
}

SelRect CropSelection::contraintselection(SelRect p, DragState drag, const FrameValues& frame) {
    rapportsel = formatRatio(fmtsel, rapportorig, frame);
    const double r = rapportsel;
    if (r != 0) {
        const float W = float(picture.width()), H = float(picture.height());
        if (movesOrTakesVerticalEdge(drag)) {
            if (p.Left < 0 && takesLeftEdge(drag))
                p.Left = 0;
            if (p.Right > W && takesRightEdge(drag))
                p.Right = W;
            const float w = p.Right - p.Left, h = p.Bottom - p.Top;
            const int64_t height = roundHalfEven64(w >= h ? w / r : w * r);
            p.Bottom = plus(p.Top, height);
            if (p.Bottom > H) {
                p.Bottom = H;
                p.Top = plus(H, -height);
            }
            if (p.Top < 0)
                p.Top = 0;
        }
        if (movesOrTakesHorizontalEdge(drag)) {
            if (p.Top < 0 && drag != DragState::Bottom)
                p.Top = 0;
            if (p.Bottom > H && drag != DragState::Top)
                p.Bottom = H;
            const float w = p.Right - p.Left, h = p.Bottom - p.Top;
            const double width = w >= h ? h * r : h / r;
            p.Right = float(p.Left + width);
            if (p.Right > W) {
                p.Right = W;
                p.Left = float(W - width);
            }
            if (p.Left < 0)
                p.Left = 0;
        }
    }
    selrect = p;
    status = selectionText(selrect);
    return p;
}

bool CropSelection::dragTo(SelRect proposed, DragState drag, const FrameValues& frame) {
    const SelRect constrained = contraintselection(proposed, drag, frame);
    if (constrained == location)
        return false;
    location = constrained;
    ajusteselection();
    return true;
}

void CropSelection::ajusteselection() {
    selrect = location;
    const double r = rapportsel;
    SelRect& s = selrect;
    if (r != 0) {
        const float W = float(picture.width()), H = float(picture.height());
        const float w = s.width(), h = s.height();
        if (w >= h) {
            s.Right = plus(s.Left, roundHalfEven64(h * r));
            if (s.Right > W) {
                s.Right = W;
                s.Bottom = plus(s.Top, roundHalfEven64((W - s.Left) / r));
            }
            if (s.Bottom > H) {
                s.Bottom = H;
                s.Right = float(s.Left + (H - s.Top) * r);
            }
            if (s.Right > W) {
                s.Right = W;
                s.Bottom = plus(s.Top, roundHalfEven64((W - s.Left) / r));
            }
            correctAtThreeDecimals(r, s.Left, s.Right, s.Top, s.Bottom);
        } else {
            s.Right = plus(s.Left, roundHalfEven64(h / r));
            if (s.Right > W) {
                s.Right = W;
                s.Bottom = plus(s.Top, roundHalfEven64((W - s.Left) * r));
            }
            if (s.Bottom > H) {
                s.Bottom = H;
                s.Right = float(s.Left + (H - s.Top) / r);
            }
            if (s.Right > W) {
                s.Right = W;
                s.Bottom = plus(s.Top, roundHalfEven64((W - s.Left) * r));
            }
            correctAtThreeDecimals(r, s.Top, s.Bottom, s.Left, s.Right);
        }
    }
    // A selection reaching below the picture's origin, or a fit that left no
    // area at all, has nothing to show: the whole picture is selected instead.
    if (s.Bottom < 0 || s.Right < 0 || (r != 0 && s.empty())) {
        if (const auto full = ruberrect())
            location = *full;
    } else {
        location = s;
    }
    status = selectionText(selrect);
}

void CropSelection::fmtselClick(const FrameValues& frame) {
    rapportsel = formatRatio(fmtsel, rapportorig, frame);
    const std::optional<SelRect> full = ruberrect();
    if (!full)
        return;
    if (location == *full) {
        ajusteselection();
        const float dy = (float(picture.height()) - location.height()) / 2;
        const float dx = (float(picture.width()) - location.width()) / 2;
        location = {location.Left + dx, location.Top + dy, location.Right + dx, location.Bottom + dy};
    }
    ajusteselection();
}

void CropSelection::selectAll(const FrameValues& frame) {
    if (const auto full = ruberrect())
        location = *full;
    fmtselClick(frame);
}

bool CropSelection::nudge(ArrowKey key, const FrameValues& frame) {
    if (picture.isEmpty())
        return false;
    SelRect& l = location;
    switch (key) {
    case ArrowKey::Left:
        if (l.Left <= 0)
            return false;
        l.Left -= 1, l.Right -= 1;
        break;
    case ArrowKey::Up:
        if (l.Top <= 0)
            return false;
        l.Top -= 1, l.Bottom -= 1;
        break;
    case ArrowKey::Right:
        if (l.Right >= float(picture.width()))
            return false;
        l.Left += 1, l.Right += 1;
        break;
    case ArrowKey::Down:
        if (l.Bottom >= float(picture.height()))
            return false;
        l.Top += 1, l.Bottom += 1;
        break;
    }
    fmtselClick(frame);
    return true;
}

} // namespace bordalys
