#pragma once
// The crop window's view: the picture shrunk to fit (never enlarged) with the
// draft resampler, and over it the selection with its handles and its thirds
// grid. The view only reports what the user does; the selection's rules are
// the caller's (crop/selection_geometry.h).

#include "colour/colour_profile.h"
#include "crop/selection_geometry.h"
#include "image/bitmap32.h"

#include <QWidget>
#include <functional>
#include <optional>

namespace bordalys {

class SelectionView : public QWidget {
    Q_OBJECT
public:
    explicit SelectionView(QWidget* parent = nullptr);

    // Shown converted from `space` to the display's profile.
    void setPicture(const Bitmap32& picture, const ColourProfile& space = {});
    // The selection in picture pixels; an empty one is not drawn.
    void setSelection(const SelRect& selection);
    const SelRect& selection() const { return selection_; }

    // Where the picture lies in the view, and its scale (at most 1).
    QRectF pictureArea() const;
    QPointF toView(QPointF picturePoint) const;
    QPointF toPicture(QPointF viewPoint) const;
    // The drag a press at this view point starts: a handle, the inside (move), or none.
    std::optional<DragState> dragAt(QPointF viewPoint) const;

    // Each mouse movement of a drag, with the rectangle the user proposes.
    std::function<void(const SelRect& proposed, DragState drag)> onDrag;
    // An arrow key released while the view has the focus.
    std::function<void(ArrowKey key)> onArrowKey;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    void rebuildDisplay();
    QRectF selectionInView() const;
    SelRect proposedFor(QPointF picturePoint) const;

    Bitmap32 picture_;
    QImage display_; // the picture at the view's scale
    ColourProfile space_;
    SelRect selection_;
    struct Drag {
        DragState state;
        QPointF start; // picture pixels
        SelRect from;
    };
    std::optional<Drag> drag_;
};

} // namespace bordalys
