#pragma once
// Antialiased polygons: filling with a colour or a repeated tile, and growing
// an outline with mitred corners. Coordinates are real; pixel (x, y) is the
// unit square [x, x + 1] x [y, y + 1], so an edge on a whole coordinate is a
// pixel boundary and leaves the pixel beyond it untouched. A pixel partly
// covered takes the fill blended over it in proportion to the covered area
// (non-zero winding rule).

#include "image/bitmap32.h"
#include "image/geometry.h"

#include <QPoint>
#include <vector>

namespace bordalys {

struct FloatPoint {
    double x = 0, y = 0;
    bool operator==(const FloatPoint&) const = default;
};

// One closed contour (the last point joins the first) and a polygon of several.
using Contour = std::vector<FloatPoint>;
using Contours = std::vector<Contour>;

Contour rectangleContour(double left, double top, double right, double bottom);
Contours translated(Contours polygon, double dx, double dy);

// Fills `polygon` in `colour` (its alpha scales the coverage), only inside
// `clip` (clipped to the bitmap as well).
void fillPolygon(Bitmap32& dst, const Contours& polygon, TColor32 colour, const TRect& clip);

// Fills `polygon` with `tile` repeated: pixel (x, y) takes tile pixel
// ((x - origin.x) mod width, (y - origin.y) mod height), remainders never
// negative. Tile pixels count as opaque.
void fillPolygon(Bitmap32& dst, const Contours& polygon, const Bitmap32& tile, QPoint origin,
                 const TRect& clip);
// The same with a tile in any format (RGB888 and the 32-bit ones are read in place).
void fillPolygon(Bitmap32& dst, const Contours& polygon, const QImage& tile, QPoint origin,
                 const TRect& clip);

// The contour moved `delta` along its outward normals (inwards when negative),
// whatever its orientation. A corner stays sharp (mitred) unless its mitre
// would exceed delta / (1 - edgeSharpness); such a spike is bevelled.
// Repeated points (sides of zero length) are dropped first.
Contour growContour(const Contour& contour, double delta, double edgeSharpness = 0.99);

// The ring of a stroke of half-width w along the rectangle's outline: the
// outline grown by w, minus the outline shrunk by w (mitred). When the
// shrunk outline would turn inside out the ring is the whole grown rectangle.
Contours strokeRectangle(double left, double top, double right, double bottom, double w);

} // namespace bordalys
