#include "codecs/picture_loader.h"
#include "ornaments/load_brush.h"
#include "util/error.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bordalys;

// The pattern picture is read by the reader that recognises its content, so a
// PNG saved under a ".jpg" name still loads; by extension it could not.
TEST(DoLoadBrush, ContentChoosesTheReaderWhateverTheExtension) {
    QTemporaryDir dir;
    QImage tile(8, 6, QImage::Format_RGB32);
    tile.fill(0xFF12AB34);
    const QString misnamed = dir.filePath("motif.jpg");
    ASSERT_TRUE(tile.save(misnamed, "PNG"));
    EXPECT_THROW(loadPicture(misnamed), Error);
    const Bitmap32 loaded = DoLoadBrush(misnamed);
    EXPECT_EQ(loaded.size(), QSize(8, 6));
    EXPECT_EQ(loaded.pixel(3, 3), 0xFF12AB34u);

    // A JPEG is recognised by no extra reader and goes by its extension.
    const QString jpeg = dir.filePath("motif2.jpg");
    ASSERT_TRUE(tile.save(jpeg, "JPEG", 95));
    EXPECT_EQ(DoLoadBrush(jpeg).size(), QSize(8, 6));
    EXPECT_THROW(DoLoadBrush(dir.filePath("absent.png")), Error);
}
