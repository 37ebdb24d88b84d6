/*
 * Shows the photo shrunk into the widget with the selection over it, and turns mouse and arrow
 * keys into calls on onDrag and onArrowKey. Selections are kept in picture pixels; painting, hit
 * testing and dragging convert through the one scale and offset that pictureArea gives. A press
 * records the selection as it stands, and the moves that follow propose rectangles computed from
 * that record. The view leaves its own selection alone during a drag: the drawn frame follows only
 * once setSelection is called. The scaled, colour-converted image is cached and rebuilt when the
 * picture, its profile or the widget's size changes.
 */
#include "crop/window/selection_view_widget.h"

#include "colour/colour_conversion.h"
#include "image/numeric.h"
#include "resample/resampler.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace bordalys {
namespace {

constexpr double kHandleHalf = 3.5; // handles are 7 pixels square
// In view pixels, so the reach stays the same at any scale; a press up to 1.5 pixels outside the
// drawn square still counts.
constexpr double kGrab = 5.0;       // how near a handle a press takes it

Qt::CursorShape cursorFor(std::optional<DragState> d) {
    if (!d)
        return Qt::ArrowCursor;
    switch (*d) {
    case DragState::Move:
        return Qt::SizeAllCursor;
    case DragState::Left:
    case DragState::Right:
        return Qt::SizeHorCursor;
    case DragState::Top:
    case DragState::Bottom:
        return Qt::SizeVerCursor;
    case DragState::TopLeft:
    case DragState::BottomRight:
        return Qt::SizeFDiagCursor;
    case DragState::TopRight:
    case DragState::BottomLeft:
        return Qt::SizeBDiagCursor;
    }
    return Qt::ArrowCursor;
}

} // namespace

SelectionView::SelectionView(QWidget* parent) : QWidget(parent) {
    // Arrow keys arrive only with the focus, which a click gives and Tab does not.
    setFocusPolicy(Qt::ClickFocus);
    // Without tracking, Qt sends moves only while a button is held, and the cursor could not
    // change on hover.
    setMouseTracking(true);
    // Qt then skips erasing the background, so paintEvent has to cover the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QString::fromUtf8("Photo et cadre de sélection"));
}

void SelectionView::setPicture(const Bitmap32& picture, const ColourProfile& space) {
    // Compared before the members are overwritten. The cache key spares a pixel comparison; at
    // worst an equal picture held in another image is rebuilt once more.
    const bool same = picture.image().cacheKey() == picture_.image().cacheKey() &&
                      picture.size() == picture_.size() && space == space_;
    picture_ = picture;
    space_ = space;
    if (!same)
        rebuildDisplay();
    update();
}

void SelectionView::setSelection(const SelRect& selection) {
    if (selection == selection_)
        return;
    selection_ = selection;
    update();
}

QRectF SelectionView::pictureArea() const {
    if (picture_.empty() || width() <= 0 || height() <= 0)
        return {};
    // One scale for both axes, capped at 1. A 4000 x 3000 picture in an 800 x 700 view gives
    // min(1, 0.2, 0.233) = 0.2, so 800 x 600 at (0, 50); a 600 x 400 one keeps its size at (100,
    // 150).
    const double scale =
        std::min({1.0, double(width()) / picture_.width(), double(height()) / picture_.height()});
    const double w = picture_.width() * scale, h = picture_.height() * scale;
    return {(width() - w) / 2, (height() - h) / 2, w, h};
}

QPointF SelectionView::toView(QPointF p) const {
    const QRectF a = pictureArea();
    // An empty area means no picture or no room; leaving here also avoids dividing by a zero
    // width.
    if (a.isEmpty())
        return {};
    const double scale = a.width() / picture_.width();
    return a.topLeft() + p * scale;
}

// The inverse of toView, without clamping: with scale 0.2 and the picture at (0, 50), view point
// (200, 30) gives (1000, -100). A drag can therefore propose a rectangle beyond the picture.
QPointF SelectionView::toPicture(QPointF v) const {
    const QRectF a = pictureArea();
    if (a.isEmpty())
        return {};
    const double scale = a.width() / picture_.width();
    return (v - a.topLeft()) / scale;
}

QRectF SelectionView::selectionInView() const {
    return QRectF(toView({selection_.Left, selection_.Top}), toView({selection_.Right, selection_.Bottom}));
}

void SelectionView::rebuildDisplay() {
    const QRectF a = pictureArea();
    const QSize size(roundHalfEven(a.width()), roundHalfEven(a.height()));
    // Also reached when a very thin picture rounds to nothing: 4000 x 1 at scale 0.2 is 0.2 high.
    // paintEvent skips the null image.
    if (size.isEmpty()) {
        display_ = QImage();
        return;
    }
    if (size == picture_.size()) {
        display_ = forDisplay(picture_.image(), space_);
        return;
    }
    Bitmap32 shown(size.width(), size.height());
    // Shrinking comes before the colour conversion, so only the view's pixels are converted, not
    // the full photo's.
    TDraftResampler().stretch(shown, QRect(QPoint(0, 0), size), picture_);
    display_ = forDisplay(shown.image(), space_);
}

void SelectionView::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    rebuildDisplay();
}

void SelectionView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    const QRectF area = pictureArea();
    if (!display_.isNull())
        p.drawImage(area.topLeft(), display_);
    if (selection_.empty() || area.isEmpty())
        return;

    const QRectF s = selectionInView();
    // The thirds grid, opaque red.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(255, 0, 0, 255), 1.0));
    // A selection 300 wide starting at x = 100 gets its vertical lines at 200 and 300.
    const double w = s.width() / 3, h = s.height() / 3;
    p.drawLine(QPointF(s.left() + w, s.top()), QPointF(s.left() + w, s.bottom()));
    p.drawLine(QPointF(s.left() + 2 * w, s.top()), QPointF(s.left() + 2 * w, s.bottom()));
    p.drawLine(QPointF(s.left(), s.top() + h), QPointF(s.right(), s.top() + h));
    p.drawLine(QPointF(s.left(), s.top() + 2 * h), QPointF(s.right(), s.top() + 2 * h));

    // The rubber band: a dashed frame seen on dark and light photos alike.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    // The solid white goes first and shows through the gaps of the black dashes drawn over it.
    p.setPen(QPen(Qt::white, 1.0));
    p.drawRect(s);
    p.setPen(QPen(Qt::black, 1.0, Qt::DashLine));
    p.drawRect(s);
    p.setPen(QPen(Qt::black, 1.0));
    p.setBrush(Qt::white);
    // The nine crossings less the centre make eight handles, at the points dragAt tests.
    const double xs[3] = {s.left(), s.center().x(), s.right()};
    const double ys[3] = {s.top(), s.center().y(), s.bottom()};
    for (double x : xs)
        for (double y : ys)
            if (x != xs[1] || y != ys[1])
                p.drawRect(QRectF(x - kHandleHalf, y - kHandleHalf, 2 * kHandleHalf, 2 * kHandleHalf));
}

// The order of tests decides where zones overlap: corners, then edge middles, then the inside. On
// a selection of 8 x 8 view pixels, a press at its centre is near every edge and takes TopLeft. On
// a large one, an edge pressed between two handles starts a move.
std::optional<DragState> SelectionView::dragAt(QPointF v) const {
    if (selection_.empty() || pictureArea().isEmpty())
        return std::nullopt;
    const QRectF s = selectionInView();
    const bool nearLeft = std::abs(v.x() - s.left()) <= kGrab,
               nearRight = std::abs(v.x() - s.right()) <= kGrab;
    const bool nearTop = std::abs(v.y() - s.top()) <= kGrab,
               nearBottom = std::abs(v.y() - s.bottom()) <= kGrab;
    const bool nearMidX = std::abs(v.x() - s.center().x()) <= kGrab;
    const bool nearMidY = std::abs(v.y() - s.center().y()) <= kGrab;
    if (nearTop && nearLeft)
        return DragState::TopLeft;
    if (nearTop && nearRight)
        return DragState::TopRight;
    if (nearBottom && nearLeft)
        return DragState::BottomLeft;
    if (nearBottom && nearRight)
        return DragState::BottomRight;
    if (nearTop && nearMidX)
        return DragState::Top;
    if (nearBottom && nearMidX)
        return DragState::Bottom;
    if (nearLeft && nearMidY)
        return DragState::Left;
    if (nearRight && nearMidY)
        return DragState::Right;
    if (s.contains(v))
        return DragState::Move;
    return std::nullopt;
}

// Needs a drag under way, as it reads drag_ unchecked. The offset is taken from the press and
// added to the selection of that moment, so whatever the caller adjusts during the drag does not
// build up from one move to the next.
SelRect SelectionView::proposedFor(QPointF point) const {
    const float dx = float(point.x() - drag_->start.x()), dy = float(point.y() - drag_->start.y());
    SelRect r = drag_->from;
    const DragState d = drag_->state;
    if (d == DragState::Move)
        return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
    // An edge never passes the opposite one: the selection keeps at least 1 x 1.
    if (d == DragState::Left || d == DragState::TopLeft || d == DragState::BottomLeft)
        r.Left = std::min(r.Left + dx, r.Right - 1);
    // With Left 100 and Right 500, a pull of -450 gives max(50, 101) = 101.
    if (d == DragState::Right || d == DragState::TopRight || d == DragState::BottomRight)
        r.Right = std::max(r.Right + dx, r.Left + 1);
    if (d == DragState::Top || d == DragState::TopLeft || d == DragState::TopRight)
        r.Top = std::min(r.Top + dy, r.Bottom - 1);
    if (d == DragState::Bottom || d == DragState::BottomLeft || d == DragState::BottomRight)
        r.Bottom = std::max(r.Bottom + dy, r.Top + 1);
    return r;
}

void SelectionView::mousePressEvent(QMouseEvent* e) {
    setFocus(Qt::MouseFocusReason);
    if (e->button() != Qt::LeftButton)
        return;
    // The start is kept in picture pixels, the unit proposedFor subtracts in. A press on nothing
    // leaves drag_ empty.
    if (const auto d = dragAt(e->position()))
        drag_ = Drag{*d, toPicture(e->position()), selection_};
}

void SelectionView::mouseMoveEvent(QMouseEvent* e) {
    // During a drag the cursor keeps its shape, even when the pointer leaves the handle.
    if (!drag_) {
        setCursor(cursorFor(dragAt(e->position())));
        return;
    }
    if (onDrag)
        onDrag(proposedFor(toPicture(e->position())), drag_->state);
}

// The release of any button ends the drag.
void SelectionView::mouseReleaseEvent(QMouseEvent*) {
    drag_.reset();
}

namespace {
std::optional<ArrowKey> arrowOf(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Left:
        return ArrowKey::Left;
    case Qt::Key_Up:
        return ArrowKey::Up;
    case Qt::Key_Right:
        return ArrowKey::Right;
    case Qt::Key_Down:
        return ArrowKey::Down;
    default:
        return std::nullopt;
    }
}
} // namespace

// The press is taken too, or the scroll box around the view would scroll.
void SelectionView::keyPressEvent(QKeyEvent* e) {
    if (arrowOf(e))
        e->accept();
    else
        QWidget::keyPressEvent(e);
}

// The selection moves when the key is released, once per press.
void SelectionView::keyReleaseEvent(QKeyEvent* e) {
    const std::optional<ArrowKey> key = arrowOf(e);
    if (!key)
        return QWidget::keyReleaseEvent(e);
    // A held key also sends releases, marked as auto-repeat; they are swallowed here without
    // moving the selection.
    if (!e->isAutoRepeat() && onArrowKey)
        onArrowKey(*key);
}

} // namespace bordalys
