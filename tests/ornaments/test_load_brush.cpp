/*
 * Loads pattern files from a temporary directory, checking the pixels of a good file and the error
 * for a damaged and an absent one.
 */
#include "ornaments/load_brush.h"

#include "pictures.h"
#include "util/error.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bordalys;

namespace {

TEST(DoLoadBrush, ReadsThePatternAsOpaque32BitPixels) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Bitmap32 pattern = test_pictures::noise(13, 7, 4);
    const QString path = dir.filePath("motif.png");
    // PNG loses no pixel data, so the pattern can be compared exactly; saved without alpha, it
    // must still come back as opaque ARGB32.
    ASSERT_TRUE(pattern.image().convertToFormat(QImage::Format_RGB32).save(path));
    const Bitmap32 loaded = DoLoadBrush(path);
    EXPECT_EQ(loaded.image().format(), QImage::Format_ARGB32);
    EXPECT_TRUE(loaded == pattern);
}

TEST(DoLoadBrush, UnreadableFilesRaiseAnErrorNamingThem) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString damaged = dir.filePath("motif.png");
    {
        // The enclosing block closes the file, so its bytes are written out before loading.
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The signature is right, but no valid chunk follows it.
        f.write("\x89PNG\r\n\x1a\n truncated");
    }
    for (const QString& path : {damaged, dir.filePath("absent.jpg")}) {
        try {
            DoLoadBrush(path);
            ADD_FAILURE() << path.toStdString();
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
        }
    }
}

} // namespace
