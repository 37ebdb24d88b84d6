/*
 * Feeds a table of zoom texts, picture sizes and window sizes to getzoomfactor and compares the
 * returned factor and the text it may put back. Cases share nothing, so rows can be added in any
 * order.
 */
#include "render/zoom.h"

#include <gtest/gtest.h>

using namespace bordalys;

TEST(ZoomRule, AutoFitsTheWindowAndTypedValuesAreBounded) {
    const struct {
        const char* text;
        bool crop;
        QSize picture, client;
        float factor;
        const char* rewritten; // nullptr: not rewritten
    } cases[] = {
        {"Auto", false, {750, 571}, {1200, 790}, 1.0f, nullptr},   // fits at 100 %
        {"Auto", false, {750, 571}, {1115, 790}, 0.96f, nullptr},  // (1115-313-80)/750
        {"Auto", false, {750, 1000}, {1115, 790}, 0.71f, nullptr}, // height limits: (790-80)/1000
        {"Auto", false, {2000, 500}, {1115, 790}, 0.36f, nullptr}, // width limits: (1115-313-80)/2000
        {"Auto %", false, {750, 571}, {1200, 790}, 1.0f, "100%"},  // not exactly "Auto" here
        {"Auto %", true, {750, 571}, {1115, 790}, 0.25f, nullptr}, // the crop window strips first
        {"50", false, {750, 571}, {1115, 790}, 0.5f, "50%"},
        {"3000%", false, {750, 571}, {1115, 790}, 1.0f, "100%"},
        {"abc", true, {750, 571}, {1115, 790}, 0.25f, "25%"},
        {"Auto", false, {750, 571}, {60, 40}, 0.01f, nullptr}, // a tiny window: never zero or less
    };
    // For a 750 x 571 picture in a 1200 x 790 client, the width allows (1200-313-80)/750 = 1.08
    // and the height (790-80)/571 = 1.24, yet the factor stops at 1.
    for (const auto& c : cases) {
        ZoomInputs in;
        in.text = c.text;
        in.cropWindow = c.crop;
        in.picture = c.picture;
        in.client = c.client;
        in.leftColumn = 313;
        // Unusable text falls back to this value: "abc" gives 25% in the crop window, "3000%"
        // gives 100% elsewhere.
        in.defaultPercent = c.crop ? 25 : 100;
        const ZoomOutcome z = getzoomfactor(in);
        EXPECT_FLOAT_EQ(z.factor, c.factor) << c.text;
        EXPECT_EQ(z.rewriteText, c.rewritten != nullptr) << c.text;
        // The returned text is checked only when a rewrite is expected; otherwise the row holds a
        // null pointer.
        if (c.rewritten) {
            EXPECT_EQ(z.text, c.rewritten) << c.text;
        }
    }
}
