// Damaged and hostile EXIF: the reader must come back with no EXIF or with
// what could be trusted, never throw, never hang, never read out of bounds.
#include "exif/exif_reader.h"
#include "exif/tiff_value_bytes.h"
#include "exif_fixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace bordalys;
using namespace exif_test;

namespace {

constexpr uint16_t kOrientation = 0x0112;

// The builder runs once per byte order. A set of orientations is accepted because some damage
// leaves more than one reasonable answer.
struct DamagedCase {
    const char* name;
    std::function<QByteArray(bool bigEndian)> block;
    std::set<int64_t> orientations; // what the reader may report; 0 = none
};

// IFD0 at 8 holding `entries` entries written by `fill`, then `next`.
QByteArray directory(bool be, uint16_t entries, const std::function<void(TiffBytes&)>& fill,
                     uint32_t next = 0) {
    // The entry count is written as given and not compared with what `fill` appends, which lets a
    // case declare more entries than it holds.
    TiffBytes t(be);
    t.header(8).u16(entries);
    fill(t);
    t.u32(next);
    return t.bytes();
}

// Most cases put an intact Orientation of 6 beside the damage, so expecting {6} shows that a bad
// neighbour does not cost the good tag. The first one declares 20 entries and writes a single one,
// so both 6 and none are accepted.
const DamagedCase kDamaged[] = {
    {"directory cut short",
     [](bool be) { return directory(be, 20, [](TiffBytes& t) { t.shortEntry(kOrientation, 6); }).left(30); },
     {0, 6}},
    {"first directory past the end",
     [](bool be) { return TiffBytes(be).header(0xFFFFFFF0).u32(0).bytes(); },
     {0}},
    {"value offset past the end",
     [](bool be) {
         return directory(be, 2, [](TiffBytes& t) {
             t.entry(0x010F, type::Ascii, 20, 0xFFFFFF00).shortEntry(kOrientation, 6);
         });
     },
     {6}},
    {"value running past the end",
     [](bool be) {
         // The block is 8 + 2 + 24 + 4 = 38 bytes, so offset 20 is inside it but 1000 bytes from
         // there are not. Checking the start alone would miss this.
         return directory(
             be, 2, [](TiffBytes& t) { t.entry(0x010F, type::Ascii, 1000, 20).shortEntry(kOrientation, 6); });
     },
     {6}},
    {"directory linked to itself",
     [](bool be) {
         // The next-directory link is 8, the directory's own offset, so following links without
         // remembering visited ones would loop.
         return directory(
             be, 1, [](TiffBytes& t) { t.shortEntry(kOrientation, 6); }, 8);
     },
     {6}},
    {"EXIF directory is the main one",
     [](bool be) {
         return directory(
             be, 2, [](TiffBytes& t) { t.shortEntry(kOrientation, 6).entry(0x8769, type::Long, 1, 8); });
     },
     {6}},
    {"two directories linked to each other",
     [](bool be) {
         // The second directory says 3, so the expected 6 also shows that the first directory's
         // orientation is the one reported.
         TiffBytes t(be); // IFD0 at 8 -> IFD1 at 26 -> IFD0
         t.header(8).u16(1).shortEntry(kOrientation, 6).u32(26);
         t.u16(1).shortEntry(kOrientation, 3).u32(8);
         return t.bytes();
     },
     {6}},
    {"huge counts",
     [](bool be) {
         return directory(be, 4, [](TiffBytes& t) {
             // Count times element size comes near or over the 32-bit limit: 0x1FFFFFFF rationals
             // of 8 bytes are 0xFFFFFFF8 bytes, and 0xFFFFFFFF shorts need more than 32 bits can
             // hold.
             t.entry(0x0110, type::Short, 0xFFFFFFFF, 8).entry(0x0131, type::Rational, 0x1FFFFFFF, 8);
             t.entry(0x013B, type::Long, 0x3FFFFFFF, 8).shortEntry(kOrientation, 6);
         });
     },
     {6}},
    {"orientation with a huge count",
     [](bool be) {
         return directory(be, 1, [](TiffBytes& t) { t.entry(kOrientation, type::Short, 0x0FFFFFFF, 8); });
     },
     {0}},
    {"orientation with no value",
     [](bool be) { return directory(be, 1, [](TiffBytes& t) { t.entry(kOrientation, type::Short, 0, 0); }); },
     {0}},
    {"orientation as text",
     [](bool be) {
         return directory(be, 1, [](TiffBytes& t) { t.entry(kOrientation, type::Ascii, 2, 0x3600); });
     },
     {0}},
    {"sub-directories past the end",
     [](bool be) {
         // Offsets this close to the signed and unsigned 32-bit limits can wrap when a length is
         // added, so a check written as offset + length could pass by mistake.
         return directory(be, 3, [](TiffBytes& t) {
             t.shortEntry(kOrientation, 6).entry(0x8769, type::Long, 1, 0xFFFFFFFF);
             t.entry(0x8825, type::Long, 1, 0x7FFFFFF0);
         });
     },
     {6}},
    {"a thousand sub-images, all the main directory",
     [](bool be) {
         // The offset array starts at 38 = 8 + 2 + 2 * 12 + 4, and each of its 1000 elements
         // points back to the directory at 8.
         TiffBytes t = TiffBytes(be);
         t.header(8).u16(2).shortEntry(kOrientation, 6).entry(0x014A, type::Long, 1000, 38).u32(0);
         for (int i = 0; i < 1000; ++i)
             t.u32(8);
         return t.bytes();
     },
     {6}},
    {"not TIFF", [](bool) { return QByteArray("XX*\0\x08\0\0\0\0\0\0\0", 12); }, {0}},
    {"header only", [](bool be) { return TiffBytes(be).header(8).bytes().left(4); }, {0}},
    {"empty", [](bool) { return QByteArray(); }, {0}},
};

// Hundreds of entries naming the same 30 KB: a few KB of directory asking for
// megabytes of copies.
QByteArray overlappingValues(bool be) {
    // The directory ends at 8 + 2 + 2400 + 4 = 2414, where the shared data starts. The 199 entries
    // naming it ask for 199 * 30000 = 5,970,000 bytes from a block of 32,414.
    const uint16_t n = 200;
    const uint32_t data = 8 + 2 + n * 12 + 4;
    return directory(be, n,
                     [&](TiffBytes& t) {
                         t.shortEntry(kOrientation, 6);
                         for (uint16_t i = 1; i < n; ++i)
                             t.entry(uint16_t(0x1000 + i), type::Undefined, 30000, data);
                     }) +
           QByteArray(30000, '\0');
}

} // namespace

// Runs each case as a bare block and again inside a JPEG, since both ways in must cope with the
// same damage.
TEST(ExifDamaged, ReaderKeepsOnlyWhatItCanTrust) {
    for (bool be : {false, true}) {
        for (const DamagedCase& c : kDamaged) {
            SCOPED_TRACE(testing::Message() << c.name << (be ? " MM" : " II"));
            const QByteArray block = c.block(be);
            ExifReader asBlock, inJpeg;
            asBlock.readExifBlock(block);
            inJpeg.readFileImage(withExif(encodeJpeg(cornerPicture(64, 64)), block));
            for (const ExifReader* r : {&asBlock, &inJpeg}) {
                EXPECT_TRUE(c.orientations.count(r->orientation())) << r->orientation();
                // A reader that reports no EXIF must not still offer an orientation by which a
                // photo would be turned.
                if (!r->hasExif()) {
                    EXPECT_EQ(r->orientation(), 0);
                }
            }
        }
    }
}

TEST(ExifDamaged, StructuresAskingForMoreThanTheyHoldAreRefused) {
    const QByteArray sound = orientationBlock(false, 6);
    // Values small enough to sit inside their entry, such as the orientation, add nothing to the
    // sum.
    EXPECT_EQ(tiffValueBytes(sound), 6u + 8u); // the Make text and the exposure time
    const QByteArray hostile = overlappingValues(false);
    // Keeps the fixture small, so that the refusal comes from the ratio of requested to held bytes
    // and not from sheer size.
    ASSERT_LT(hostile.size(), 64 * 1024);
    EXPECT_GT(*tiffValueBytes(hostile), tiffValueBudget(hostile.size()));
    EXPECT_EQ(tiffValueBytes("GIF89a.."), std::nullopt);

    ExifReader r;
    r.readExifBlock(hostile);
    EXPECT_EQ(r.status(), ExifReader::kStatusDamaged);
    EXPECT_TRUE(r.entries().empty());
    // The block does hold a well-formed Orientation of 6. Getting 0 shows that the whole block is
    // refused, not just the overlapping entries.
    EXPECT_EQ(r.orientation(), 0);
}

TEST(ExifDamaged, BrokenSegmentsAreDamagedExif) {
    const QByteArray plain = encodeJpeg(cornerPicture(64, 64));
    const QByteArray jpeg = withExif(plain, orientationBlock(true, 6));
    // Steps back over the marker and the length field, two bytes each, to the start of the
    // segment.
    const qsizetype app1 = jpeg.indexOf("Exif") - 4;
    QByteArray tooLong = jpeg; // the segment claims to run past the end of the file
    tooLong[app1 + 2] = char(0xFF), tooLong[app1 + 3] = char(0xFF);
    // The second file keeps 40 bytes of the segment: 10 of marker, length and "Exif" prefix, then
    // 30 of TIFF, which ends inside IFD0. The third has the prefix with no TIFF after it.
    const QByteArray files[] = {tooLong, jpeg.left(app1 + 40), withExif(plain, QByteArray())};
    for (const QByteArray& file : files) {
        ExifReader r;
        r.readFileImage(file);
        EXPECT_TRUE(r.hasExif());
        EXPECT_EQ(r.status(), ExifReader::kStatusDamaged);
    }
    // What a cut segment still holds is read: here everything but the length field.
    ExifReader r;
    r.readFileImage(tooLong);
    EXPECT_EQ(r.orientation(), 6);
}

TEST(ExifDamaged, EveryByteChangedOrCutIsSurvived) {
    // A small fuzz pass in the ordinary run: each byte of a sound block set to
    // a few telling values, and the block cut at every length.
    for (bool be : {false, true}) {
        const QByteArray block = orientationBlock(be, 6);
        for (qsizetype i = 0; i < block.size(); ++i) {
            // Zero, all ones, the largest signed byte and a flipped top bit push counts, offsets
            // and types to their extremes.
            for (uint8_t v : {uint8_t(0x00), uint8_t(0xFF), uint8_t(0x7F), uint8_t(block[i] ^ 0x80)}) {
                QByteArray b = block;
                b[i] = char(v);
                ExifReader r;
                r.readExifBlock(b);
                // With EXIF present no value is asserted, because a changed byte can legitimately
                // give another orientation. The point is to return at all.
                if (!r.hasExif()) {
                    EXPECT_EQ(r.orientation(), 0) << i;
                }
            }
            ExifReader cut;
            cut.readExifBlock(block.left(i));
            // Orientation is the second entry and fills bytes 22 to 33 (8 + 2 + 12 = 22), so a cut
            // at 34 is the first to keep it whole.
            if (i < 34) { // cut before the orientation entry is whole
                EXPECT_EQ(cut.orientation(), 0) << i;
            }
        }
    }
}
