#include "ornaments/border_lines.h"

#include "image/numeric.h"
#include "image/polygon.h"
#include "settings/frame_types.h"

#include <algorithm>

namespace bordalys {

// The stroke is w on both sides of the path. A rectangle gives a ring with
// mitred corners; a piece (no area) gives the band along it, not extended
// beyond its ends. Without a clip rectangle the "Interne" frame keeps only
// the inner half of a ring, which stays visible over its photo.
void DessineLisere(Bitmap32& image, int X1, int Y1, int X2, int Y2, double width, TColor32 colour,
                   const TRect& clip, const FrameSettings& s) {
    if (s.taillecadre == 0)
        return;
    Contours stroke;
    if (X1 == X2 || Y1 == Y2) {
        const Contour piece = growContour(rectangleContour(X1, Y1, X2, Y2), width);
        if (piece.size() < 3)
            return; // a single point has no stroke
        stroke.push_back(piece);
    } else {
        stroke = strokeRectangle(X1, Y1, X2, Y2, width);
    }
    TRect applied = clip;
    if (clip.Right == 0) {
        applied = frameType(s).bandOverPhoto
                      ? TRect{std::min(X1, X2), std::min(Y1, Y2), std::max(X1, X2), std::max(Y1, Y2)}
                  : image.empty() ? TRect{}
                                  : TRect::fromQRect(image.boundsRect());
    }
    fillPolygon(image, stroke, colour, applied);
}

void drawBorderLines(Bitmap32& image, int W, int H, const FrameSettings& s, const TitleGap& title) {
    drawBorderLines(image, W, H, s, title, FrameBand::uniform(s.taillecadre));
}

void drawBorderLines(Bitmap32& image, int W, int H, const FrameSettings& s, const TitleGap& title,
                     const FrameBand& band) {
    const int S = s.supl, p = s.lis2pos, E = s.tailleombre;
    const bool fallsLeft = !s.ombredroite;

    if (s.lis2 != 0) {
        const double w = s.lis2;
        int L2 = p, R2x = W - p, B2 = H - p - S;
        if (s.ombreexterne) {
            L2 = fallsLeft ? E + p : p;
            R2x = fallsLeft ? W - p : W - E - p;
            B2 = H - E - p - S;
        }
        const TRect R2{L2, p, R2x, B2};
        const TColor32 colour = Color32(s.lis2color);
        // Only the half of each piece inside R2 shows, so the extensions of
        // the horizontal pieces merely close the corners.
        const int outerLeft = roundHalfEven(L2 - w / 2), outerRight = roundHalfEven(R2x + w / 2);
        DessineLisere(image, L2, p, L2, B2, w, colour, R2, s);
        DessineLisere(image, R2x, p, R2x, B2, w, colour, R2, s);
        DessineLisere(image, outerLeft, p, outerRight, p, w, colour, R2, s);
        if (!s.textelis) {
            DessineLisere(image, outerLeft, B2, outerRight, B2, w, colour, R2, s);
        } else {
            DessineLisere(image, outerLeft, B2, title.x - title.gap, B2, w, colour, R2, s);
            DessineLisere(image, title.x + title.width + title.gap, B2, outerRight, B2, w, colour, R2, s);
        }
    }

    if (s.lis3 != 0) {
        // The photo's place; E is 0 without a shadow.
        const int L3 = fallsLeft ? band.left + E : band.left;
        const int R3 = fallsLeft ? W - band.right : W - band.right - E;
        DessineLisere(image, L3, band.top, R3, H - E - band.bottom - S, s.lis3, Color32(s.lis3color), TRect{},
                      s);
    }
}

} // namespace bordalys
