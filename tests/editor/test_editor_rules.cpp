// The editor's rules without a window: the column's layout and the filter of
// the picture path.

#include "editor/editor_rules.h"

#include <gtest/gtest.h>

using namespace bordalys;

namespace {

TEST(Ajustetaille, PanelsStackUnderGenpanelAndTheWindowFitsTheColumnAndThePreview) {
    const int folded[4] = {17, 17, 17, 17};
    ColumnLayout l = ajustetaille({313, 583}, folded, {1115, 812}, {560, 440});
    EXPECT_EQ((std::vector<int>{l.tops[0], l.tops[1], l.tops[2], l.tops[3]}),
              (std::vector<int>{583, 600, 617, 634}));
    EXPECT_EQ(l.client, QSize(1115, 651 + 80)) << "never more than 80 below the column";

    const int avance[4] = {17, 17, 17, 161};
    l = ajustetaille({313, 583}, avance, {1115, 812}, {560, 440});
    EXPECT_EQ(l.tops[3], 634) << "expanded last, directly below the folded ones";
    EXPECT_EQ(l.client.height(), 812) << "bottom 795 + 80 holds the window as it is";

    // A 100 % zoom of a picture larger than the window: the window grows.
    l = ajustetaille({313, 583}, folded, {1115, 812}, {1500, 1000});
    EXPECT_EQ(l.client, QSize(313 + 1500 + 80, 1080));
    // A small window grows to hold the column.
    l = ajustetaille({313, 583}, avance, {400, 300}, {100, 100});
    EXPECT_EQ(l.client, QSize(493, 795));
}

TEST(MotifpathFilter, AddsTheGifPicturesToTheFirstEntryAndAsTheirOwn) {
    EXPECT_EQ(motifpathFilter("Toutes les images|*.bmp; *.jpg|Bitmaps (*.bmp)|*.bmp"),
              "Toutes les images|*.gif; *.bmp; *.jpg|Bitmaps (*.bmp)|*.bmp|Gifs(*.gif)|*.gif");
}

} // namespace
