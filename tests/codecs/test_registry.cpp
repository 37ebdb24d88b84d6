#include "codecs/image_formats.h"

#include <gtest/gtest.h>

using namespace bordalys;

TEST(ImageRegistry, SeventeenKindsAndThirtyNineExtensions) {
    EXPECT_EQ(imageKinds().size(), 17u);
    EXPECT_EQ(allImageExtensions().size(), 39);
    EXPECT_EQ(allImageExtensions().removeDuplicates(), 0);
}

TEST(ImageRegistry, DialogFilterStartsWithAllImagesAndHasNoTrailingBar) {
    const QString filter = imageDialogFilter();
    EXPECT_TRUE(filter.startsWith("Toutes les images|*.bmp; *.bw; *.cel; *.cut; *.dib; *.emf; *.eps; *.fax;"));
    EXPECT_TRUE(filter.contains("|Bitmaps Windows (*.bmp; *.dib; *.rle)|*.bmp; *.dib; *.rle|Icone Windows (*.ico)|*.ico|"));
    EXPECT_TRUE(filter.endsWith("|Metafiles Windows (*.emf; *.wmf)|*.emf; *.wmf"));
    EXPECT_EQ(filter.split('|').size(), 2 * 18);
}

TEST(ImageRegistry, EstvalideextNeedsTheDotAndIgnoresCase) {
    const struct {
        const char* ext;
        bool valid;
    } cases[] = {{".JPG", true}, {".tiff", true}, {".Rgba", true}, {".gif", false},
                 {"jpg", false}, {"", false},     {".", false},    {".jpg.bak", false}};
    for (const auto& c : cases) EXPECT_EQ(estvalideext(c.ext), c.valid) << c.ext;
    EXPECT_EQ(extractFileExt("C:/a.b/photo"), "");
    EXPECT_EQ(extractFileExt("/x/photo.final.JPG"), ".JPG");
}
