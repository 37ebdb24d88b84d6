#pragma once
// The crop window's selection, without the window: the rectangle the user
// drags, the ratio it keeps, and the rules that keep it at that ratio and
// inside the picture. Coordinates are picture pixels in single precision; the
// window only maps them to the view and back.

#include "crop/selection_formats.h"

#include <QSize>
#include <QString>
#include <optional>

namespace bordalys {

struct SelRect {
    float Left = -1, Top = -1, Right = -1, Bottom = -1;

    float width() const { return Right - Left; }
    float height() const { return Bottom - Top; }
    bool empty() const { return !(Right > Left) || !(Bottom > Top); }
    bool operator==(const SelRect&) const = default;
};

// What the rubber band reports while the user drags it.
enum class DragState { Move, Left, Top, Right, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

enum class ArrowKey { Left, Up, Right, Down };

// "Dimensions de la selection : W x H  Position : X=L  Y=T".
QString selectionText(const SelRect& r);
// "Dimensions de la selection : W x H  Dimmensions de la photo : PW x PH".
QString wholePictureText(const SelRect& r, QSize picture);

class CropSelection {
public:
    QSize picture;            // W x H of the picture being cropped
    SelRect selrect;          // working copy; (-1, -1, -1, -1) counts as empty
    SelRect location;         // where the selection layer lies: the selection itself
    double rapportorig = 0.0; // the opened photo's long side over short side
    double rapportsel = 0.0;  // the ratio the selection keeps, 0 for none
    int fmtsel = 0;           // the chosen format
    QString status;           // the status line

    // The whole picture: selrect takes it and the status shows text 2.
    // Nothing happens for an empty picture.
    std::optional<SelRect> ruberrect();

    // Resizing or moving with the rubber band: the proposed rectangle kept at
    // the format's ratio (recomputed from fmtsel and `frame`) and, for a fixed
    // ratio, inside the picture. Also copied to selrect.
    SelRect contraintselection(SelRect proposed, DragState drag, const FrameValues& frame);

    // One mouse movement of a drag: the constrained rectangle, when it differs
    // from the layer's location, becomes the location and is fitted. True
    // when the selection moved.
    bool dragTo(SelRect proposed, DragState drag, const FrameValues& frame);

    // Fits the layer's location to rapportsel from its top-left corner. A fit
    // that leaves nothing (a side at 0 or below, a corner below 0) gives the
    // whole picture instead.
    void ajusteselection();

    // Applies fmtsel: a selection covering the whole picture becomes the
    // largest centred one of the format; any other keeps its top-left corner.
    void fmtselClick(const FrameValues& frame);

    // The whole picture as the selection, for the given format.
    void selectAll(const FrameValues& frame);

    // One picture pixel with an arrow key, then the format again. Refused
    // (false, nothing changes) when the selection already touches that edge.
    bool nudge(ArrowKey key, const FrameValues& frame);
};

} // namespace bordalys
