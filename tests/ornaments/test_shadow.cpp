/*
 * Paints a shadow with PaintOmbre on a sentinel-coloured image and compares single pixels with
 * values worked out here. The expected greys come from fadedGrey, which stacks the fills through
 * blendChannel and opacityOfPercent, so that rounding is part of the expectation and most
 * comparisons can be exact. The corner checks build on the edge greys, so a wrong edge fade upsets
 * both. Rectangles are Left, Top, Right, Bottom, with Right and Bottom just outside.
 */
#include "ornaments/shadow.h"

#include "image/blend.h"
#include "pictures.h"

#include <gtest/gtest.h>

using namespace bordalys;
using bordalys::test_pictures::filled;

namespace {

// Black over white gives only greys, so a pixel still holding the bluish sentinel was not painted.
constexpr TColor32 kWhite = 0xFFFFFFFF, kBlack = 0xFF000000, kSentinel = 0xFF3366CC;
const TRect kR{10, 10, 60, 50};

FrameSettings blackOnWhite() {
    FrameSettings s;
    s.ombrecolor = clBlack;
    s.couleurcadre32 = kWhite;
    s.ombreexterne = false;
    return s;
}

Bitmap32 shadowed(const FrameSettings& s, const TRect& R = kR) {
    Bitmap32 image = filled(80, 70, kSentinel);
    PaintOmbre(image, R, s);
    return image;
}

// Black over white after the fills 0..d (all seven from distance 6 on).
int fadedGrey(int d) {
    // Fill j has 20 + 10j percent opacity: white drops to 204 at distance 0, about 143 at 1 and
    // about 86 at 2. The seventh fill repeats the 70 percent of the sixth.
    uint32_t v = 255;
    for (int j = 0; j <= std::min(d, 5); ++j)
        v = blendChannel(0, v, opacityOfPercent(20 + 10 * j));
    if (d >= 6)
        v = blendChannel(0, v, opacityOfPercent(70));
    return int(v);
}

TEST(PaintOmbre, EdgesFadeOverSixPixelsAndTheInsideHasAllSevenFills) {
    const Bitmap32 image = shadowed(blackOnWhite());
    EXPECT_NEAR(redOf(image.pixel(30, 10)), 204, 1); // the outermost ring, at opacity 51
    for (int d = 0; d < 12; ++d) {
        const int expected = fadedGrey(d);
        // Column 30 is at least 20 pixels from either side, so for d up to 11 the top edge stays
        // the nearest and alone decides the grey.
        EXPECT_EQ(image.pixel(30, 10 + d), color32(uint8_t(expected), uint8_t(expected), uint8_t(expected)))
            << "from the top " << d;
        EXPECT_EQ(image.pixel(59 - d, 30), image.pixel(30, 10 + d)) << "from the right " << d;
    }
    for (const QPoint outside : {QPoint(9, 30), QPoint(60, 30), QPoint(30, 9), QPoint(30, 50)})
        EXPECT_EQ(image.pixel(outside.x(), outside.y()), kSentinel) << outside.x() << "," << outside.y();
}

TEST(PaintOmbre, CornerDesignFadesTheRingsAroundTheCorner) {
    const Bitmap32 image = shadowed(blackOnWhite());
    // ring[d] is the edge colour at distance d; Q is the bottom-left square.
    auto ring = [](int d) { return uint32_t(fadedGrey(d)); };
    // Row 0 is the top of the 6 x 6 square and row 5 the rectangle's last row, so the distance
    // from the bottom edge is 5 - row.
    auto q = [&](int column, int row) {
        return int(redOf(image.pixel(kR.Left + column, kR.Bottom - 6 + row)));
    };
    struct Case {
        int column, row;
        int ringIndex, percent;
    };
    const Case cases[] = {
        {0, 0, 0, 100}, {0, 5, 0, 50}, {5, 0, 5, 100}, {1, 4, 1, 60},  // down the left edge's rings
        {5, 5, 0, 100}, {1, 5, 0, 64}, {2, 4, 1, 73},  {5, 1, 4, 100}, // left along the bottom's
    };
    // The ring's grey is laid over the white base at the given percent: {1, 4} takes ring 1, about
    // 143, at 60 percent, giving about 188.
    for (const Case& c : cases)
        EXPECT_EQ(q(c.column, c.row), int(blendChannel(ring(c.ringIndex), 255, opacityOfPercent(c.percent))))
            << c.column << "," << c.row;

    // The other three corners are the same square turned clockwise.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const TColor32 bottomLeft = image.pixel(kR.Left + x, kR.Bottom - 6 + y);
            EXPECT_EQ(image.pixel(kR.Left + 5 - y, kR.Top + x), bottomLeft) << "top-left " << x << "," << y;
            EXPECT_EQ(image.pixel(kR.Right - 1 - x, kR.Top + 5 - y), bottomLeft)
                << "top-right " << x << "," << y;
            EXPECT_EQ(image.pixel(kR.Right - 6 + y, kR.Bottom - 1 - x), bottomLeft)
                << "bottom-right " << x << "," << y;
        }
}

TEST(PaintOmbre, BaseIsTheFrameColourUnlessItIsTheShadowColourOrOutsideTheFrame) {
    struct Case {
        const char* name;
        TColor32 frame;
        TColor shadow;
        bool external;
        TColor32 base;
    };
    const Case cases[] = {
        {"inside the frame", 0xFFC00000, clBlack, false, 0xFFC00000},
        {"shadow in the frame colour", 0xFF808080, clGray, false, kWhite},
        {"outside the frame", 0xFFC00000, clBlack, true, kWhite},
    };
    for (const Case& c : cases) {
        FrameSettings s;
        s.couleurcadre32 = c.frame;
        s.ombrecolor = c.shadow;
        s.ombreexterne = c.external;
        const Bitmap32 image = shadowed(s);
        // At the outermost ring a single fill of opacity 51 covers the base, so the base still
        // shows clearly. Grey on a grey base would leave no visible shadow.
        EXPECT_EQ(image.pixel(30, 10), blendColor32(Color32(c.shadow), c.base, 51)) << c.name;
    }
}

TEST(PaintOmbre, StaysInsideTheImage) {
    const Bitmap32 image = shadowed(blackOnWhite(), TRect{-20, -15, 40, 30});
    // The nearest edge to this pixel is the top one, 15 pixels above the image, so all seven fills
    // reach it: distances count from the rectangle, not from the clipped part.
    EXPECT_EQ(image.pixel(0, 0),
              color32(uint8_t(fadedGrey(6)), uint8_t(fadedGrey(6)), uint8_t(fadedGrey(6))));
    EXPECT_EQ(redOf(image.pixel(39, 10)), uint32_t(fadedGrey(0)));
    EXPECT_EQ(image.pixel(40, 10), kSentinel);
}

} // namespace
