// Re-rendering with the scaled photo kept: every pixel as a full render's,
// and no resampling for the changes that keep the scaled size and resampler.

#include "render/dessine.h"

#include <gtest/gtest.h>

using namespace bordalys;

namespace {

// The picture is the same on every run, so a mismatch can be reproduced. Red and blue come from a
// hash of the coordinates and vary sharply between neighbours, so a wrongly placed or wrongly
// scaled photo shows in the comparison. Green is a ramp along x: at w = 1200 the last column gets
// 1199 * 255 / 1200 = 254.
Bitmap32 noisyPhoto(int w, int h) {
    Bitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t v = uint32_t(x) * 0x9E3779B1u ^ uint32_t(y) * 0x85EBCA77u;
            v ^= v >> 13;
            b.setPixel(x, y, color32(uint8_t(v), uint8_t(x * 255 / w), uint8_t(v >> 8)));
        }
    return b;
}

struct Change {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*apply)(FrameSettings&);
    bool resamples; // the scaled size or the resampler changed
};

// Each entry is applied alone to a copy of the base settings, so entries do not add up. An entry
// marked true must set a value that differs from the base, or no stretch happens and its
// expectation fails.
const Change changes[] = {
    {"frame colour", [](FrameSettings& s) { s.couleurcadre32 = 0xFF204080; }, false},
    {"line 1 width", [](FrameSettings& s) { s.lis1 = 4; }, false},
    {"line 2 colour", [](FrameSettings& s) { s.lis2color = 0x00FF00; }, false},
    {"shadow colour", [](FrameSettings& s) { s.ombrecolor = 0x0000FF; }, false},
    {"external shadow", [](FrameSettings& s) { s.ombreexterne = true; }, false},
    {"left shadow",
     [](FrameSettings& s) {
         s.ombredroite = false;
         s.ombregauche = true;
     },
     false},
    {"title and signature",
     [](FrameSettings& s) {
         s.titre = "Titre";
         s.signature = "Moi";
     },
     false},
    {"3D relief",
     [](FrameSettings& s) {
         s.troisd = true;
         s.intens = 200;
     },
     false},
    {"bottom margin", [](FrameSettings& s) { s.supl = 30; }, false},
    {"type Motif", [](FrameSettings& s) { s.typecadre = Motif; }, false},
    {"type Masque", [](FrameSettings& s) { s.typecadre = Masque; }, false},
    {"type Interne", [](FrameSettings& s) { s.typecadre = Interne; }, true},
    {"type Image Flou",
     [](FrameSettings& s) {
         s.typecadre = ImageFlou;
         s.ombreexterne = true;
     },
     true},
    {"shadow size", [](FrameSettings& s) { s.tailleombre = 16; }, true},
    {"frame width", [](FrameSettings& s) { s.taillecadre = 25; }, true},
    {"resampler", [](FrameSettings& s) { s.ResamplerClassNamesList = 1; }, true},
    {"kernel", [](FrameSettings& s) { s.KernelClassNamesList = 4; }, true},
    {"kernel mode", [](FrameSettings& s) { s.KernelModeList = 2; }, true},
};

TEST(ScaledPhotoCache, ReRendersAreByteIdenticalToFullRenders) {
    RenderInputs in;
    in.photosource = noisyPhoto(1200, 800);
    in.photoorigSize = in.photosource.size();
    FrameSettings base;
    // The base needs a shadow size other than 16, or the "shadow size" entry would change nothing.
    base.tailleombre = 8;
    for (const Change& c : changes) {
        // A new cache for each change keeps one entry's scaled photo from serving the next. It
        // lives for one pass of the loop, and in.cache is set back to null before it goes.
        ScaledPhotoCache cache;
        in.cache = &cache;
        ASSERT_TRUE(dessine(base, in).rendered);
        // The first render has filled the cache, so stretches counted from here on are due to the
        // change alone.
        const int before = cache.stretchesMade();
        FrameSettings changed = base;
        c.apply(changed);
        const RenderResult cached = dessine(changed, in);
        // Only whether the counter moved is compared, since one change may need more than one
        // stretch.
        EXPECT_EQ(cache.stretchesMade() > before, c.resamples) << c.name;
        // Twice more: from the cache now, whatever it held before.
        const RenderResult again = dessine(changed, in);
        in.cache = nullptr;
        const RenderResult fresh = dessine(changed, in);
        EXPECT_TRUE(cached.result == fresh.result) << c.name;
        EXPECT_TRUE(again.result == fresh.result) << c.name;
        EXPECT_TRUE(cached.motifremp == fresh.motifremp) << c.name;
    }
}

TEST(ScaledPhotoCache, APhotoChangedInPlaceIsScaledAgain) {
    RenderInputs in;
    in.photosource = noisyPhoto(600, 400);
    ScaledPhotoCache cache;
    in.cache = &cache;
    const FrameSettings s;
    const RenderResult first = dessine(s, in);
    in.photosource.setPixel(10, 10, 0xFF000000); // a write gives the pixels a new identity
    const RenderResult second = dessine(s, in);
    // The settings are the same in both renders, so the second stretch can only come from the
    // changed pixel. A count of 1 would mean that the old scaled photo was used again.
    EXPECT_EQ(cache.stretchesMade(), 2);
    in.cache = nullptr;
    EXPECT_TRUE(second.result == dessine(s, in).result);
}

} // namespace
