#include "crop_support.h"

#include "crop/selection_geometry.h"

#include <gtest/gtest.h>

using namespace bordalys;

namespace {

CropSelection wholeSelection(int W, int H, int format) {
    CropSelection s;
    s.picture = QSize(W, H);
    s.rapportorig = W > H ? double(W) / H : double(H) / W;
    s.fmtsel = format;
    s.selectAll(kExampleFrame);
    return s;
}

TEST(Calsel, GivesThePhotoRatioForTheWholeFrameRatio) {
    EXPECT_DOUBLE_EQ(calsel(1.5, kExampleFrame), 1.7837837837837838);
    // Round(750 / (4/3)) = Round(562.5) = 562, halves to even.
    EXPECT_DOUBLE_EQ(calsel(4.0 / 3.0, kExampleFrame), 1.5277777777777777);
    EXPECT_DOUBLE_EQ(formatRatio(FormatCadreA4, 1.5, kExampleFrame), calsel(297.0 / 210.0, kExampleFrame));
    EXPECT_DOUBLE_EQ(formatRatio(FormatCadreOrigine, 1.25, kExampleFrame), calsel(1.25, kExampleFrame));
    EXPECT_DOUBLE_EQ(formatRatio(Format16x9, 1.5, kExampleFrame), 1.7777777777777777);
    EXPECT_EQ(formatRatio(FormatLibre, 1.5, kExampleFrame), 0.0);
    EXPECT_EQ(selectionFormatCaptions().size(), kSelectionFormatCount);
}

TEST(Calsel, FallsBackToTheTargetWhereTheFrameLeavesNoPhoto) {
    const struct {
        FrameValues frame;
        double x, expected;
    } cases[] = {
        {{200, 40, 10, 40}, 1.5, 110.0 / 3.0}, // Round(133.3) - 130 = 3: still a photo
        {{150, 40, 10, 40}, 1.5, 1.5},         // denominator 100 - 130 below 0
        {{260, 40, 10, 40}, 2.0, 2.0},         // denominator exactly 0
        {{80, 40, 10, 0}, 1.5, 1.5},           // numerator below 0 as well
        {{750, 40, 10, 40}, 0.0, 0.0},         // no photo yet: no ratio at all
        {{750, 40, 10, 40}, std::nan(""), 0.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(calsel(c.x, c.frame), c.expected) << c.frame.taillemax << " " << c.x;
}

TEST(FmtselClick, WorkedExamplesOnA3000x2000Photo) {
    const struct {
        int W, H, format;
        SelRect expected;
    } cases[] = {
        {3000, 2000, Format3x2, {0, 0, 3000, 2000}},
        {3000, 2000, FormatRapportOrigine, {0, 0, 3000, 2000}},
        {3000, 2000, FormatLibre, {0, 0, 3000, 2000}},
        {3000, 2000, Format16x9, {0, 156.5, 2999, 1843.5}},
        {3000, 2000, FormatCarre, {500, 0, 2500, 2000}},
        {3000, 2000, FormatCadre3x2, {0, 159, 3000, 1841}},
        {3000, 2000, FormatCadre4x3, {0, 18.5, 2999, 1981.5}},
        // Portrait photos keep height over width at the ratio.
        {2000, 3000, Format4x3, {0, 167, 2000, 2833}},
        {2000, 3000, Format3x2, {0, 0, 2000, 3000}},
        {2000, 3000, FormatCarre, {0, 500, 2000, 2500}},
        {2000, 3000, Format16x9, {156.5, 0, 1843.5, 3000}},
        {3000, 3000, FormatCarre, {0, 0, 3000, 3000}},
    };
    for (const auto& c : cases) {
        const CropSelection s = wholeSelection(c.W, c.H, c.format);
        EXPECT_EQ(s.location, c.expected) << c.W << "x" << c.H << " format " << c.format;
        EXPECT_EQ(s.selrect, s.location);
    }
}

TEST(FmtselClick, AnyOtherSelectionKeepsItsTopLeftCorner) {
    CropSelection s = wholeSelection(3000, 2000, FormatLibre);
    s.location = {100, 200, 1300, 1000};
    s.fmtsel = Format3x2;
    s.fmtselClick(kExampleFrame);
    EXPECT_EQ(s.location, (SelRect{100, 200, 1300, 1000}));
    s.fmtsel = FormatCarre;
    s.fmtselClick(kExampleFrame);
    EXPECT_EQ(s.location, (SelRect{100, 200, 900, 1000}));
    // A portrait selection stays portrait: 4/3 is then height over width.
    s.location = {100, 200, 700, 1200};
    s.fmtsel = Format4x3;
    s.fmtselClick(kExampleFrame);
    EXPECT_EQ(s.location, (SelRect{100, 200, 850, 1200}));
}

TEST(StatusTexts, NumbersAreRightAlignedInFiveCharacters) {
    const CropSelection s = wholeSelection(3000, 2000, Format3x2);
    EXPECT_EQ(s.status, "Dimensions de la selection :  3000 x  2000  Position : X=    0  Y=    0");
    EXPECT_EQ(wholePictureText({0, 0, 640, 480}, QSize(640, 480)),
              "Dimensions de la selection :   640 x   480  Dimmensions de la photo :   640 x   480");
    // Halves go to even; a value just below zero is no "-0".
    EXPECT_EQ(selectionText({-0.4f, 156.5f, 2999, 1843.5f}),
              "Dimensions de la selection :  2999 x  1687  Position : X=    0  Y=  156");
    EXPECT_EQ(selectionText({0, 0, 123456, 2.5f}),
              "Dimensions de la selection : 123456 x     2  Position : X=    0  Y=    0");
}

// A 600 x 400 selection at (1000, 500) on a 3000 x 2000 picture, format 3/2,
// dragged by each handle past the picture's edges: the constrained rectangle,
// then the selection once the fit has run.
TEST(Dragging, EachHandleStopsAtTheEdgesAndKeepsTheRatio) {
    using D = DragState;
    const struct {
        D drag;
        SelRect proposed, constrained, fitted;
    } cases[] = {
        // The left edge stops at 0 and Bottom follows the width.
        {D::Left, {-200, 500, 1600, 900}, {0, 500, 1600, 1567}, {0, 500, 1600, 1567}},
        {D::Right, {1000, 500, 3300, 900}, {1000, 500, 3000, 1833}, {1000, 500, 3000, 1833}},
        // Bottom pushed past the picture: the top edge moves up instead.
        {D::Right, {1000, 800, 3300, 1200}, {1000, 667, 3000, 2000}, {1000, 667, 3000, 2000}},
        // The top edge gives Right from the height, unrounded.
        {D::Top, {1000, -50, 1600, 401}, {1000, 0, 1601.5, 401}, {1000, 0, 1601, 401}},
        {D::Bottom, {1000, 500, 1600, 2300}, {1000, 500, 2000, 2000}, {1000, 500, 2000, 2000}},
        {D::Bottom, {2500, 500, 2900, 2300}, {2000, 500, 3000, 2000}, {2000, 500, 3000, 2000}},
        {D::Move, {-100, 500, 500, 900}, {0, 500, 499.5, 833}, {0, 500, 499, 833}},
        {D::Move, {1000, -100, 1600, 300}, {1000, 0, 1450, 300}, {1000, 0, 1450, 300}},
        {D::Move, {2600, 1800, 3200, 2200}, {2599.5, 1733, 3000, 2000}, {2599.5, 1733, 2998.5, 1999}},
        {D::TopLeft, {-100, -100, 600, 400}, {0, 0, 600, 300}, {0, 0, 450, 300}},
        {D::TopRight, {1000, -100, 3100, 900}, {1000, 0, 3000, 1233}, {1000, 0, 2850, 1233}},
        // A portrait proposal keeps height over width, and the fit narrows it.
        {D::BottomLeft, {-300, 500, 1600, 2500}, {0, 0, 1600, 2000}, {0, 0, 1333, 2000}},
        {D::BottomRight, {1000, 500, 3500, 2500}, {1000, 500, 3000, 1833}, {1000, 500, 3000, 1833}},
        // Inside the picture only the ratio is enforced.
        {D::BottomRight, {1000, 500, 1900, 1000}, {1000, 500, 1900, 1100}, {1000, 500, 1900, 1100}},
    };
    for (const auto& c : cases) {
        CropSelection s = wholeSelection(3000, 2000, Format3x2);
        s.location = {1000, 500, 1600, 900};
        EXPECT_EQ(s.contraintselection(c.proposed, c.drag, kExampleFrame), c.constrained) << int(c.drag);
        s.dragTo(c.proposed, c.drag, kExampleFrame);
        EXPECT_EQ(s.location, c.fitted) << int(c.drag);
        EXPECT_GE(s.location.Left, 0);
        EXPECT_GE(s.location.Top, 0);
        EXPECT_LE(s.location.Right, 3000);
        EXPECT_LE(s.location.Bottom, 2000);
    }
}

TEST(Dragging, LibreAcceptsAnyRectangleUntilItLiesLeftOfOrAboveTheOrigin) {
    CropSelection s = wholeSelection(3000, 2000, FormatLibre);
    const SelRect outside{-100, -50, 3100, 2100};
    for (DragState d : {DragState::Move, DragState::Left, DragState::BottomRight}) {
        s.location = {0, 0, 10, 10};
        EXPECT_TRUE(s.dragTo(outside, d, kExampleFrame));
        EXPECT_EQ(s.location, outside);
    }
    s.fmtselClick(kExampleFrame);
    EXPECT_EQ(s.location, outside);
    s.dragTo({-500, -500, -10, 100}, DragState::Move, kExampleFrame);
    EXPECT_EQ(s.location, (SelRect{0, 0, 3000, 2000}));
    s.dragTo({10, -500, 100, -1}, DragState::Move, kExampleFrame);
    EXPECT_EQ(s.location, (SelRect{0, 0, 3000, 2000}));
}

// Fits with nothing left to measure: a side at 0 inside the correction, or
// a selection entirely beside the picture. They end on the whole picture.
TEST(Ajusteselection, AFitWithNoAreaLeftGivesTheWholePicture) {
    const struct {
        int format;
        SelRect location;
    } cases[] = {
        {Format3x2, {2999.6f, 0, 3000, 0.4f}}, // Bottom rounds to Top: height 0
        {Format3x2, {3500, 100, 3900, 300}},   // right of the picture: Bottom below 0
        {Format3x2, {100, 2500, 900, 2700}},   // below the picture: height below 0
        {Format4x3, {100, 100, 100.2f, 101}},  // portrait sliver: width rounds to 0
        {FormatCarre, {2999.8f, 1999.8f, 3000, 2000}},
    };
    for (const auto& c : cases) {
        CropSelection s = wholeSelection(3000, 2000, c.format);
        s.location = c.location;
        s.ajusteselection();
        EXPECT_EQ(s.location, (SelRect{0, 0, 3000, 2000})) << c.location.Left;
        EXPECT_FALSE(s.selrect.empty());
    }
}

TEST(Ajusteselection, AWholeFrameFormatWithNoPhotoLeftTakesTheTargetRatio) {
    CropSelection s = wholeSelection(3000, 2000, FormatCadre3x2);
    s.selectAll({150, 40, 10, 40});
    EXPECT_DOUBLE_EQ(s.rapportsel, 1.5);
    EXPECT_EQ(s.location, (SelRect{0, 0, 3000, 2000}));
}

TEST(Nudging, ArrowsMoveOnePixelAndRefuseAtTheEdges) {
    CropSelection s = wholeSelection(3000, 2000, FormatLibre);
    s.location = {0.5f, 0, 100, 100};
    EXPECT_FALSE(s.nudge(ArrowKey::Up, kExampleFrame));
    EXPECT_TRUE(s.nudge(ArrowKey::Left, kExampleFrame));
    EXPECT_EQ(s.location, (SelRect{-0.5f, 0, 99, 100}));
    EXPECT_FALSE(s.nudge(ArrowKey::Left, kExampleFrame));
    EXPECT_TRUE(s.nudge(ArrowKey::Down, kExampleFrame));
    EXPECT_EQ(s.location, (SelRect{-0.5f, 1, 99, 101}));

    s.location = {2900, 1900, 3000, 2000};
    EXPECT_FALSE(s.nudge(ArrowKey::Right, kExampleFrame));
    EXPECT_FALSE(s.nudge(ArrowKey::Down, kExampleFrame));
    s.location = {2900, 1900, 2999.5f, 1999};
    EXPECT_TRUE(s.nudge(ArrowKey::Right, kExampleFrame));
    EXPECT_TRUE(s.nudge(ArrowKey::Down, kExampleFrame));
    EXPECT_EQ(s.location, (SelRect{2901, 1901, 3000.5f, 2000}));
    EXPECT_FALSE(s.nudge(ArrowKey::Right, kExampleFrame));

    // With a fixed ratio the format is applied again after the move.
    s = wholeSelection(3000, 2000, Format3x2);
    s.location = {10, 10, 610, 450};
    EXPECT_TRUE(s.nudge(ArrowKey::Right, kExampleFrame));
    EXPECT_EQ(s.location, (SelRect{11, 10, 671, 450}));
}

TEST(EmptyPicture, NothingIsWrittenAndNothingMoves) {
    CropSelection s;
    s.fmtsel = Format3x2;
    s.status = "avant";
    EXPECT_FALSE(s.ruberrect());
    s.selectAll(kExampleFrame);
    EXPECT_EQ(s.location, SelRect{});
    EXPECT_EQ(s.selrect, SelRect{});
    EXPECT_TRUE(s.selrect.empty());
    EXPECT_EQ(s.status, "avant");
    EXPECT_FALSE(s.nudge(ArrowKey::Left, kExampleFrame));
}

} // namespace
