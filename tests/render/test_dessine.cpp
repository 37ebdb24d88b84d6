/*
 * Runs complete renders through dessine and checks the result's size, chosen pixels and status
 * texts, then tests plainStretchTo24 on its own. The tests fill a FrameSettings and a
 * RenderInputs, call dessine and read the RenderResult. The result image has one white row more
 * than the composition height r.H, which is why expected heights are one larger than those in the
 * status texts. The tests share nothing but the default locale, which one of them changes and puts
 * back.
 */
#include "render/dessine.h"
#include "resample/resampler.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace bordalys;

namespace {

// A flat colour comes through scaling unchanged, so a test can compare a single pixel exactly
// without knowing the resampler.
Bitmap32 solidPhoto(int w, int h, TColor32 c) {
    Bitmap32 b(w, h);
    b.clear(c);
    return b;
}

class DessineTest : public ::testing::Test {};

// The status texts print ratios in the user's number format, the default
// locale ("1,500" for a French user; the suite fixes it to C).
QString ratio(const char* digits) {
    return QLocale().toString(QString(digits).toDouble(), 'f', 3);
}

TEST_F(DessineTest, ExampleCompositionHasASpareWhiteRowAndItsStatusTexts) {
    FrameSettings s;
    s.tailleombre = 10;
    s.supl = 40;
    RenderInputs in;
    in.photosource = solidPhoto(3000, 2000, 0xFF204060);
    in.photoorigSize = QSize(3000, 2000);
    const RenderResult r = dessine(s, in);
    ASSERT_TRUE(r.rendered);
    // The width limit of 750 leaves 750 - 80 - 10 = 660 for the photo, hence 440 for its height.
    // The composition is 440 + 80 + 10 + 40 = 570 high, and the spare row makes 571.
    EXPECT_EQ(r.result.size(), QSize(750, 571));
    for (int x = 0; x < 750; ++x)
        ASSERT_EQ(r.result.pixel(x, 570), 0xFFFFFFFFu) << x;
    // Right and bottom lie just outside the photo: 700 - 40 = 660 and 480 - 40 = 440.
    EXPECT_EQ(r.rectphoto, (TRect{40, 40, 700, 480}));
    EXPECT_EQ(r.taillemax, 750);
    EXPECT_EQ(r.result.pixel(350, 250), 0xFF204060u);
    ASSERT_EQ(r.status.size(), 4);
    EXPECT_EQ(r.status[0], "Taille Photo(L: 660 / H: 440) = " + ratio("1.500"));
    EXPECT_EQ(r.status[1], QString::fromUtf8("Taille Photo encadrée (L: 750 / H: 570) = ") + ratio("1.316"));
    EXPECT_EQ(r.status[2], "Taille d'origine de la Photo (L: 3000 / H: 2000) = " + ratio("1.500"));
    EXPECT_EQ(r.status[3], "Poids Maxi : 150 Ko ");
}

TEST_F(DessineTest, UprightResultShowsRatiosHeightOverWidth) {
    FrameSettings s;
    s.tailleombre = 10;
    s.supl = 40;
    RenderInputs in;
    in.photosource = solidPhoto(2000, 3000, 0xFF000000);
    in.photoorigSize = QSize(2000, 3000);
    const RenderResult r = dessine(s, in);
    // For an upright photo the limit of 750 applies to the height without the bottom margin: 660 +
    // 80 + 10 = 750, and the margin of 40 then gives 790. The ratio is turned over to stay above
    // 1, 790 / 530 = 1.491.
    EXPECT_EQ(r.result.size(), QSize(530, 791));
    EXPECT_EQ(r.status[0], "Taille Photo(L: 440 / H: 660) = " + ratio("1.500"));
    EXPECT_EQ(r.status[1], QString::fromUtf8("Taille Photo encadrée (L: 530 / H: 790) = ") + ratio("1.491"));
}

// The ratios are written in the user's number format, the application's
// default locale.
TEST_F(DessineTest, RatiosUseTheDefaultLocalesDecimalSeparator) {
    // Restores the C locale in its destructor, so this happens even if the render throws. The
    // other tests build their expected texts with the default locale and would otherwise depend on
    // the order in which they run.
    struct DefaultLocale {
        explicit DefaultLocale(const QLocale& l) { QLocale::setDefault(l); }
        ~DefaultLocale() { QLocale::setDefault(QLocale::c()); }
    } french(QLocale(QLocale::French, QLocale::France));
    FrameSettings s;
    RenderInputs in;
    in.photosource = solidPhoto(3000, 2000, 0xFF000000);
    in.photoorigSize = QSize(12000, 8000);
    const RenderResult r = dessine(s, in);
    // Only the ratio follows the locale; the sizes are expected without a thousands separator.
    EXPECT_EQ(r.status[2], "Taille d'origine de la Photo (L: 12000 / H: 8000) = 1,500");
}

TEST_F(DessineTest, GuardLeavesEverythingWhenNoPhotoOrWhileLoading) {
    FrameSettings s;
    RenderInputs empty;
    EXPECT_FALSE(dessine(s, empty).rendered);
    RenderInputs loading;
    loading.photosource = solidPhoto(10, 10, 0xFF000000);
    // The photo is present here, so nothing but the loading flag can stop the render.
    loading.chargementencours = true;
    EXPECT_FALSE(dessine(s, loading).rendered);
}

TEST_F(DessineTest, BackgroundIsFrameColourInsideAndWhiteOutside) {
    FrameSettings s;
    s.taillecadre = 0;
    s.tailleombre = 0;
    s.couleurcadre32 = 0xFF112233;
    // Without frame or shadow the photo fills rows 0 to 199 and the margin rows 200 to 219. Row
    // 210 is therefore margin, and its colour depends on the shadow flag alone, even at shadow
    // size 0.
    s.supl = 20;
    RenderInputs in;
    in.photosource = solidPhoto(300, 200, 0xFF000000);
    RenderResult r = dessine(s, in);
    EXPECT_EQ(r.result.pixel(10, 210), 0xFF112233u); // bottom margin, internal shadow
    s.ombreexterne = true;
    r = dessine(s, in);
    EXPECT_EQ(r.result.pixel(10, 210), 0xFFFFFFFFu);
}

// The notes callback runs once per render, even when the notes are not shown: the first render
// calls it and still returns the bare 300 x 201 image. The three placed renders bring the count to
// 4.
TEST_F(DessineTest, NotesAreRedrawnOnEveryRenderAndPlacedWhenWanted) {
    FrameSettings s;
    s.taillecadre = 0;
    int calls = 0;
    RenderInputs in;
    in.photosource = solidPhoto(300, 200, 0xFF000000);
    in.creenote = [&] {
        ++calls;
        return solidPhoto(50, 80, 0xFFFF0000);
    };
    RenderResult r = dessine(s, in);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(r.result.size(), QSize(300, 201));

    struct Case {
        int posexif;
        QSize size;
        QPoint notesAt, photoAt;
    };
    const Case cases[] = {{0, {360, 201}, {0, 0}, {60, 0}},
                          {1, {360, 201}, {310, 0}, {0, 0}},
                          {2, {300, 291}, {0, 210}, {0, 0}}};
    s.infosexifs = true;
    for (const Case& c : cases) {
        s.posexif = c.posexif;
        r = dessine(s, in);
        EXPECT_EQ(r.result.size(), c.size) << c.posexif;
        EXPECT_EQ(r.result.pixel(c.notesAt.x(), c.notesAt.y()), 0xFFFF0000u) << c.posexif;
        EXPECT_EQ(r.result.pixel(c.photoAt.x(), c.photoAt.y()), 0xFF000000u) << c.posexif;
    }
    EXPECT_EQ(calls, 4);
}

// "Image Flou  " and "Interne" show the full-frame photo: the whole photo
// stretched to the frame area with the chosen resampler, its part under
// rectphoto sharp at (T, T) (or T + E from the left) for the blurred frame,
// all of it for the inner one, at (0, 0) or (E, 0).
TEST_F(DessineTest, FullFrameTypesShowThePhotoStretchedToTheFrameArea) {
    // The colour changes with every step in x and y, so a picture shifted by a single pixel would
    // not match.
    Bitmap32 photo(300, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            photo.setPixel(x, y, color32(uint8_t(x * 7), uint8_t(y * 13), uint8_t(x ^ y)));
    struct Case {
        int type;
        bool external, right;
        int shadow;
    };
    const Case cases[] = {{ImageFlou, true, true, 8},
                          {ImageFlou, true, false, 8},
                          {Interne, false, true, 0},
                          {Interne, true, false, 8}};
    for (const Case& c : cases) {
        FrameSettings s;
        s.typecadre = c.type;
        s.taillemax = 200;
        s.taillecadre = 20;
        s.tailleombre = c.shadow;
        s.ombreexterne = c.external;
        s.ombredroite = c.right;
        s.ombregauche = !c.right;
        s.lis1 = s.lis2 = s.lis3 = 0;
        RenderInputs in;
        in.photosource = photo;
        const RenderResult r = dessine(s, in);
        // The shadow's width is taken off both dimensions to get the frame area; no bottom margin
        // has to be removed, as the settings here leave it unset.
        const int T = 20, E = c.shadow, frameW = r.W - E, frameH = r.H - E;
        Bitmap32 fullFrame(frameW, frameH);
        // The reference picture is made with the resampler the settings name, so the comparison
        // holds for whichever one is the default.
        createResampler(s.ResamplerClassNamesList, s.KernelClassNamesList, s.KernelModeList)
            ->stretch(fullFrame, fullFrame.boundsRect(), photo);
        // Only an external left shadow moves the frame area to the right. An internal one lies
        // inside it, so the area still starts at 0.
        const bool left = c.external && !c.right;
        const QRect shown = c.type == Interne ? fullFrame.boundsRect() : r.rectphoto.toQRect();
        // For the blurred frame, rectphoto starts at T even with a left shadow, because it is a
        // position within the frame area. On the result the shadow width comes on top: 20 + 8 =
        // 28.
        const QPoint at = c.type == Interne ? QPoint(left ? E : 0, 0) : QPoint(left ? T + E : T, T);
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                ASSERT_EQ(r.result.pixel(at.x() + x, at.y() + y),
                          fullFrame.pixel(shown.x() + x, shown.y() + y))
                    << "type " << c.type << (left ? " left" : " right") << " at " << x << "," << y;
        for (int x = 0; x < r.W; ++x)
            ASSERT_EQ(r.result.pixel(x, r.H), 0xFFFFFFFFu) << "the spare row, at " << x;
    }
}

} // namespace

namespace {

// Checks the sampling rule, which rounds down: column 5 of 8 takes source column 5 * 4 / 8 = 2,
// and rows 0, 1, 2 of 3 take source rows 0, 0, 1. The source pixels are opaque, so dropping the
// alpha for 24 bits does not disturb the comparison. An empty source gives a null image.
TEST(PlainStretch, NearestPixelsGoStraightInto24Bits) {
    Bitmap32 src(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            src.setPixel(x, y, color32(uint8_t(x * 60), uint8_t(y * 100), 7));
    const QImage out = plainStretchTo24(src, QSize(8, 3));
    ASSERT_EQ(out.format(), QImage::Format_RGB888);
    ASSERT_EQ(out.size(), QSize(8, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(out.pixel(x, y), src.pixel(x * 4 / 8, y * 2 / 3)) << x << "," << y;
    EXPECT_TRUE(plainStretchTo24(Bitmap32(), QSize(3, 3)).isNull());
}

} // namespace
