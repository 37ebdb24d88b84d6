/*
 * Checks rounding, truncating division and ratio keys, then the conversion between colours that
 * hold red in their lowest byte and opaque 32-bit ones that hold it above green and blue.
 */
#include "image/color.h"
#include "image/numeric.h"

#include <gtest/gtest.h>

using namespace bordalys;

TEST(Numeric, HalvesRoundToEvenAndDivisionTruncates) {
    const struct {
        double v;
        int r;
    } cases[] = {{0.5, 0},   {1.5, 2},        {2.5, 2},    {-0.5, 0},
                 {-1.5, -2}, {446.6667, 447}, {2.4999, 2}, {-2.5, -2}};
    for (const auto& c : cases)
        EXPECT_EQ(roundHalfEven(c.v), c.r) << c.v;
    EXPECT_EQ(truncDiv(7, 2), 3);
    EXPECT_EQ(truncDiv(-7, 2), -3);
    // The ratio becomes thousandths rounded to a whole number: 1.3157894 gives 1315.79, hence
    // 1316.
    EXPECT_EQ(ratioKey(1.3157894), 1316);
    EXPECT_EQ(ratioKey(1.5), 1500);
}

TEST(Colors, TColorBecomesOpaqueTColor32WithChannelsReordered) {
    EXPECT_EQ(Color32(clRed), 0xFFFF0000u); // 0x0000FF is red in TColor order
    EXPECT_EQ(Color32(0x808080), 0xFF808080u);
    EXPECT_EQ(Color32(0x00123456), 0xFF563412u);
    // The way back drops the alpha byte.
    EXPECT_EQ(WinColor(0xFF563412u), 0x00123456);
    // System colours resolve through the palette to an opaque colour.
    EXPECT_EQ(alphaOf(Color32(clWindowText)), 255);
    EXPECT_EQ(alphaOf(Color32(clBtnFace)), 255);
    EXPECT_TRUE(isSystemColor(clBtnFace));
    EXPECT_FALSE(isSystemColor(clWhite));
}
