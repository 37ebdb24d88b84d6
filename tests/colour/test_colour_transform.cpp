// The lcms2 adapter: conversions as lcms2 computes them, what is left
// unconverted, the sRGB profile saved photos carry, nclx code points.

#include "colour_samples.h"

#include "colour/colour_conversion.h"
#include "colour/colour_profile.h"
#include "colour/colour_transform.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <lcms2.h>

using namespace bordalys;
using namespace colour_test;

namespace {

QByteArray greyProfile() {
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    cmsHPROFILE p = cmsCreateGrayProfile(cmsD50_xyY(), gamma);
    cmsFreeToneCurve(gamma);
    return savedProfile(p);
}

// sRGB's primaries (red's x moved by `redShift`) and curve, the curve as a
// table of `entries` values rather than its formula.
QByteArray tabulatedSrgbProfile(int entries, double redShift) {
    std::vector<cmsUInt16Number> table(static_cast<size_t>(entries));
    for (size_t i = 0; i < table.size(); ++i) {
        const double v = double(i) / double(table.size() - 1);
        const double linear = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        table[i] = cmsUInt16Number(std::lround(linear * 65535));
    }
    cmsToneCurve* curve = cmsBuildTabulatedToneCurve16(nullptr, cmsUInt32Number(table.size()), table.data());
    cmsToneCurve* curves[3] = {curve, curve, curve};
    const cmsCIExyY d65{0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries{{0.64 + redShift, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
    cmsHPROFILE p = cmsCreateRGBProfile(&d65, &primaries, curves);
    cmsFreeToneCurve(curve);
    cmsSetProfileVersion(p, 2.1);
    return savedProfile(p);
}

TEST(ColourTransform, ConvertsAsLcmsDoesInDoublePrecisionWithinOneLevel) {
    const QByteArray adobe = adobeRgbProfile();
    std::vector<TColor32> colours = patchColours();
    for (TColor32 c : {color32(0, 0, 0), color32(255, 255, 255), color32(128, 128, 128), color32(255, 0, 0),
                       color32(0, 255, 0), color32(0, 0, 255), color32(12, 250, 130, 77)})
        colours.push_back(c);
    for (const auto& [from, to] : {std::pair(adobe, QByteArray()), std::pair(QByteArray(), adobe)}) {
        const auto t = colourTransform(from, to);
        ASSERT_TRUE(t);
        for (TColor32 c : colours) {
            const TColor32 got = t->apply(c);
            EXPECT_EQ(colourMismatch(got, referenceConversion(from, to, c), 1), "") << std::hex << c;
            EXPECT_EQ(alphaOf(got), alphaOf(c));
        }
    }
    // The saturated green of Adobe RGB lies outside sRGB: it must change.
    EXPECT_NE(colourTransform(adobe, {})->apply(color32(0, 220, 40)), color32(0, 220, 40));
}

TEST(ColourTransform, AWholePictureGetsWhatEachPixelGetsOnAnyNumberOfRows) {
    const auto t = colourTransform(adobeRgbProfile(), {});
    for (const QSize size : {QSize(1, 1), QSize(37, 3), QSize(301, 257)}) {
        QImage picture(size, QImage::Format_ARGB32);
        QRandomGenerator random(size.width());
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                picture.setPixel(x, y, random.generate());
        QImage converted = picture;
        t->apply(converted);
        // Written from the picture's rows into new ones: the same pixels.
        EXPECT_EQ(t->converted(picture), converted);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                ASSERT_EQ(converted.pixel(x, y), t->apply(picture.pixel(x, y))) << x << "," << y;
    }
}

TEST(ColourTransform, NothingIsConvertedBetweenEqualSpacesOrFromWhatIsNoRgbProfile) {
    const struct {
        const char* name;
        QByteArray from, to;
    } cases[] = {
        {"sRGB to sRGB", {}, {}},
        {"the same profile", adobeRgbProfile(), adobeRgbProfile()},
        {"the compact sRGB profile, sRGB under another name", compactSrgbProfile(), {}},
        // Its coarse table rounds some values one level off: still sRGB.
        {"sRGB with its curve in a table", tabulatedSrgbProfile(26, 0), {}},
        {"bytes that are no profile", QByteArray("not a profile at all, only some words"), {}},
        {"a profile cut short", adobeRgbProfile().left(200), {}},
        {"to a grey display", {}, greyProfile()},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(colourTransform(c.from, c.to)) << c.name;
    // A red a little off sRGB's moves values by up to 4 levels: converted.
    EXPECT_TRUE(colourTransform(tabulatedSrgbProfile(1024, 0.002), {}));
    EXPECT_TRUE(isUsableRgbProfile(adobeRgbProfile()));
    EXPECT_FALSE(isUsableRgbProfile(greyProfile())); // not for a display
    EXPECT_FALSE(isUsableRgbProfile({}));
}

TEST(ColourTransform, AGreyProfileConvertsGreyPicturesAndLeavesColourAlone) {
    const QByteArray grey = greyProfile();
    const auto t = colourTransform(grey, {});
    ASSERT_TRUE(t);
    cmsHPROFILE in = cmsOpenProfileFromMem(grey.constData(), cmsUInt32Number(grey.size()));
    cmsHPROFILE out = cmsCreate_sRGBProfile();
    cmsHTRANSFORM reference =
        cmsCreateTransform(in, TYPE_GRAY_DBL, out, TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    cmsCloseProfile(in);
    cmsCloseProfile(out);
    QImage picture(5, 2, QImage::Format_ARGB32);
    for (int x = 0; x < 5; ++x) {
        const uint8_t v = uint8_t(x * 60);
        picture.setPixel(x, 0, color32(v, v, v, uint8_t(255 - x)));
        picture.setPixel(x, 1, color32(v, v, v));
    }
    QImage converted = picture;
    t->apply(converted);
    for (int x = 0; x < 5; ++x) {
        const double v = x * 60 / 255.0;
        double rgb[3];
        cmsDoTransform(reference, &v, rgb, 1);
        const uint8_t level = uint8_t(std::lround(std::clamp(rgb[1], 0.0, 1.0) * 255));
        EXPECT_EQ(colourMismatch(converted.pixel(x, 0), color32(level, level, level), 1), "") << x;
        EXPECT_EQ(alphaOf(converted.pixel(x, 0)), 255 - x);
    }
    cmsDeleteTransform(reference);
    EXPECT_NE(converted.pixel(1, 0), picture.pixel(1, 0)); // a gamma of 2.2 is no sRGB curve
    // One pixel in colour: the profile is not the picture's.
    picture.setPixel(4, 1, color32(200, 10, 10));
    QImage colour = picture;
    t->apply(colour);
    EXPECT_EQ(colour, picture);
    EXPECT_EQ(t->apply(color32(200, 10, 10)), color32(200, 10, 10));
}

TEST(CompactSrgbProfile, IsSmallTheSameAtEveryCallAndReadsAsSrgb) {
    const QByteArray& icc = compactSrgbProfile();
    EXPECT_LT(icc.size(), 600);
    EXPECT_EQ(icc, compactSrgbProfile());
    cmsHPROFILE p = cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size()));
    ASSERT_TRUE(p);
    EXPECT_EQ(cmsGetColorSpace(p), cmsSigRgbData);
    char description[64] = {};
    cmsGetProfileInfoASCII(p, cmsInfoDescription, "en", "US", description, sizeof description);
    EXPECT_STREQ(description, "sRGB");
    // A fixed creation date: the same file for the same photo on any day.
    tm created{};
    ASSERT_TRUE(cmsGetHeaderCreationDateTime(p, &created));
    EXPECT_EQ(created.tm_year + 1900, 2027);
    cmsCloseProfile(p);
    for (TColor32 c : {color32(0, 220, 40), color32(255, 128, 3), color32(9, 9, 9)})
        EXPECT_EQ(colourMismatch(referenceConversion(icc, {}, c), c, 0), "") << std::hex << c;
}

TEST(NclxProfile, NamesTheSpacesLcmsCanExpressAndLeavesTheOthersAsSrgb) {
    const struct {
        NclxColour nclx;
        bool profile;
    } cases[] = {
        {{1, 13, 6}, false},  // sRGB
        {{2, 2, 2}, false},   // all unspecified: sRGB
        {{1, 1, 1}, true},    // BT.709 curve
        {{12, 13, 6}, true},  // Display P3, every recent iPhone
        {{9, 14, 9}, true},   // BT.2020, 10-bit curve
        {{11, 13, 6}, true},  // DCI-P3 white
        {{9, 16, 9}, false},  // PQ: no parametric curve
        {{9, 18, 9}, false},  // HLG
        {{99, 13, 6}, false}, // unknown primaries
    };
    for (const auto& c : cases) {
        const QByteArray icc = iccFromNclx(c.nclx);
        EXPECT_EQ(!icc.isEmpty(), c.profile) << c.nclx.primaries << "/" << c.nclx.transfer;
        if (c.profile) {
            EXPECT_TRUE(isUsableRgbProfile(icc));
        }
    }
    // Display P3's green is wider than sRGB's, its red slightly too.
    const QByteArray p3 = iccFromNclx({12, 13, 6});
    const TColor32 green = colourTransform(p3, {})->apply(color32(0, 200, 0));
    EXPECT_LT(redOf(green), 60);
    EXPECT_GT(greenOf(green), 200);
}

} // namespace
