#include "ornaments/border_lines.h"

#include "pictures.h"

#include <gtest/gtest.h>

using namespace bordalys;
using bordalys::test_pictures::filled;
using bordalys::test_pictures::noise;

namespace {

constexpr TColor32 kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000;

FrameSettings lineSettings() {
    FrameSettings s;
    s.taillecadre = 40;
    s.lis1 = 0;
    s.lis2 = 1;
    s.lis2pos = 20;
    s.lis2color = clRed;
    s.lis3 = 0;
    s.supl = 0;
    s.tailleombre = 0;
    s.textelis = false;
    return s;
}

enum class Shadow { Internal, InternalLeft, ExternalRight, ExternalLeft };

// Sets both side flags together so that they stay opposites. Cases without a shadow pass a width
// of 0.
void setShadow(FrameSettings& s, Shadow shadow, int E) {
    s.tailleombre = E;
    s.ombreexterne = shadow == Shadow::ExternalRight || shadow == Shadow::ExternalLeft;
    s.ombredroite = shadow == Shadow::Internal || shadow == Shadow::ExternalRight;
    s.ombregauche = !s.ombredroite;
}

TEST(BorderLine2, IsABandJustInsideItsRectangle) {
    struct Case {
        const char* name;
        int w, p, S, E;
        Shadow shadow;
        TRect R2; // outer edge of the visible band
    };
    // An external shadow takes its width from the bottom and from the side it falls on; an
    // internal one takes nothing. With position 20 and shadow 10, the right side ends at 600 - 10
    // - 20 = 570 and the bottom at 370; falling left, the left side starts at 10 + 20 = 30. The
    // margin of 30 moves only the bottom, to 400 - 30 - 20 = 350.
    const Case cases[] = {
        {"one pixel, no shadow", 1, 20, 0, 0, Shadow::Internal, {20, 20, 580, 380}},
        {"three pixels", 3, 15, 0, 0, Shadow::Internal, {15, 15, 585, 385}},
        {"bottom margin", 2, 20, 30, 0, Shadow::Internal, {20, 20, 580, 350}},
        {"internal shadow never moves it", 1, 20, 0, 10, Shadow::InternalLeft, {20, 20, 580, 380}},
        {"external right", 1, 20, 0, 10, Shadow::ExternalRight, {20, 20, 570, 370}},
        {"external left moves it right", 1, 20, 0, 10, Shadow::ExternalLeft, {30, 20, 580, 370}},
    };
    for (const Case& c : cases) {
        FrameSettings s = lineSettings();
        s.lis2 = c.w;
        s.lis2pos = c.p;
        s.supl = c.S;
        setShadow(s, c.shadow, c.E);
        Bitmap32 image = filled(600, 400, kWhite);
        drawBorderLines(image, 600, 400, s, TitleGap{});
        const TRect& R = c.R2;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 600; ++x) {
                const bool inside = x >= R.Left && x < R.Right && y >= R.Top && y < R.Bottom;
                const bool band = inside && (x < R.Left + c.w || x >= R.Right - c.w || y < R.Top + c.w ||
                                             y >= R.Bottom - c.w);
                ASSERT_EQ(image.pixel(x, y), band ? kRed : kWhite) << c.name << " at " << x << "," << y;
            }
    }
}

TEST(BorderLine2, LeavesAGapAroundTheFirstTitleLine) {
    struct Case {
        const char* name;
        TitleGap title;
        int firstMissing, lastMissing; // columns of the bottom side left out
    };
    // The gap is the title plus its margin on both sides: 250 - 3 = 247 up to 250 + 100 + 3 - 1 =
    // 352. No column falls between 0 and -1, so an empty title leaves the bottom line whole.
    const Case cases[] = {
        {"100-pixel title at 250", {250, 100, 3}, 247, 352},
        {"empty title", {250, 0, 0}, 0, -1},
    };
    for (const Case& c : cases) {
        FrameSettings s = lineSettings();
        s.textelis = true;
        Bitmap32 image = filled(600, 400, kWhite);
        drawBorderLines(image, 600, 400, s, c.title);
        for (int x = 20; x < 580; ++x) {
            const bool missing = x >= c.firstMissing && x <= c.lastMissing;
            // The bottom side is one pixel high and ends at 380, which makes it row 379.
            ASSERT_EQ(image.pixel(x, 379), missing ? kWhite : kRed) << c.name << " column " << x;
            ASSERT_EQ(image.pixel(x, 20), kRed) << c.name << " top, column " << x;
        }
    }
}

TEST(BorderLine3, OutlinesThePhotoPlaceOnBothSidesOrOnlyInsideForTheInnerFrame) {
    struct Case {
        const char* name;
        int type;
        Shadow shadow;
        int E;
        int left;                             // the photo's left edge
        std::vector<int> coloured, untouched; // columns on row 100
    };
    // A line of width 2 lies on both sides of the photo's edge: for 40 that is columns 38 to 41. A
    // shadow of 10 falling left moves the edge to 50. The inner frame does without 38 and 39,
    // which lie outside the photo place.
    const Case cases[] = {
        {"no shadow", Simple, Shadow::Internal, 0, 40, {38, 39, 40, 41}, {37, 42}},
        {"shadow falling left", Simple, Shadow::InternalLeft, 10, 50, {48, 49, 50, 51}, {47, 52}},
        {"external, falling left", Simple, Shadow::ExternalLeft, 10, 50, {48, 49, 50, 51}, {47, 52}},
        {"inner frame keeps the inside half", Interne, Shadow::Internal, 0, 40, {40, 41}, {38, 39, 42}},
    };
    for (const Case& c : cases) {
        FrameSettings s = lineSettings();
        s.lis2 = 0;
        s.lis3 = 2;
        s.lis3color = clRed;
        s.typecadre = c.type;
        setShadow(s, c.shadow, c.E);
        const Bitmap32 before = noise(600, 400);
        Bitmap32 image = before;
        drawBorderLines(image, 600, 400, s, TitleGap{});
        for (int x : c.coloured)
            EXPECT_EQ(image.pixel(x, 100), kRed) << c.name << " column " << x;
        for (int x : c.untouched)
            EXPECT_EQ(image.pixel(x, 100), before.pixel(x, 100)) << c.name << " column " << x;
        // The photo place starts at row 40, the frame width, in each case; a shadow falling left
        // does not move it down.
        EXPECT_EQ(image.pixel(c.left + 100, 40), kRed) << c.name << " top side";
        EXPECT_EQ(image.pixel(c.left + 100, 100), before.pixel(c.left + 100, 100)) << c.name << " inside";
    }
}

TEST(DessineLisere, AppliesOnlyTheClipRectangle) {
    FrameSettings s = lineSettings();
    const Bitmap32 before = noise(100, 80);
    Bitmap32 image = before;
    const TRect clip{30, 10, 60, 50};
    DessineLisere(image, 0, 40, 100, 40, 20, kRed, clip, s);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x) {
            // The upper limit comes from the stroke, 40 - 20 = row 20, below the clip's top at 10;
            // the other three come from the clip.
            const bool inside = x >= 30 && x < 60 && y >= 20 && y < 50;
            ASSERT_EQ(image.pixel(x, y), inside ? kRed : before.pixel(x, y)) << x << "," << y;
        }
}

} // namespace
