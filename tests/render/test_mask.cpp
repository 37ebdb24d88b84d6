/*
 * Follows a mask from picture file to painted image. maskFromPicture and DoloadMasque make the
 * mask bitmap, maskRectangle and CreeCadremask decide where the layer lies and how it is drawn,
 * the rubber band functions move it by hand, and paintMaskLayer puts it on the image. The pixel
 * combiners are also tested alone. The last test runs the chain through dessine, where selectDown
 * decides whether the mask is merged into the image or left as a visible layer.
 */
#include "image/blend.h"
#include "render/dessine.h"
#include "render/layout.h"
#include "render/mask.h"
#include "util/error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace bordalys;

namespace {

// The cleared colour is white with alpha 0, not black. This matters in modulation, which
// multiplies by the colour channels even where the mask is transparent.
constexpr TColor32 kPhoto = 0xFF204060, kInk = 0xFF102030, kClear = 0x00FFFFFF;

Bitmap32 filled(int w, int h, TColor32 c) {
    Bitmap32 b(w, h);
    b.clear(c);
    return b;
}

// A white picture with one dark square drawn on it, from (2, 2) to (5, 5).
Bitmap32 drawingOnWhite(int w, int h) {
    Bitmap32 b = filled(w, h, 0xFFFFFFFF);
    b.fillRect(QRect(2, 2, 4, 4), kInk);
    return b;
}

TEST(MaskPicture, OnlyTheExactTransparentColourBecomesTransparent) {
    const struct {
        const char* name;
        // The key carries no alpha and counts as opaque when compared, so white with alpha 0 does
        // not match a white key.
        TColor key;
        TColor32 picture, mask;
    } cases[] = {
        {"the transparent colour", clWhite, 0xFFFFFFFF, kClear},
        {"one unit off in one channel", clWhite, 0xFFFFFEFF, 0xFFFFFEFF},
        {"another colour", clWhite, kInk, kInk},
        {"partly transparent pixel made opaque", clWhite, 0x80FF0000, 0xFFFF0000},
        {"same colour, other alpha, differs", clWhite, 0x00FFFFFF, 0xFFFFFFFF},
        {"a green key", clLime, 0xFF00FF00, kClear},
        {"white under a green key", clLime, 0xFFFFFFFF, 0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        // A matching pixel becomes transparent white whatever the key was, and every other pixel
        // keeps its colour and is made fully opaque.
        const Bitmap32 mask = maskFromPicture(filled(3, 2, c.picture), c.key);
        ASSERT_EQ(mask.size(), QSize(3, 2)) << c.name;
        EXPECT_EQ(mask.pixel(2, 1), c.mask) << c.name;
    }
}

TEST(MaskPicture, LoadedOnceFromAFileAndKeptWhenAnotherCannotBeRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString good = dir.filePath("cadre.png");
    ASSERT_TRUE(drawingOnWhite(8, 8).image().save(good));
    MaskLayer layer;
    // Both values are set to something else than what loading leaves behind, so the checks below
    // show that DoloadMasque resets them.
    layer.drawMode = MaskDrawMode::Blend;
    layer.scaled = true;
    DoloadMasque(layer, good, clWhite);
    ASSERT_EQ(layer.bitmap.size(), QSize(8, 8));
    EXPECT_EQ(layer.bitmap.pixel(0, 0), kClear);
    EXPECT_EQ(layer.bitmap.pixel(3, 3), kInk);
    EXPECT_FALSE(layer.scaled);
    EXPECT_EQ(layer.drawMode, MaskDrawMode::Opaque);

    const QString damaged = dir.filePath("abîmé.png");
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Begins with the PNG signature and then breaks off, so the file looks like a picture by name
    // and first bytes but cannot be decoded.
    f.write("\x89PNG\r\n\x1a\n but not a picture");
    f.close();
    const Bitmap32 before = layer.bitmap;
    // Three different ways to fail: contents that cannot be decoded, a file that does not exist,
    // and an extension that no format uses.
    for (const QString& path : {damaged, dir.filePath("absent.png"), dir.filePath("masque.inconnu")}) {
        try {
            DoloadMasque(layer, path, clWhite);
            // Reached only if no error was thrown. It records the failure and lets the loop go on
            // to the remaining paths.
            ADD_FAILURE() << "no error for " << path.toStdString();
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
        }
        // A failed load must leave the previous mask in place, so the new picture may replace it
        // only once it has been read completely.
        EXPECT_EQ(layer.bitmap, before) << path.toStdString();
    }
}

struct RectangleCase {
    const char* name;
    int T, E;
    bool external, right;
    TRect R;
};

// With an internal shadow the mask spans photo, frame and shadow: 600 + 80 + 10 = 690 by 400 + 80
// + 10 = 490. An external shadow stays outside it, and on the left it pushes the rectangle to
// start at 10. Without a frame the mask shrinks to the photo itself and ignores the shadow.
TEST(MaskPlacement, RectangleCoversFrameAndInsideShadow) {
    // 600 x 400 photo at taillemax 750: k = 1, rectphoto from the layout.
    const RectangleCase cases[] = {
        {"internal right", 40, 10, false, true, {0, 0, 690, 490}},
        {"internal left", 40, 10, false, false, {0, 0, 690, 490}},
        {"external right: the frame area", 40, 10, true, true, {0, 0, 680, 480}},
        {"external left: the frame area", 40, 10, true, false, {10, 0, 690, 480}},
        {"no frame: the photo alone", 0, 10, false, true, {0, 0, 600, 400}},
        {"no shadow", 40, 0, false, true, {0, 0, 680, 480}},
    };
    for (const RectangleCase& c : cases) {
        FrameSettings s;
        s.typecadre = Masque;
        s.taillecadre = c.T;
        s.tailleombre = c.E;
        s.supl = 30; // the bottom margin is never covered
        s.ombreexterne = c.external;
        s.ombredroite = c.right;
        s.ombregauche = !c.right;
        const FrameLayout l = computeLayout(QSize(600, 400), s);
        EXPECT_EQ(maskRectangle(l.rectphoto, s), c.R) << c.name;
    }
}

// Automatic placement computes the rectangle from the photo and overwrites rectlayer. Manual
// placement takes the rubber band's rectangle and leaves rectlayer alone until the band is
// dragged.
TEST(MaskPlacement, AutomaticFollowsThePhotoManualFollowsTheRubberBand) {
    FrameSettings s;
    s.typecadre = Masque;
    s.motifpath = "cadre.png";
    s.alpha = 200;
    const TRect rectphoto{40, 40, 640, 440};
    const FloatRect R{0, 0, 680, 480};
    MaskLayer layer;
    layer.rubberband.location = {5, 6, 105, 106};
    // Starts with values that match no expected rectangle, so it is visible whether a call has
    // written to it.
    FloatRect rectlayer{1, 2, 3, 4};

    // Placing again never moves or grows the rectangle.
    for (int i = 0; i < 2; ++i) {
        // The rectangle is derived from the photo each time, 40 - 40 = 0 and 640 + 40 = 680, and
        // not from the layer's previous place. Growing the old rectangle instead would widen it by
        // the frame on every render.
        CreeCadremask(layer, rectlayer, rectphoto, s);
        EXPECT_EQ(layer.location, R);
        EXPECT_EQ(rectlayer, R);
    }
    EXPECT_TRUE(layer.visible);
    EXPECT_TRUE(layer.scaled);
    EXPECT_EQ(layer.drawMode, MaskDrawMode::Blend);
    EXPECT_EQ(layer.masterAlpha, 200);

    s.masquescale = false;
    // Effect 1 switches from blending to a custom combiner, here PC_Modulate.
    s.maskeffect = 1;
    rectlayer = {1, 2, 3, 4};
    CreeCadremask(layer, rectlayer, rectphoto, s);
    EXPECT_EQ(layer.location, layer.rubberband.location);
    EXPECT_EQ(rectlayer, (FloatRect{1, 2, 3, 4}));
    EXPECT_EQ(layer.drawMode, MaskDrawMode::Custom);
    EXPECT_EQ(layer.combine, &PC_Modulate);

    // Dragging the band moves the layer and what the settings will store.
    LayerMouseDown(layer.rubberband);
    EXPECT_EQ(layer.rubberband.cursor, 8);
    // The resize happens between mouse down and mouse up, as in a real drag. The layer, the band
    // and rectlayer must all end at the same rectangle, or the next placement would undo the drag.
    RBResizing(layer, rectlayer, {20, 30, 220, 330}, rectphoto, s);
    LayerMouseUp(layer.rubberband);
    EXPECT_EQ(layer.rubberband.cursor, 7);
    EXPECT_EQ(layer.location, (FloatRect{20, 30, 220, 330}));
    EXPECT_EQ(layer.rubberband.location, layer.location);
    EXPECT_EQ(rectlayer, layer.location);

    // Without a mask file nothing is placed.
    MaskLayer untouched;
    // An empty path is what stops the placement, so the layer must stay invisible as it was
    // created.
    s.motifpath.clear();
    CreeCadremask(untouched, rectlayer, rectphoto, s);
    EXPECT_FALSE(untouched.visible);
}

// The layer is hidden in all four cases. The band stays active, and comes to the front, only when
// automatic scaling is off and the select button is down together.
TEST(MaskPlacement, MergingHidesTheLayerAndShowsTheBandOnlyWhilePlacingByHand) {
    const struct {
        const char* name;
        bool masquescale, selectDown, bandActive;
    } cases[] = {{"automatic", true, false, false},
                 {"automatic, select down", true, true, false},
                 {"manual, placed", false, false, false},
                 {"manual, placing", false, true, true}};
    for (const auto& c : cases) {
        FrameSettings s;
        s.masquescale = c.masquescale;
        MaskLayer layer;
        layer.visible = true;
        // Set beforehand so that the cases expecting an inactive band prove it was switched off.
        layer.rubberband.active = true;
        Bitmap32 image = filled(4, 4, kPhoto);
        flatenmask(image, layer, s, c.selectDown);
        EXPECT_FALSE(layer.visible) << c.name;
        EXPECT_EQ(layer.rubberband.active, c.bandActive) << c.name;
        EXPECT_EQ(layer.rubberband.atFront, c.bandActive) << c.name;
    }
}

// The image after painting an 8 x 8 mask drawn on white over a 10 x 10 photo at (1, 1).
Bitmap32 painted(int maskeffect, int alpha, TColor32 ink = kInk) {
    FrameSettings s;
    s.motifpath = "cadre.png";
    s.maskeffect = maskeffect;
    s.alpha = alpha;
    // Manual placement makes CreeCadremask use the band's rectangle, so the empty photo rectangle
    // passed below has no influence.
    s.masquescale = false;
    MaskLayer layer;
    Bitmap32 picture = filled(8, 8, 0xFFFFFFFF);
    picture.fillRect(QRect(2, 2, 4, 4), ink);
    picture.setPixel(7, 7, 0xFFFFFFFE); // one unit off white
    layer.bitmap = maskFromPicture(picture, clWhite);
    // The band is 8 x 8 like the mask, so nothing is scaled and mask pixel (x, y) falls on image
    // pixel (x + 1, y + 1). The square covers 3 to 6, and the pixel that is one unit off white
    // lands at (8, 8).
    layer.rubberband.location = {1, 1, 9, 9};
    FloatRect rectlayer;
    CreeCadremask(layer, rectlayer, TRect{}, s);
    Bitmap32 image = filled(10, 10, kPhoto);
    paintMaskLayer(image, layer);
    return image;
}

// Runs at full, half and zero opacity. The pixel one unit off white is blended like the dark
// square although it looks white, because only the exact key colour was cleared.
TEST(MaskCombining, TransparenceBlendsTheDrawingAtTheOpacity) {
    for (int alpha : {255, 128, 0}) {
        const Bitmap32 image = painted(0, alpha);
        EXPECT_EQ(image.pixel(4, 4), blendColor32(kInk, kPhoto, alpha)) << alpha;
        EXPECT_EQ(image.pixel(8, 8), blendColor32(0xFFFFFFFE, kPhoto, alpha)) << alpha;
        EXPECT_EQ(image.pixel(1, 1), kPhoto) << alpha; // transparent: untouched
        EXPECT_EQ(image.pixel(0, 0), kPhoto) << alpha; // outside the layer
        EXPECT_EQ(image.pixel(9, 9), kPhoto) << alpha;
    }
}

TEST(MaskCombining, ModulationMultipliesAndKeepsThePictureOpaque) {
    const Bitmap32 black = painted(1, 255, 0xFF000000);
    EXPECT_EQ(black.pixel(4, 4), 0xFF000000u);
    // A transparent mask pixel still multiplies by its white, and 255 / 256 takes one unit off
    // each channel: 0x20 gives 8160 >> 8 = 31. The alpha must stay 255 even though the mask's own
    // alpha there is 0.
    const TColor32 nearlyUnchanged = color32((0x20 * 255) >> 8, (0x40 * 255) >> 8, (0x60 * 255) >> 8);
    EXPECT_EQ(black.pixel(1, 1), nearlyUnchanged); // under a transparent pixel
    EXPECT_EQ(black.pixel(0, 0), kPhoto);
    // The opacity plays no part in modulation.
    EXPECT_EQ(painted(1, 10, 0xFF000000), black);
}

TEST(MaskCombining, StretchedToTheLayerNearestPixel) {
    FrameSettings s;
    s.motifpath = "cadre.png";
    MaskLayer layer;
    Bitmap32 picture(2, 2);
    picture.setPixel(0, 0, 0xFFFF0000);
    picture.setPixel(1, 0, 0xFF00FF00);
    picture.setPixel(0, 1, 0xFF0000FF);
    picture.setPixel(1, 1, 0xFFFFFFFF);
    // The white corner becomes transparent, which is why the photo still shows in the lower right
    // quarter.
    layer.bitmap = maskFromPicture(picture, clWhite);
    FloatRect rectlayer;
    CreeCadremask(layer, rectlayer, TRect{2, 2, 6, 6}, s); // T 40: R runs off the image
    Bitmap32 image = filled(8, 8, kPhoto);
    paintMaskLayer(image, layer);
    // R = (-38, -38, 46, 46): 84 pixels for 2, the left half red over (0..3, 0..3).
    EXPECT_EQ(image.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(3, 3), 0xFFFF0000u);
    // Half of 84 is 42 and -38 + 42 = 4, so the change from one mask pixel to the next falls
    // between columns 3 and 4, and likewise between the rows.
    EXPECT_EQ(image.pixel(4, 3), 0xFF00FF00u);
    EXPECT_EQ(image.pixel(3, 4), 0xFF0000FFu);
    EXPECT_EQ(image.pixel(7, 7), kPhoto);
}

// Converting a float beyond the range of int is undefined in C++, so such coordinates have to be
// limited while they are still floats. Here the layer is filled in by hand, so the values reach
// paintMaskLayer unchanged.
TEST(MaskCombining, LocationsFromAFileAreBoundedBeforeTheyBecomePixels) {
    const struct {
        const char* name;
        FloatRect location;
        bool covers; // the whole image, else nothing
    } cases[] = {{"inverted", {1e30f, 1e30f, -1e30f, -1e30f}, false},
                 {"no width", {3, 3, 3, 9}, false},
                 {"far beyond every side", {-1e30f, -1e30f, 1e30f, 1e30f}, true},
                 {"not a number reads as 0", {NAN, 0, 4, 4}, true}};
    for (const auto& c : cases) {
        MaskLayer layer;
        layer.visible = true;
        layer.drawMode = MaskDrawMode::Blend;
        layer.bitmap = filled(4, 4, 0xFFFF0000);
        layer.location = c.location;
        Bitmap32 image = filled(4, 4, kPhoto);
        paintMaskLayer(image, layer);
        EXPECT_EQ(image, filled(4, 4, c.covers ? 0xFFFF0000 : kPhoto)) << c.name;
    }
}

// One value is used for every channel of a colour, alpha included. An expected value of -1 marks
// the pattern combiner, whose alpha and colours come out different and are checked separately.
struct CombinerCase {
    const char* name;
    PixelCombine combine;
    int f, b, M, expected;
};

TEST(PixelCombiners, EachChannelCombinedAlike) {
    // Products are shifted by 8 bits, not divided by 255, so white times white gives 65025 >> 8 =
    // 254. The exclusion rows agree with f + b - (f * b >> 7): 256 - 128 = 128, and 510 - 508 = 2
    // for white.
    const CombinerCase cases[] = {
        {"modulate white", PC_Modulate, 255, 255, 0, 254},
        {"modulate black", PC_Modulate, 0, 200, 0, 0},
        {"modulate 128 over 200", PC_Modulate, 128, 200, 0, 100},
        {"add", PC_Add, 100, 50, 0, 150},
        {"add saturates", PC_Add, 200, 100, 0, 255},
        {"sub", PC_Sub, 100, 30, 0, 70},
        {"sub floors", PC_Sub, 30, 100, 0, 0},
        {"max", PC_Max, 30, 100, 0, 100},
        {"min", PC_Min, 30, 100, 0, 30},
        {"difference", PC_Difference, 30, 100, 0, 70},
        {"exclusion", PC_Exclusion, 128, 128, 0, 128},
        {"exclusion of white", PC_Exclusion, 255, 255, 0, 2},
        {"pattern takes the master alpha", PC_Pattern, 255, 200, 128, -1},
    };
    for (const CombinerCase& c : cases) {
        const TColor32 F = color32(uint8_t(c.f), uint8_t(c.f), uint8_t(c.f), uint8_t(c.f));
        TColor32 B = color32(uint8_t(c.b), uint8_t(c.b), uint8_t(c.b), uint8_t(c.b));
        // The background is passed by reference and holds the result afterwards.
        c.combine(F, B, TColor32(c.M));
        if (c.expected >= 0) {
            EXPECT_EQ(B, color32(uint8_t(c.expected), uint8_t(c.expected), uint8_t(c.expected),
                                 uint8_t(c.expected)))
                << c.name;
        } else {
            // Alpha: (128 x 200) shr 8; colours: (255 x 200) shr 8.
            EXPECT_EQ(B, color32(199, 199, 199, 100)) << c.name;
        }
    }
    TColor32 B = 0xC8C8C8C8;
    // Four different foreground channels over 200 show that none is mixed with another: 255 gives
    // 199, 0 gives 0, 64 gives 50 and the alpha of 128 gives 100.
    PC_Modulate(0x80FF0040, B, 77); // channels apart, master alpha ignored
    EXPECT_EQ(B, color32(199, 0, 50, 100));
    B = 0xFF000000;
    // With the master alpha limited to 255 the resulting alpha is 65025 >> 8 = 254, or 0xFE; the
    // black background keeps the colours at 0.
    PC_Pattern(0xFFFFFFFF, B, 1000); // held to 255
    EXPECT_EQ(B, 0xFE000000u);
}

// Renders one masked photo in four ways: merged, as a separate layer while selecting, again from
// its own output, and with a simple frame.
TEST(MaskRender, MergedUnlessSelectingAndHiddenForOtherTypes) {
    FrameSettings s;
    s.typecadre = Masque;
    // No such file is opened. The name only has to be non-empty for the mask to be placed, since
    // the picture is already in the layer.
    s.motifpath = "cadre.png";
    s.taillecadre = 20;
    RenderInputs in;
    in.photosource = filled(200, 100, kPhoto);
    in.masklayer.bitmap = maskFromPicture(drawingOnWhite(8, 8), clWhite);
    // R = (0, 0, 240, 140): the dark square (2..5 of 8) covers 60..179 x 35..104.
    const RenderResult merged = dessine(s, in);
    // The first point lies in the middle of the dark square, the second on a transparent part of
    // the mask above the photo.
    EXPECT_EQ(merged.result.pixel(120, 70), kInk);
    EXPECT_EQ(merged.result.pixel(30, 70), kPhoto);
    EXPECT_FALSE(merged.masklayer.visible);
    EXPECT_EQ(merged.rectlayer, (FloatRect{0, 0, 240, 140}));
    EXPECT_EQ(merged.masklayer.bitmap, in.masklayer.bitmap); // the picture is not read again

    RenderInputs selecting = in;
    // While selecting, the image must be free of the mask and the layer visible; painting it into
    // the image too would show it twice.
    selecting.selectDown = true;
    const RenderResult layered = dessine(s, selecting);
    EXPECT_EQ(layered.result.pixel(120, 70), kPhoto);
    EXPECT_TRUE(layered.masklayer.visible);

    // Feeds the first result back in, as a second render of the same settings would, and expects
    // the same rectangle.
    RenderInputs again = in;
    again.masklayer = merged.masklayer;
    FrameSettings next = s;
    next.rectlayer = merged.rectlayer;
    EXPECT_EQ(dessine(next, again).rectlayer, merged.rectlayer);

    s.typecadre = Simple;
    // Made visible on purpose, so that a frame type without a mask has to hide it.
    selecting.masklayer.visible = true;
    const RenderResult plain = dessine(s, selecting);
    EXPECT_FALSE(plain.masklayer.visible);
    EXPECT_EQ(plain.result.pixel(120, 70), kPhoto);
}

} // namespace
