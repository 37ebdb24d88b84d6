/*
 * Checks how the frame around a picture is filled, shaded and lined. Plain settings switch off
 * lines, shading and repetition, and each test turns on what it looks at. The moulding tile is
 * tested by itself, and the 3D frame against a small model that says which tile pixel a band shows
 * at a given place. The flat and the 3D routine also run on the same settings, to show where they
 * must agree and where only one fills the middle.
 */
#include "ornaments/border_lines.h"
#include "ornaments/frames.h"

#include "pictures.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>

using namespace bordalys;
using bordalys::test_pictures::filled;
using bordalys::test_pictures::noise;

namespace {

// Neutral settings for a frame T wide: with no shading and a single moulding, the tile's own
// pixels can be compared with those in the picture.
FrameSettings plainSettings(int T) {
    FrameSettings s;
    s.taillecadre = T;
    s.lis1 = 0;
    s.lis2 = 0;
    s.lis3 = 0;
    s.intens = 0;
    s.repet = 1;
    return s;
}

TEST(Frames, NoFrameWidthLeavesTheImageUnchangedEverywhere) {
    FrameSettings s = plainSettings(0);
    // Lines, shading and repetition are switched on, so that the width of 0 is the reason for
    // drawing nothing.
    s.lis1 = s.lis2 = s.lis3 = 3;
    s.troisd = true;
    s.intens = 100;
    s.repet = 3;
    const QImage tile = noise(8, 8, 5).image();
    const std::pair<const char*, std::function<void(Bitmap32&)>> routines[] = {
        {"CreeCadreRemp", [&](Bitmap32& b) { CreeCadreRemp(b, 80, 60, s, tile); }},
        {"CreeCadre3D", [&](Bitmap32& b) { CreeCadre3D(b, 80, 60, s, tile); }},
        {"border lines",
         [&](Bitmap32& b) {
             drawBorderLines(b, 80, 60, s, TitleGap{10, 20, 3});
         }},
        {"DessineLisere", [&](Bitmap32& b) { DessineLisere(b, 5, 5, 70, 50, 3, 0xFFFF0000, TRect{}, s); }},
        {"PaintBar",
         [&](Bitmap32& b) {
             PaintBar(b, TRect{0, 0, 8, 8}, s);
         }},
    };
    for (const auto& [name, run] : routines) {
        // Each routine starts from a fresh copy of the same noise, so a stray pixel is blamed on
        // the routine that drew it.
        const Bitmap32 before = noise(80, 60);
        Bitmap32 image = before;
        run(image);
        EXPECT_TRUE(image == before) << name;
    }
}

// A tile whose rows are told apart by their green channel.
Bitmap32 rowTile(int T, uint8_t grey = 100) {
    Bitmap32 tile(T, T);
    // For T up to 255 the green value grows by at least 1 per row, so no two rows share one; row 0
    // has green 0.
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x)
            tile.setPixel(x, y, color32(grey, uint8_t(y * 255 / T), grey));
    return tile;
}

TEST(PaintBar, RepetitionStacksNarrowingMouldingsFromTheOuterEdge) {
    struct Case {
        int T, repet;
        std::set<int> bandStarts;
    };
    // The starts fit a unit of T div (1 + 2 + ... + repet). For 40 and 3 the unit is 40 div 6 = 6,
    // so mouldings of 18 and 12 rows come before the start at 30. For 40 and 4 it is 4, giving 16,
    // 12 and 8 before 36. For 5 and 10 it is 0, and the tile stays whole.
    const Case cases[] = {
        {40, 1, {0}}, {40, 3, {0, 18, 30}}, {40, 4, {0, 16, 28, 36}}, {12, 2, {0, 8}}, {5, 10, {0}}};
    for (const Case& c : cases) {
        FrameSettings s = plainSettings(c.T);
        s.repet = c.repet;
        const Bitmap32 original = rowTile(c.T);
        Bitmap32 tile = original;
        PaintBar(tile, TRect{0, 0, c.T, c.T}, s);
        std::set<int> starts; // rows showing the tile's first row begin a moulding
        for (int y = 0; y < c.T; ++y)
            if (tile.pixel(0, y) == original.pixel(0, 0))
                starts.insert(y);
        EXPECT_EQ(starts, c.bandStarts) << c.T << " x " << c.repet;
        // The starts alone would not show a change in the tile's other rows.
        if (c.bandStarts.size() == 1) {
            EXPECT_TRUE(tile == original) << c.T << " x " << c.repet;
        }
    }
}

TEST(PaintBar, ShadingIsARidgeClampedToWhite) {
    struct Case {
        uint8_t grey;
        int row, expected;
    };
    // T 40, intens 128: rows 0..20 gain y x 128 div 40, rows 21..39 (40 - y) x 128 div 40.
    const Case cases[] = {{100, 0, 100},  {100, 10, 132}, {100, 20, 164}, {100, 21, 160},
                          {100, 39, 103}, {250, 20, 255}, {250, 1, 253}};
    for (const Case& c : cases) {
        FrameSettings s = plainSettings(40);
        s.intens = 128;
        // Alpha 200 must come through unchanged, as the gain goes to the three colour channels
        // alone. Row 21 gains 19 x 128 div 40 = 60, four less than the crest at row 20, and 250 +
        // 64 stops at 255.
        Bitmap32 tile = filled(40, 40, color32(c.grey, c.grey, c.grey, 200));
        PaintBar(tile, TRect{0, 0, 40, 40}, s);
        EXPECT_EQ(tile.pixel(17, c.row),
                  color32(uint8_t(c.expected), uint8_t(c.expected), uint8_t(c.expected), 200))
            << int(c.grey) << " row " << c.row;
    }
}

enum class Band { Top, Bottom, Right, Left };

// What the band's tile, turned so its top row faces outwards, shows at (x, y)
// of the drawing area, tile (x, y) being r = x, g = y.
TColor32 bandPixel(Band band, int x, int y, int T, int Wp, int Hp, int S) {
    // Red tells the tile's column and green its row; the largest value, 9 x 20 = 180, still fits a
    // byte.
    auto tile = [](int tx, int ty) { return color32(uint8_t(tx * 20), uint8_t(ty * 20), 0); };
    // Keeps the result in 0..b-1 for a negative a too, which % alone does not.
    auto mod = [](int a, int b) { return ((a % b) + b) % b; };
    // Row 0 of the tile is the outer edge. The top band uses the tile as it is, the bottom band
    // gives it half a turn, and the side bands exchange x and y, reversing one of them. On the
    // right, x = 59 of 60 gives row 9 - 9 = 0; on the left, x = 0 gives row 0.
    switch (band) {
    case Band::Top:
        return tile(mod(x, T), mod(y, T));
    case Band::Bottom:
        return tile(T - 1 - mod(x, T), T - 1 - mod(y - (Hp - T - S), T));
    case Band::Right:
        return tile(mod(y, T), T - 1 - mod(x - (Wp - T), T));
    case Band::Left:
        return tile(T - 1 - mod(y, T), mod(x, T));
    }
    return 0;
}

TEST(CreeCadre3D, BandsAreTurnedOutwardsAndSideBandsMitreTheCorners) {
    constexpr int T = 10, Wp = 60;
    QImage motif(T, T, QImage::Format_RGB32);
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x)
            motif.setPixel(x, y, color32(uint8_t(x * 20), uint8_t(y * 20), 0));
    struct Case {
        int x, y;
        Band band;
    };
    // One pair of points on either side of each corner's mitre, plus one point along each side. At
    // (3, 1) the top edge is nearer, so the top band shows; at (1, 3) the left edge is. Hp - S is
    // 50 in all layouts, so the same points hold with a bottom margin.
    const Case cases[] = {
        {3, 1, Band::Top},   {1, 3, Band::Left},     {56, 1, Band::Top},    {58, 3, Band::Right},
        {30, 5, Band::Top},  {30, 45, Band::Bottom}, {55, 25, Band::Right}, {4, 25, Band::Left},
        {1, 46, Band::Left}, {5, 47, Band::Bottom},  {58, 46, Band::Right}, {54, 48, Band::Bottom},
    };
    // The drawing area is the whole image, or starts E to the right with an
    // external shadow falling left; the tiles are laid from its corner.
    struct Layout {
        int S, E;
    };
    for (const Layout layout : {Layout{0, 0}, Layout{5, 0}, Layout{0, 7}}) {
        const int S = layout.S, E = layout.E, Hp = 50 + S;
        FrameSettings s = plainSettings(T);
        s.supl = S;
        s.tailleombre = E;
        s.ombreexterne = E != 0;
        s.ombredroite = E == 0;
        s.ombregauche = E != 0;
        Bitmap32 image = filled(Wp + E, Hp + E, 0xFFFFFFFF);
        CreeCadre3D(image, Wp + E, Hp + E, s, motif);
        // Reads in coordinates of the drawing area, which starts E to the right.
        auto at = [&](int x, int y) { return image.pixel(x + E, y); };
        for (const Case& c : cases)
            EXPECT_EQ(at(c.x, c.y), bandPixel(c.band, c.x, c.y, T, Wp, Hp, S))
                << c.x << "," << c.y << " supl " << S << " shadow " << E;
        // The bottom band is T + S high and keeps repeating its tile below the corners.
        EXPECT_EQ(at(30, Hp - 1), bandPixel(Band::Bottom, 30, Hp - 1, T, Wp, Hp, S)) << S << " " << E;
        // With S = 5 this is row 53, below the mitre that ends at row 50, so the bottom band shows
        // although x lies within the right band's columns.
        EXPECT_EQ(at(55, Hp - 2), bandPixel(Band::Bottom, 55, Hp - 2, T, Wp, Hp, S)) << S << " " << E;
        // On the mitre the side band covers half of the pixel.
        const TColor32 top = bandPixel(Band::Top, 2, 2, T, Wp, Hp, S);
        // At (2, 2) the top band shows tile (2, 2) and the left one tile (7, 2): red 40 and 140,
        // so the mixed pixel has red near 90, while green is 40 in both.
        const TColor32 left = bandPixel(Band::Left, 2, 2, T, Wp, Hp, S);
        EXPECT_NEAR(redOf(at(2, 2)), (redOf(top) + redOf(left)) / 2.0, 1.0);
        EXPECT_NEAR(greenOf(at(2, 2)), (greenOf(top) + greenOf(left)) / 2.0, 1.0);
        EXPECT_EQ(at(30, 25), 0xFFFFFFFFu); // inside the frame: untouched
    }
}

TEST(Frames, ExternalShadowStripIsLeftOutAndLine1FollowsTheDrawingArea) {
    constexpr int W = 70, H = 60, E = 10;
    // A colour that the settings below do not use, so pixels left alone can be told from drawn
    // ones.
    constexpr TColor32 sentinel = 0xFF123456;
    for (bool troisd : {false, true}) {
        FrameSettings s = plainSettings(12);
        s.tailleombre = E;
        s.ombreexterne = true;
        s.ombredroite = false;
        s.ombregauche = true;
        s.lis1 = 2;
        s.lis1color = clRed;
        s.couleurcadre32 = 0xFF00FF00;
        Bitmap32 image = filled(W, H, sentinel);
        if (troisd)
            CreeCadre3D(image, W, H, s, QImage());
        else
            CreeCadreRemp(image, W, H, s, QImage());
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const bool strip = x < E || y >= H - E;
                const bool line1 = !strip && (x < E + 2 || x >= W - 2 || y < 2 || y >= H - E - 2);
                const bool band =
                    !strip && !line1 && (x < E + 12 || x >= W - 12 || y < 12 || y >= H - E - 12);
                // Only the flat routine fills the middle too; the 3D one leaves it as it was.
                const TColor32 expected = strip    ? sentinel
                                          : line1  ? 0xFFFF0000
                                          : band   ? 0xFF00FF00
                                          : troisd ? sentinel
                                                   : 0xFF00FF00;
                ASSERT_EQ(image.pixel(x, y), expected) << x << "," << y << (troisd ? " 3D" : " flat");
            }
    }
}

TEST(Frames, BlurredFrameIsFlatAndItsTileLiesPixelForPixelOnTheDrawingArea) {
    constexpr int W = 64, H = 48, E = 6;
    FrameSettings s = plainSettings(9);
    s.typecadre = ImageFlou;
    // Neither the 3D flag, the shading nor the repetition may have an effect on a blurred frame; a
    // moulded tile would make the two pictures differ.
    s.troisd = true;
    s.intens = 120;
    s.repet = 3;
    s.tailleombre = E;
    s.ombreexterne = true;
    s.ombredroite = false;
    // The tile has the size of the drawing area, 58 by 42, so it fits without repeating.
    const QImage blurred = test_pictures::noise888(W - E, H - E, 9);
    Bitmap32 flat = filled(W, H, 0xFFFFFFFF);
    CreeCadreRemp(flat, W, H, s, blurred);
    Bitmap32 moulded = filled(W, H, 0xFFFFFFFF);
    CreeCadre3D(moulded, W, H, s, blurred);
    EXPECT_TRUE(flat == moulded);
    const Bitmap32 tile(blurred);
    // The middle is compared as well as the 9-pixel border, so the tile has to cover the whole
    // area.
    for (int y = 0; y < H - E; ++y)
        for (int x = 0; x < W - E; ++x)
            ASSERT_EQ(flat.pixel(x + E, y), tile.pixel(x, y)) << x << "," << y;
}

TEST(CreeCadreRemp, InnerFrameDrawsOnlyLine1OverThePhoto) {
    FrameSettings s = plainSettings(10);
    s.typecadre = Interne;
    s.lis1 = 3;
    s.lis1color = clBlack;
    const Bitmap32 photo = noise(50, 40, 3);
    Bitmap32 image = photo;
    CreeCadreRemp(image, 50, 40, s, QImage());
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x) {
            const bool line1 = x < 3 || y < 3 || x >= 47 || y >= 37;
            ASSERT_EQ(image.pixel(x, y), line1 ? 0xFF000000u : photo.pixel(x, y)) << x << "," << y;
        }
}

} // namespace
