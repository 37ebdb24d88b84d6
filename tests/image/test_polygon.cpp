/*
 * Fills polygons on small white bitmaps and reads the result back pixel by pixel. Black on white
 * makes the blue channel a measure of coverage, so one helper turns a pixel into a value from 0 to
 * 255. Contours are built by hand or by the rectangle, growing and stroking functions; growth is
 * also checked on the corner coordinates themselves. Expected pixels are worked out from
 * coordinates or, for clipping, taken from a second fill without a tight clip.
 */
#include "image/polygon.h"

#include "ornaments/pictures.h"

#include <gtest/gtest.h>

using namespace bordalys;
using bordalys::test_pictures::filled;

namespace {

constexpr TColor32 kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;
// Larger than the bitmaps filled here, so this clip cuts nothing that the bitmap's own edge would
// not.
const TRect kWhole{0, 0, 1000, 1000};

// The coverage a black fill left on white, 0..255.
int coverageAt(const Bitmap32& b, int x, int y) {
    return 255 - int(blueOf(b.pixel(x, y)));
}

// One pixel probed after filling `polygon`. Partly covered pixels get a tolerance of 1, because
// half a pixel is 127.5 of 255 and a quarter is 63.75, and either way of rounding is accepted.
struct CoverageCase {
    const char* name;
    Contours polygon;
    int x, y;
    int coverage; // expected, within `tolerance`
    int tolerance;
};

// The square covers columns 10 to 19 and not 20. The triangle's long side is x + y = 10: it cuts
// pixel (4, 5) from corner to corner, while (5, 5) touches it with one corner and stays white.
TEST(FillPolygon, CoverageIsTheCoveredAreaAndWholeEdgesStopAtPixelBoundaries) {
    const Contour square = rectangleContour(10, 10, 20, 20);
    const Contour triangle{{0, 0}, {10, 0}, {0, 10}};
    const CoverageCase cases[] = {
        {"inside", {square}, 15, 15, 255, 0},
        {"first column", {square}, 10, 15, 255, 0},
        {"last column", {square}, 19, 15, 255, 0},
        {"left of a whole edge", {square}, 9, 15, 0, 0},
        {"right of a whole edge", {square}, 20, 15, 0, 0},
        {"above", {square}, 15, 9, 0, 0},
        {"below", {square}, 15, 20, 0, 0},
        {"half-pixel edge", {rectangleContour(10.5, 10, 20, 20)}, 10, 15, 128, 1},
        {"quarter-pixel corner", {rectangleContour(10.5, 10.5, 20, 20)}, 10, 10, 64, 1},
        {"diagonal through corners", {triangle}, 4, 5, 128, 1},
        {"inside the triangle", {triangle}, 3, 3, 255, 0},
        {"beyond the diagonal", {triangle}, 5, 5, 0, 0},
        // Non-zero winding: an inner contour turning the other way is a hole,
        // one turning the same way is filled.
        {"hole", {rectangleContour(0, 0, 30, 30), {{10, 10}, {20, 10}, {20, 20}, {10, 20}}}, 15, 15, 0, 0},
        {"same-way inner",
         {rectangleContour(0, 0, 30, 30), rectangleContour(10, 10, 20, 20)},
         15,
         15,
         255,
         0},
    };
    for (const CoverageCase& c : cases) {
        Bitmap32 b = filled(40, 40, kWhite);
        fillPolygon(b, c.polygon, kBlack, kWhole);
        EXPECT_NEAR(coverageAt(b, c.x, c.y), c.coverage, c.tolerance) << c.name;
    }
}

TEST(FillPolygon, OverlapsCountOnceAndTheColourAlphaScalesCoverage) {
    Bitmap32 b = filled(40, 40, kWhite);
    const TColor32 halfBlack = 0x80000000;
    fillPolygon(b, {rectangleContour(0, 0, 20, 20), rectangleContour(10, 10, 30, 30)}, halfBlack, kWhole);
    EXPECT_EQ(b.pixel(15, 15), b.pixel(5, 5)); // overlap blended once, like the rest
    // Alpha 128 leaves 127 of white's 255, a coverage of 128; blending the overlap twice would
    // leave about 63 there.
    EXPECT_NEAR(coverageAt(b, 5, 5), 128, 1);
    EXPECT_EQ(alphaOf(b.pixel(5, 5)), 255);
}

TEST(FillPolygon, ClippingMatchesTheUnclippedFillAndTouchesNothingOutside) {
    // Slanted sides crossing both vertical sides of the clip and its top.
    const Contours star{{{-7.3, 12.1}, {35.6, -4.2}, {52.9, 31.7}, {18.4, 44.8}, {29.0, 21.5}}};
    // Filled without a tight clip, so it shows what the clipped fill has to give inside the clip,
    // partly covered edges included.
    Bitmap32 reference = filled(50, 50, kWhite);
    fillPolygon(reference, star, kBlack, kWhole);
    Bitmap32 clipped = filled(50, 50, kWhite);
    const TRect clip{12, 5, 31, 40};
    fillPolygon(clipped, star, kBlack, clip);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) {
            const bool inside = x >= clip.Left && x < clip.Right && y >= clip.Top && y < clip.Bottom;
            ASSERT_EQ(clipped.pixel(x, y), inside ? reference.pixel(x, y) : kWhite) << x << "," << y;
        }
}

TEST(FillPolygon, TileRepeatsFromItsOriginWithNonNegativeRemaindersAndCountsAsOpaque) {
    Bitmap32 tile(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            tile.setPixel(x, y, color32(uint8_t(x * 50), uint8_t(y * 50), 7, 0));
    Bitmap32 b = filled(12, 12, kWhite);
    // Both axes start in the middle of the tile: pixel (0, 0) shows tile pixel (1, 1).
    const QPoint origin(-1, 5);
    fillPolygon(b, {rectangleContour(0, 0, 12, 12)}, tile, origin, kWhole);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // C++ remainders take the sign of the dividend, so one tile size is added before the
            // second remainder: y = 0 gives -5 % 2 = -1, then 1.
            const int tx = ((x + 1) % 3 + 3) % 3, ty = (((y - 5) % 2) + 2) % 2;
            // The tile's pixels have alpha 0, so a fill that blended by it would leave white.
            ASSERT_EQ(b.pixel(x, y), tile.pixel(tx, ty) | 0xFF000000u) << x << "," << y;
        }
}

TEST(GrowContour, RectanglesGrowAndShrinkWithSharpCornersWhicheverWayTheyTurn) {
    const Contour clockwise = rectangleContour(0, 0, 10, 8);
    const Contour counter{{0, 0}, {10, 0}, {10, 8}, {0, 8}};
    for (const Contour& c : {clockwise, counter}) {
        const Contour grown = growContour(c, 2);
        const Contour shrunk = growContour(c, -2);
        ASSERT_EQ(grown.size(), 4u);
        ASSERT_EQ(shrunk.size(), 4u);
        // Corner i of the result belongs to corner i of the source, whichever way it turns: with
        // an offset of 2, x = 0 moves to -2 or 2 and x = 10 to 12 or 8.
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(grown[i].x, c[i].x == 0 ? -2 : 12, 1e-9);
            EXPECT_NEAR(grown[i].y, c[i].y == 0 ? -2 : 10, 1e-9);
            EXPECT_NEAR(shrunk[i].x, c[i].x == 0 ? 2 : 8, 1e-9);
            EXPECT_NEAR(shrunk[i].y, c[i].y == 0 ? 2 : 6, 1e-9);
        }
    }
}

TEST(GrowContour, APieceBecomesItsBandWithoutExtensionAndSpikesAreCut) {
    // The rectangle outline of a vertical piece folds onto the piece itself.
    const Contour piece = growContour(rectangleContour(5, 2, 5, 9), 1.5);
    Bitmap32 b = filled(12, 12, kWhite);
    fillPolygon(b, {piece}, kBlack, kWhole);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // Growth by 1.5 gives a band from x = 3.5 to 6.5, so columns 4 and 5 are full and 3
            // and 6 half covered. Its ends stay at y = 2 and 9.
            const int expected = (y >= 2 && y < 9) ? (x == 4 || x == 5     ? 255
                                                      : (x == 3 || x == 6) ? 128
                                                                           : 0)
                                                   : 0;
            ASSERT_NEAR(coverageAt(b, x, y), expected, 1) << x << "," << y;
        }
    // A needle: its mitre would reach far beyond 100 times the offset.
    const Contour needle{{0, 0}, {100, 0.5}, {0, 1}};
    // The tip is so sharp that a full mitre would run about 200 pixels past it. Cutting it puts
    // two points in place of one, hence four from three.
    const Contour grown = growContour(needle, 1);
    EXPECT_EQ(grown.size(), 4u);
    for (const FloatPoint& p : grown)
        EXPECT_LT(p.x, 102.0);
}

TEST(StrokeRectangle, RingCoversWOnBothSidesAndTurnsSolidWhenTheInsideVanishes) {
    Bitmap32 b = filled(30, 30, kWhite);
    fillPolygon(b, strokeRectangle(5, 5, 25, 20, 2), kBlack, kWhole);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            const bool outer = x >= 3 && x < 27 && y >= 3 && y < 22;
            // The inner edge lies 2 inside the rectangle: 5 + 2 = 7, 25 - 2 = 23 and 20 - 2 = 18.
            const bool inner = x >= 7 && x < 23 && y >= 7 && y < 18;
            ASSERT_EQ(b.pixel(x, y), outer && !inner ? kBlack : kWhite) << x << "," << y;
        }
    Bitmap32 solid = filled(30, 30, kWhite);
    // A height of 4 cannot hold two strokes reaching 3 inwards. The inner edge would run from 8
    // back to 6, and row 7 must not become a hole.
    fillPolygon(solid, strokeRectangle(5, 5, 25, 9, 3), kBlack, kWhole);
    EXPECT_EQ(solid.pixel(15, 7), kBlack);
}

} // namespace
