/*
 * Checks ExifReader through its three ways in: a bare EXIF block, a file image in memory and a
 * file on disk. Blocks come from the fixtures, are spliced into one shared small JPEG and, for the
 * disk route, written to a temporary directory. The later tests cover what decides whether a file
 * is read at all, the replacement of earlier results, EXIF far into a file, TIFF files and the
 * stored shapes of Orientation that count.
 */
#include "exif/exif_reader.h"
#include "exif_fixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bordalys;
using namespace exif_test;

namespace {

QString u8(const char* s) {
    return QString::fromUtf8(s);
}

struct OrientationCase {
    uint16_t value;
    const char* text;
};

// Words are expected for 1, 3, 6 and 8. Other values show as their number, including those outside
// the valid 1 to 8, and 65535 must stay unsigned and not become -1.
const OrientationCase kOrientations[] = {
    {1, "Normal"},
    {2, "2"},
    {3, "Rotated 180°"},
    {4, "4"},
    {5, "5"},
    {6, "CounterClockwise 90°"},
    {7, "7"},
    {8, "Clockwise 90°"},
    {0, "0"},
    {9, "9"},
    {65535, "65535"},
};

// Encoded on first use and reused, since the tests need many copies of the same plain picture.
const QByteArray& smallJpeg() {
    static const QByteArray jpeg = encodeJpeg(cornerPicture(96, 64));
    return jpeg;
}

} // namespace

TEST(ExifReader, ReadsOrientationInBothByteOrdersThroughEveryEntryPoint) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (bool bigEndian : {false, true}) {
        for (const OrientationCase& c : kOrientations) {
            SCOPED_TRACE(testing::Message() << (bigEndian ? "MM " : "II ") << c.value);
            const QByteArray block = orientationBlock(bigEndian, c.value);
            const QByteArray jpeg = withExif(smallJpeg(), block);
            // The same path is used on each pass. Opening it for writing truncates it, so nothing
            // of the previous photo remains.
            const QString path = writeFile(dir.filePath("photo.jpg"), jpeg);

            ExifReader fromBlock, fromImage, fromFile;
            fromBlock.readExifBlock(block);
            fromImage.readFileImage(jpeg);
            fromFile.readFile(path);
            for (const ExifReader* r : {&fromBlock, &fromImage, &fromFile}) {
                // Holds for a stored 0 as well, so an orientation of 0 does not by itself mean
                // that there is no EXIF.
                EXPECT_TRUE(r->hasExif());
                EXPECT_EQ(r->orientation(), c.value);
                EXPECT_EQ(r->orientationText(), u8(c.text));
            }
        }
    }
}

TEST(ExifReader, GivesTagTextsByKey) {
    ExifReader r;
    r.readExifBlock(orientationBlock(true, 6));
    EXPECT_EQ(r.value("Exif.Image.Make"), "Canon");
    EXPECT_EQ(r.value("Exif.Photo.ExposureTime"), "1/125 s");
    // The orientation line shows the reader's own text, as the turn compares it.
    EXPECT_EQ(r.value("Exif.Image.Orientation"), u8("CounterClockwise 90°"));
    EXPECT_EQ(r.value("Exif.Photo.FNumber"), "");
    // Keys are matched with their exact case, and one that is not found gives an empty text.
    EXPECT_EQ(r.value("exif.image.make"), "");
}

TEST(ExifReader, PhotosWithoutExifHaveNone) {
    QTemporaryDir dir;
    const QByteArray withTags = withExif(smallJpeg(), orientationBlock(false, 6));
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"plain.jpg", smallJpeg()},
        {"text.jpg", "not a picture at all"},
        {"empty.jpeg", ""},
        // The extension decides whether the file is read at all.
        {"exif.png", withTags},
        {"exif", withTags},
    };
    for (const auto& f : files) {
        // The last two files hold the same good EXIF, so what keeps it from being read is the file
        // name: a .png extension, or none.
        SCOPED_TRACE(f.name);
        ExifReader r;
        r.readFile(writeFile(dir.filePath(f.name), f.bytes));
        EXPECT_FALSE(r.hasExif());
        EXPECT_EQ(r.status(), ExifReader::kStatusNotExif);
        EXPECT_EQ(r.orientation(), 0);
        EXPECT_EQ(r.orientationText(), "");
    }
    ExifReader missing;
    missing.readFile(dir.filePath("missing.jpg"));
    EXPECT_FALSE(missing.hasExif());
    // An empty status sets a file that could not be opened apart from one that was read and holds
    // no EXIF.
    EXPECT_EQ(missing.status(), "");
    // A TIFF whose first directory is missing is a damaged one.
    ExifReader headerOnly;
    // The header says the first directory is at 8, which is exactly where this 8-byte file ends.
    headerOnly.readFile(writeFile(dir.filePath("header-only.tif"), QByteArray("II*\0\x08\0\0\0", 8)));
    EXPECT_EQ(headerOnly.status(), ExifReader::kStatusDamaged);
    EXPECT_EQ(headerOnly.orientation(), 0);
}

TEST(ExifReader, ExtensionIsComparedInLowerCase) {
    QTemporaryDir dir;
    const QByteArray jpeg = withExif(smallJpeg(), orientationBlock(false, 3));
    for (const char* name : {"a.JPG", "b.Jpe", "c.jpeg", "d.TIFF"}) {
        SCOPED_TRACE(name);
        ExifReader r;
        r.readFile(writeFile(dir.filePath(name), jpeg)); // the content, not the name, picks the decoder
        EXPECT_EQ(r.orientation(), 3);
    }
}

// Anything left over from the first photo would turn the second one, which has no EXIF of its own.
TEST(ExifReader, EachReadReplacesThePreviousOne) {
    ExifReader r;
    r.readExifBlock(orientationBlock(false, 8));
    ASSERT_EQ(r.orientation(), 8);
    r.readFileImage(smallJpeg());
    EXPECT_FALSE(r.hasExif());
    EXPECT_EQ(r.orientation(), 0);
    EXPECT_EQ(r.value("Exif.Image.Make"), "");
}

TEST(ExifReader, FindsExifBehindLargeSegments) {
    // Five full-sized segments before it push the EXIF past the first read.
    QByteArray jpeg = withExif(smallJpeg(), orientationBlock(true, 6));
    // The largest payload segment() accepts, since the length field counts its own two bytes.
    const QByteArray big(0xFFFF - 2, 'x');
    for (int i = 0; i < 5; ++i)
        jpeg.insert(2, segment(0xE2, big));
    // Five segments of 65537 bytes make 327,685, past the 262,144 compared here. If the fixture
    // shrank, the test would pass without reaching the case it is for.
    ASSERT_GT(jpeg.indexOf("Exif"), 256 * 1024);
    QTemporaryDir dir;
    ExifReader r;
    r.readFile(writeFile(dir.filePath("late.jpg"), jpeg));
    EXPECT_EQ(r.orientation(), 6);
}

namespace {

// A TIFF file of a 2 x 1 RGB picture, with Orientation.
QByteArray tinyTiff(bool bigEndian, uint16_t orientation) {
    TiffBytes t(bigEndian);
    // Must match the number of entries written below, because the pixel offset depends on it: 8 +
    // 2 + 9 * 12 + 4 = 122. TIFF also wants the entries in ascending tag order.
    const uint16_t n = 9;
    const uint32_t pixels = 8 + 2 + n * 12 + 4;
    t.header(8).u16(n);
    t.shortEntry(0x0100, 2).shortEntry(0x0101, 1).shortEntry(0x0102, 8).shortEntry(0x0103, 1);
    t.shortEntry(0x0106, 2).entry(0x0111, type::Long, 1, pixels).shortEntry(0x0112, orientation);
    t.shortEntry(0x0115, 3).entry(0x0117, type::Long, 1, 6).u32(0);
    // Two pixels of three bytes, the 6 bytes that the last entry announces.
    t.raw(QByteArray("\xFF\0\0\0\xFF\0", 6));
    return t.bytes();
}

} // namespace

TEST(ExifReader, ReadsTiffFilesWhole) {
    QTemporaryDir dir;
    for (bool bigEndian : {false, true}) {
        ExifReader r;
        r.readFile(writeFile(dir.filePath("scan.tif"), tinyTiff(bigEndian, 8)));
        EXPECT_TRUE(r.hasExif());
        EXPECT_EQ(r.status(), ExifReader::kStatusRead);
        EXPECT_EQ(r.bigEndian(), bigEndian);
        EXPECT_EQ(r.orientationText(), u8("Clockwise 90°"));
    }
    // A file over the cap is not read rather than read in part (sparse, so cheap).
    const QString path = writeFile(dir.filePath("huge.tif"), tinyTiff(false, 6));
    QFile f(path);
    // The start of the file is still a sound TIFF with orientation 6, so its size, one byte over
    // the cap, is all that can make the reader refuse it.
    ASSERT_TRUE(f.resize(ExifReader::kMaxFileBytes + 1));
    ExifReader r;
    r.readFile(path);
    EXPECT_FALSE(r.hasExif());
}

namespace {

// The save sets Orientation back to 1 in place where it is one SHORT, LONG
// or SLONG; an orientation stored in another shape must not turn the photo
// either, or the saved file would be turned twice by every viewer.
TEST(ExifReaderShapes, OnlyASingleIntegerOrientationCounts) {
    struct Case {
        const char* name;
        uint16_t type;
        uint32_t count;
        int64_t expected;
    };
    const Case cases[] = {
        {"short", exif_test::type::Short, 1, 6},       {"long", exif_test::type::Long, 1, 6},
        {"signed long", exif_test::type::SLong, 1, 6}, {"signed short", exif_test::type::SShort, 1, 0},
        {"rational", exif_test::type::Rational, 1, 0}, {"two shorts", exif_test::type::Short, 2, 0},
        {"two longs", exif_test::type::Long, 2, 0}};
    for (const bool bigEndian : {false, true})
        for (const Case& c : cases) {
            exif_test::TiffBytes t(bigEndian);
            t.header(8).u16(1);
            // Values of two or more longs, and the rational, lie after the directory.
            const bool inline_ =
                c.type != exif_test::type::Rational && (c.type != exif_test::type::Long || c.count == 1);
            // Both halves of the field are 6. With a count of 1 the second is mere padding, with 2
            // it is the second value.
            if (c.type == exif_test::type::Short || c.type == exif_test::type::SShort)
                t.u16(0x0112).u16(c.type).u32(c.count).u16(6).u16(6);
            else
                t.entry(0x0112, c.type, c.count, inline_ ? 6 : 26);
            // The 0 ends the directory chain. The two sixes then start at 26 and serve as the pair
            // of longs or as the rational 6/6.
            t.u32(0).u32(6).u32(6);
            bordalys::ExifReader r;
            r.readExifBlock(t.bytes());
            EXPECT_EQ(r.orientation(), c.expected) << c.name << (bigEndian ? " MM" : " II");
            // A refused shape must give an empty text, unlike a stored SHORT of 0, whose text is
            // "0".
            EXPECT_EQ(r.orientationText(), c.expected ? u8("CounterClockwise 90°") : QString()) << c.name;
        }
}

} // namespace
