/*
 * Checks the arithmetic of computeLayout without drawing anything. A parameterised test covers the
 * photo and composition sizes, and a second one the rectangles of photo and shadow for each shadow
 * side and several frame types.
 */
#include "render/layout.h"

#include <gtest/gtest.h>

using namespace bordalys;

namespace {

struct LayoutCase {
    // Becomes the suffix of the generated test's name, so it may hold only letters, digits and
    // underscores and must not be repeated.
    const char* name;
    int w0, h0, taillemax, T, E, S;
    int expectTaillemax, pw, ph, W, H;
};

class LayoutSizes : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutSizes, PhotoAndCompositionFollowTheMaximumSize) {
    const LayoutCase c = GetParam();
    FrameSettings s;
    s.taillemax = c.taillemax;
    s.taillecadre = c.T;
    s.tailleombre = c.E;
    s.supl = c.S;
    const FrameLayout l = computeLayout(QSize(c.w0, c.h0), s);
    // The maximum can come back changed. It drops to 600 + 80 = 680 when a small photo is not
    // enlarged, and rises from 150 to 80 + 100 = 180 when the frame would leave too little room.
    EXPECT_EQ(l.taillemax, c.expectTaillemax);
    EXPECT_EQ(l.pw, c.pw);
    EXPECT_EQ(l.ph, c.ph);
    EXPECT_EQ(l.W, c.W);
    EXPECT_EQ(l.H, c.H);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, LayoutSizes,
    ::testing::Values(
        LayoutCase{"landscape", 3000, 2000, 750, 40, 10, 40, 750, 660, 440, 750, 570},
        LayoutCase{"upright", 2000, 3000, 750, 40, 10, 40, 750, 440, 660, 530, 790},
        LayoutCase{"small_photo_not_enlarged", 600, 400, 750, 40, 0, 0, 680, 600, 400, 680, 480},
        LayoutCase{"maximum_below_frame_raised", 3000, 2000, 150, 40, 0, 0, 180, 100, 67, 180, 147},
        LayoutCase{"square_counts_as_upright", 1000, 1000, 500, 0, 0, 0, 500, 500, 500, 500, 500},
        LayoutCase{"no_frame_no_shadow", 3000, 2000, 750, 0, 0, 0, 750, 750, 500, 750, 500},
        // A shadow wider than the room left keeps a one-pixel photo, never less.
        LayoutCase{"shadow_wider_than_the_maximum", 300, 200, 400, 40, 400, 0, 400, 1, 1, 481, 481}),
    [](const auto& info) { return std::string(info.param.name); });

// An internal shadow is the photo's rectangle moved by 10; an external one has the size of the
// composition less 10, margin included. A left shadow moves the photo from 40 to 50 for the simple
// frame, while the two full-frame types keep it at 40.
TEST(LayoutPlacement, PhotoAndShadowRectanglesFollowTheShadowConfiguration) {
    struct Case {
        bool externe, droite;
        int type;
        TRect photo, shadow;
    };
    // 3000 x 2000 photo, T 40, E 10, S 40: W x H = 750 x 570, pw x ph = 660 x 440.
    const Case cases[] = {
        {false, true, Simple, {40, 40, 700, 480}, {50, 50, 710, 490}},
        {false, false, Simple, {50, 40, 710, 480}, {40, 50, 700, 490}},
        {true, true, Simple, {40, 40, 700, 480}, {10, 10, 750, 570}},
        {true, false, Simple, {50, 40, 710, 480}, {0, 10, 740, 570}},
        {true, false, ImageFlou, {40, 40, 700, 480}, {0, 10, 740, 570}},
        {true, false, Interne, {40, 40, 700, 480}, {0, 10, 740, 570}},
    };
    for (const Case& c : cases) {
        FrameSettings s;
        s.tailleombre = 10;
        s.supl = 40;
        s.ombreexterne = c.externe;
        s.ombredroite = c.droite;
        s.ombregauche = !c.droite;
        s.typecadre = c.type;
        const FrameLayout l = computeLayout(QSize(3000, 2000), s);
        EXPECT_EQ(l.rectphoto, c.photo) << c.externe << c.droite << c.type;
        EXPECT_EQ(l.shadowRect, c.shadow) << c.externe << c.droite << c.type;
    }
}

} // namespace
