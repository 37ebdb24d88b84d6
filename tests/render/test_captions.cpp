/*
 * Checks the captions of a framed photo in three stages, then the assembly of the finished
 * picture. Texts are measured with textExtent or measureCaptions, placeCaptions turns a layout,
 * the settings and those extents into positions, and drawCaptions paints them. The placement tests
 * compare exact coordinates, some with invented extents so that no font is involved, while the
 * drawing tests look for ink near the placed rectangles. The later tests cover assembleResult,
 * which joins the framed photo and the EXIF block, and whole renders through dessine.
 */
#include "render/captions.h"
#include "render/dessine.h"

#include "render/ink.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace bordalys;
using bordalys::test_ink::inkBox;

namespace {

enum class Align { Left, Centre, Right };
enum class Shadow { InternalRight, InternalLeft, ExternalRight, ExternalLeft };

// Exactly one of ombredroite and ombregauche ends up true, whichever case is given, so no test
// runs with both sides or neither.
void setShadow(FrameSettings& s, Shadow shadow) {
    s.ombreexterne = shadow == Shadow::ExternalRight || shadow == Shadow::ExternalLeft;
    s.ombredroite = shadow == Shadow::InternalRight || shadow == Shadow::ExternalRight;
    s.ombregauche = !s.ombredroite;
}

void setAlign(FrameSettings& s, int line, Align a) {
    // Any line other than 1 means the second title. All three flags are written, so an alignment
    // left from an earlier call cannot remain set beside the new one.
    bool& g = line == 1 ? s.texteg : s.texte2g;
    bool& c = line == 1 ? s.textec : s.texte2c;
    bool& d = line == 1 ? s.texted : s.texte2d;
    g = a == Align::Left;
    c = a == Align::Centre;
    d = a == Align::Right;
}

// A composition of the given size, its frame, shadow and margin taken from s.
FrameLayout layoutOf(int W, int H, const FrameSettings& s) {
    // The numbers are taken from s at this moment, so a test must finish changing its settings
    // before it calls this. A later change to taillecadre or supl would reach placeCaptions
    // through s but not through the layout.
    FrameLayout l;
    l.W = W;
    l.H = H;
    l.T = s.taillecadre;
    l.E = s.tailleombre;
    l.S = s.supl;
    l.band = FrameBand::uniform(l.T);
    l.shadow = shadowConfig(s);
    return l;
}

FrameSettings captionSettings() {
    FrameSettings s;
    s.taillecadre = 40;
    s.tailleombre = 10;
    s.supl = 40;
    s.lis2pos = 20;
    s.lis1 = s.lis2 = s.lis3 = 1;
    s.textelis = false;
    s.titre = "Les Calanques";
    s.titre2 = "Marseille, juin 2024";
    s.signature = QString::fromUtf8("© Jean Dupont");
    s.fonttitre.Height = -24;
    s.fonttitre2.Height = -16;
    s.fontsignature.Height = -13;
    return s;
}

// The expected x is a function because the text width depends on the fonts installed. The lambdas
// capture nothing, as a plain function pointer requires, so frame and shadow sizes appear in them
// as literal numbers.
struct HorizontalCase {
    Align align;
    Shadow shadow;
    // x for a text of width tw in a W-wide composition with T = 40, E = 10
    int (*x)(int W, int tw);
};

TEST(CaptionPlacement, TitlesFollowTheAlignmentAndShadowTable) {
    const HorizontalCase cases[] = {
        {Align::Left, Shadow::InternalRight, [](int, int) { return 40; }},
        {Align::Left, Shadow::InternalLeft, [](int, int) { return 40; }},
        {Align::Left, Shadow::ExternalRight, [](int, int) { return 30; }}, // T - E, left of the photo
        {Align::Left, Shadow::ExternalLeft, [](int, int) { return 50; }},
        {Align::Centre, Shadow::InternalRight, [](int W, int tw) { return (W - tw) / 2; }},
        {Align::Centre, Shadow::InternalLeft, [](int W, int tw) { return (W - tw) / 2; }},
        {Align::Centre, Shadow::ExternalRight, [](int W, int tw) { return (W - tw) / 2 - 10; }},
        {Align::Centre, Shadow::ExternalLeft, [](int W, int tw) { return (W - tw) / 2; }},
        {Align::Right, Shadow::InternalRight, [](int W, int tw) { return W - tw - 40; }},
        {Align::Right, Shadow::InternalLeft, [](int W, int tw) { return W - tw - 40; }},
        {Align::Right, Shadow::ExternalRight, [](int W, int tw) { return W - tw - 50; }},
        {Align::Right, Shadow::ExternalLeft, [](int W, int tw) { return W - tw - 40; }},
    };
    // With a text 200 wide, for instance, the centred x is (751 - 200) / 2 = 275, and 265 with an
    // external right shadow, which moves it left by E.
    const int W = 751, H = 570; // odd, so that the centred halves truncate
    const QImage device(W, H, QImage::Format_ARGB32);
    for (const HorizontalCase& c : cases) {
        FrameSettings s = captionSettings();
        setShadow(s, c.shadow);
        setAlign(s, 1, c.align);
        setAlign(s, 2, c.align);
        // Measured on the same device as measureCaptions below, so that both widths come from the
        // same font resolution and can be compared exactly.
        const int tw1 = textExtent(device, s.fonttitre, s.titre).width;
        const int tw2 = textExtent(device, s.fonttitre2, s.titre2).width;
        const int sw = textExtent(device, s.fontsignature, s.signature).width;
        const CaptionLayout p = placeCaptions(layoutOf(W, H, s), s, measureCaptions(device, s));
        const auto name = ::testing::Message() << "align " << int(c.align) << " shadow " << int(c.shadow);
        // A dropped title has width 0, so this also proves that the title was kept and that the x
        // checked next belongs to a real text.
        EXPECT_EQ(p.tw1, tw1) << name;
        EXPECT_EQ(p.x1, c.x(W, tw1)) << name;
        EXPECT_EQ(p.x2, c.x(W, tw2)) << name;
        // The signature keeps 10 pixels from the photo's right edge.
        EXPECT_EQ(p.xs, s.ombredroite ? W - sw - 60 : W - sw - 50) << name;
    }

    // With no alignment flag set, no rule assigns a position and x stays 0.
    FrameSettings none = captionSettings();
    none.texteg = none.textec = none.texted = false;
    EXPECT_EQ(placeCaptions(layoutOf(W, H, none), none, measureCaptions(device, none)).x1, 0);
}

// Uses invented extents, so the boundary is exact on every system. For a title 500 wide the
// centred limit is 500 + 20 + 14 = 534 and the left or right limit 500 + 80 + 10 = 590; one pixel
// less and the width must come back as 0.
TEST(CaptionPlacement, ATitleIsDroppedOnePixelPastTheBoundary) {
    struct Case {
        const char* name;
        Align align;
        int room; // W minus what the title needs: 0 fits exactly, -1 is one pixel short
        bool kept;
    };
    // Centred needs W >= tw + 2E + 14, left or right W >= tw + 2T + E (T 40, E 10).
    const Case cases[] = {
        {"centred, fits", Align::Centre, 0, true}, {"centred, one short", Align::Centre, -1, false},
        {"left, fits", Align::Left, 0, true},      {"left, one short", Align::Left, -1, false},
        {"right, fits", Align::Right, 0, true},    {"right, one short", Align::Right, -1, false},
    };
    const TextExtent title{500, 20};
    for (const Case& c : cases) {
        for (int line : {1, 2}) {
            FrameSettings s = captionSettings();
            setAlign(s, line, c.align);
            const int needed = c.align == Align::Centre ? 500 + 2 * 10 + 14 : 500 + 2 * 40 + 10;
            // The other title is only 300 wide and fits in every case, so only the line under test
            // is near its limit.
            CaptionExtents e{{300, 20}, {300, 20}, {80, 12}};
            (line == 1 ? e.titre : e.titre2) = title;
            const CaptionLayout p = placeCaptions(layoutOf(needed + c.room, 570, s), s, e);
            EXPECT_EQ(line == 1 ? p.tw1 : p.tw2, c.kept ? 500 : 0) << c.name << ", line " << line;
            if (line == 1) {
                EXPECT_EQ(p.g, c.kept ? 3 : 0) << c.name;
            }
        }
    }
    // The signature is never dropped, however long.
    FrameSettings s = captionSettings();
    const CaptionLayout p = placeCaptions(layoutOf(200, 570, s), s, {{0, 20}, {0, 20}, {900, 12}});
    EXPECT_EQ(p.sw, 900);
    // This gives -760: the signature stays anchored on the right and runs off the left edge.
    EXPECT_EQ(p.xs, 200 - 900 - 60);
}

// The rows can be checked by hand. Centred in the frame band, rows 490 to 530, a title 17 high
// starts at 490 + (40 - 17) / 2 = 501. The second title, 13 high, starts at 530 + (40 - 13) / 2 =
// 543 in the extra margin, or at 490 + (80 - 13) / 2 = 523 over the whole bottom. The halves are
// cut, not rounded up.
TEST(CaptionPlacement, VerticalRules) {
    struct Case {
        const char* name;
        void (*setup)(FrameSettings&);
        int y1, y2;
    };
    // W x H 750 x 570, T 40, E 10, S 40, p 20, L1 = L2 = L3 = 1; th1 17, th2 13.
    const Case cases[] = {
        {"line 2 at p: the half rounds to even", [](FrameSettings& s) { s.textelis = true; }, 500, 543},
        {"line 2 at p, external shadow",
         [](FrameSettings& s) {
             s.textelis = true;
             s.ombreexterne = true;
         },
         490, 533},
        {"line 2 at the outer edge",
         [](FrameSettings& s) {
             s.textelis = true;
             s.lis2pos = 0;
         },
         500, 543},
        {"centred in the bottom band", [](FrameSettings&) {}, 501, 543},
        {"raised above the bottom",
         [](FrameSettings& s) {
             // Without frame or margin there is no band to centre in, so each title is held one
             // pixel clear of the bottom: 570 - 17 - 1 = 552 and 570 - 13 - 1 = 556. The fixed
             // position at the bottom below meets the same limit.
             s.taillecadre = 0;
             s.supl = 0;
         },
         552, 556},
        {"whole bottom", [](FrameSettings& s) { s.aligntxt2 = 1; }, 501, 523},
        {"after line 1", [](FrameSettings& s) { s.aligntxt2 = 2; }, 501, 515},
        {"after a dropped line 1 is the whole bottom",
         [](FrameSettings& s) {
             s.aligntxt2 = 2;
             s.titre.clear();
         },
         501, 523},
        {"fixed position",
         [](FrameSettings& s) {
             s.aligntxt2 = 3;
             // The position is the height of the text's middle above the bottom edge: 570 - 30 -
             // 13 / 2 gives 533 once cut.
             s.postxt2 = 30;
         },
         501, 533},
        {"fixed at the bottom is raised", [](FrameSettings& s) { s.aligntxt2 = 3; }, 501, 556},
        {"no item selected", [](FrameSettings& s) { s.aligntxt2 = -1; }, 501, 0},
    };
    for (const Case& c : cases) {
        FrameSettings s = captionSettings();
        c.setup(s);
        const FrameLayout l = layoutOf(750, 570, s);
        // An empty title has width 0 but keeps its height of 17. The width alone marks it as
        // absent, and y1 is still expected at 501.
        const CaptionExtents e{{s.titre.isEmpty() ? 0 : 200, 17}, {150, 13}, {80, 11}};
        const CaptionLayout p = placeCaptions(l, s, e);
        EXPECT_EQ(p.y1, c.y1) << c.name;
        EXPECT_EQ(p.y2, c.y2) << c.name;
        // The signature's bottom lies L3 above the photo's bottom edge.
        EXPECT_EQ(p.ys, 570 - 11 - l.T - 10 - 1 - l.S) << c.name;
    }
}

TEST(CaptionDrawing, InkLiesWhereTheTextWasPlaced) {
    FrameSettings s = captionSettings();
    s.fonttitre.Color = clRed;
    // Font colours hold blue in the high byte and red in the low one, the reverse of the TColor32
    // values searched for below. Three distinct pure colours let each text be found separately.
    s.fonttitre2.Color = 0xFF0000; // blue
    s.fontsignature.Color = clLime;
    setAlign(s, 1, Align::Right);
    setAlign(s, 2, Align::Left);
    Bitmap32 image(750, 570);
    image.clear(0xFFFFFFFF);
    const CaptionLayout p = placeCaptions(layoutOf(750, 570, s), s, measureCaptions(image.image(), s));
    drawCaptions(image, p, s);
    const struct {
        const char* name;
        TColor32 colour;
        QRect placed;
    } texts[] = {{"title", 0xFFFF0000, {p.x1, p.y1, p.tw1, p.th1}},
                 {"second title", 0xFF0000FF, {p.x2, p.y2, p.tw2, p.th2}},
                 {"signature", 0xFF00FF00, {p.xs, p.ys, p.sw, p.sh}}};
    for (const auto& t : texts) {
        const QRect ink = inkBox(image, t.colour);
        ASSERT_FALSE(ink.isNull()) << t.name;
        // Side bearings and antialiasing: a few pixels at most.
        EXPECT_TRUE(t.placed.adjusted(-3, -3, 3, 3).contains(ink)) << t.name;
        // The check above would pass for a single stray pixel inside the rectangle; these lower
        // bounds require nearly the full width and over half the height to be inked.
        EXPECT_GT(ink.width(), t.placed.width() - 8) << t.name;
        EXPECT_GT(ink.height(), t.placed.height() / 2) << t.name;
    }
}

TEST(CaptionDrawing, ADroppedOrEmptyTitleLeavesNoInk) {
    FrameSettings s = captionSettings();
    s.fonttitre.Color = clRed;
    // With the signature and second title empty, any ink found could only come from the dropped
    // first title.
    s.signature.clear();
    s.titre2.clear();
    Bitmap32 image(120, 300); // far too narrow for the centred title
    image.clear(0xFFFFFFFF);
    const CaptionLayout p = placeCaptions(layoutOf(120, 300, s), s, measureCaptions(image.image(), s));
    EXPECT_EQ(p.tw1, 0);
    drawCaptions(image, p, s);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 120; ++x)
            ASSERT_EQ(image.pixel(x, y), 0xFFFFFFFFu) << x << "," << y;
}

TEST(CaptionFonts, MeasureFollowsTheFontsHeightAndStyle) {
    const QImage device(10, 10, QImage::Format_ARGB32);
    FontSettings small;
    small.Height = -12;
    FontSettings large = small;
    large.Height = -36;
    FontSettings bold = small;
    bold.fsBold = true;
    const QString text = "Bordalys";
    const TextExtent s = textExtent(device, small, text), l = textExtent(device, large, text);
    // The font is three times as high, but only a doubling is required, which leaves room for
    // hinting and rounding to whole pixels.
    EXPECT_GT(l.width, 2 * s.width);
    EXPECT_GT(l.height, 2 * s.height);
    EXPECT_GE(textExtent(device, bold, text).width, s.width);
    EXPECT_EQ(textExtent(device, small, QString()).width, 0);

    // A cell height counts the leading, so it gives a line no taller than asked.
    FontSettings cell = small;
    // The sign of Height selects its meaning: negative sizes the characters, positive the whole
    // line cell. The lower bound of 26 catches a cell height ignored or applied far too small.
    cell.Height = 30;
    EXPECT_LE(textExtent(device, cell, text).height, 30);
    EXPECT_GE(textExtent(device, cell, text).height, 26);

    // A face this system lacks falls back to a present one, the same for every measure.
    FontSettings missing = small;
    missing.Name = "No Such Face Anywhere";
    const TextExtent m = textExtent(device, missing, text);
    EXPECT_GT(m.width, 0);
    EXPECT_EQ(m, textExtent(device, missing, text));
}

struct AssemblyCase {
    const char* name;
    int posexif;
    QSize notes;
    QSize size;
    QPoint compositionAt, notesAt;
};

// Beside the photo, the width is 300 + 10 + 50 = 360 and the height 200 + 1; under it, the height
// is 200 + 10 + 80 + 1 = 291. The photo alone fixes the other dimension, so a block that is too
// tall or too wide is cut rather than enlarging the picture.
TEST(Assembly, EXIFBlockBesideOrUnderTheFramedPhoto) {
    const int W = 300, H = 200;
    Bitmap32 composition(W, H);
    composition.clear(0xFF000000);
    const AssemblyCase cases[] = {
        {"left", 0, {50, 80}, {360, 201}, {60, 0}, {0, 0}},
        {"right", 1, {50, 80}, {360, 201}, {0, 0}, {310, 0}},
        {"under", 2, {50, 80}, {300, 291}, {0, 0}, {0, 210}},
        {"no place chosen is under", -1, {50, 80}, {300, 291}, {0, 0}, {0, 210}},
        {"taller than the photo, beside it", 1, {50, 400}, {360, 201}, {0, 0}, {310, 0}},
        {"wider than the photo, under it", 2, {500, 40}, {300, 251}, {0, 0}, {0, 210}},
    };
    for (const AssemblyCase& c : cases) {
        FrameSettings s;
        s.infosexifs = true;
        s.posexif = c.posexif;
        Bitmap32 notes(c.notes.width(), c.notes.height());
        notes.clear(0xFFFF0000);
        const Bitmap32 out = assembleResult(composition, W, H, s, notes);
        // Fatal on a mismatch, because the pixel loop and the clipped block below are meaningless
        // for a picture of another size.
        ASSERT_EQ(out.size(), c.size) << c.name;
        const QRect photo(c.compositionAt, QSize(W, H));
        const QRect block = QRect(c.notesAt, c.notes).intersected(out.boundsRect());
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) {
                const TColor32 expected = photo.contains(x, y)   ? 0xFF000000u
                                          : block.contains(x, y) ? 0xFFFF0000u
                                                                 : 0xFFFFFFFFu;
                ASSERT_EQ(out.pixel(x, y), expected) << c.name << " at " << x << "," << y;
            }
        // Ten white pixels between photo and block.
        const int gap = c.posexif == 0   ? photo.left() - block.right() - 1
                        : c.posexif == 1 ? block.left() - photo.right() - 1
                                         : block.top() - photo.bottom() - 1;
        // QRect's right() and bottom() are the last pixel inside, hence the extra 1: for the block
        // on the right, 310 - 299 - 1 = 10.
        EXPECT_EQ(gap, 10) << c.name;
    }
}

// The ratio is always taken from the photo's 200 x 300, but the assembled shape decides which way
// round. With the block the result is 360 x 301, wider than high, so 200 / 300 = 0.667; without it
// the picture is upright and 300 / 200 = 1.5.
TEST(Assembly, StatusRatiosFollowTheAssembledShape) {
    FrameSettings s;
    s.taillecadre = 0;
    s.infosexifs = true;
    s.posexif = 0;
    RenderInputs in;
    in.photosource = Bitmap32(200, 300);
    in.photosource.clear(0xFF000000);
    in.photoorigSize = QSize(200, 300);
    in.creenote = [] {
        Bitmap32 n(150, 100);
        n.clear(0xFFFF0000);
        return n;
    };
    const auto panel1 = [](double ratio) {
        return QString::fromUtf8("Taille Photo encadrée (L: 200 / H: 300) = ") +
               QLocale().toString(ratio, 'f', 3);
    };
    RenderResult r = dessine(s, in);
    ASSERT_EQ(r.result.size(), QSize(360, 301));
    EXPECT_EQ(r.result.pixel(160, 0), 0xFF000000u); // the framed photo starts at nw + 10
    EXPECT_EQ(r.status[1], panel1(0.667));
    s.infosexifs = false;
    r = dessine(s, in);
    EXPECT_EQ(r.status[1], panel1(1.5));
}

} // namespace

namespace {

TEST(CaptionOnLineTwo, TheBottomSideOpensAroundTheTitleOnly) {
    FrameSettings s;
    s.textelis = true;
    s.lis2color = clRed;
    s.fonttitre.Height = -20;
    RenderInputs in;
    in.photosource = Bitmap32(600, 400);
    in.photosource.clear(0xFF000000);
    const int row = 480 - 20 - 1; // W x H 680 x 480; the band just inside R2's bottom

    const struct {
        const char* name;
        QString titre;
        // A flag, not a width: 1 asks for the title to be measured below, since its real width
        // depends on the font.
        int titleWidth; // 0 when the title is empty or dropped
    } cases[] = {{"empty title", "", 0},
                 {"title", "Les Calanques", 1},
                 {"title too wide for the frame", QString(200, 'M'), 0}};
    for (const auto& c : cases) {
        s.titre = c.titre;
        const RenderResult r = dessine(s, in);
        // The columns below are computed from this width, so the test stops here if the frame's
        // default size changes.
        ASSERT_EQ(r.W, 680);
        const QImage device(r.W, r.H, QImage::Format_ARGB32);
        const int tw = c.titleWidth ? textExtent(device, s.fonttitre, s.titre).width : 0;
        const int x1 = (680 - tw) / 2;
        for (int x = 20; x < 660; ++x) {
            // The gap runs from 3 pixels before the title to 3 after it, end excluded. Outside it
            // every column from 20 to 659 must be red, and with no title the line must be
            // unbroken.
            const bool inGap = tw != 0 && x >= x1 - 3 && x < x1 + tw + 3;
            EXPECT_EQ(r.result.pixel(x, row) == 0xFFFF0000u, !inGap) << c.name << " at column " << x;
        }
    }
}

} // namespace
