/*
 * Builds small EXIF segments with ExifBuilder, runs patchExifForSave on them in place and compares
 * the whole segment with the expected bytes. Comparing everything, not just the patched tags, also
 * catches a changed length or a stray write. The table cases use well-formed directories in both
 * byte orders; the last test damages offsets, counts and lengths by hand and expects the bytes to
 * stay as they were wherever an entry cannot be read whole.
 */
#include "output/exif_patch.h"
#include "output_fixtures.h"

#include <gtest/gtest.h>

using namespace bordalys;
using namespace bordalys::test;

namespace {

constexpr uint16_t kOrientation = 0x0112, kPixelX = 0xA002, kPixelY = 0xA003, kMake = 0x010F;
// TIFF type numbers for the signed 16-bit and signed 32-bit integers.
constexpr uint16_t kSShort = 8, kSLong = 9;

struct PatchCase {
    const char* name;
    std::vector<TiffEntry> ifd0, exif;         // the source
    std::vector<TiffEntry> wantIfd0, wantExif; // after patching for 800 x 599
};

// Width and height differ, so swapping them would show in the expected values.
const QSize kSaved(800, 599);

// Each case gives the directories before and after. A tag is patched only with a count of 1, an
// accepted type and the right directory: orientation in IFD0, dimensions in the Exif IFD. Where a
// tag occurs twice in one directory, both entries are set. Type 5 is a rational, whose field holds
// an offset rather than the number, so it must stay.
std::vector<PatchCase> patchCases() {
    return {
        {"orientation short count 1 becomes 1",
         {{kMake, 2, 4, 0x41424300}, {kOrientation, kShort, 1, 6}},
         {},
         {{kMake, 2, 4, 0x41424300}, {kOrientation, kShort, 1, 1}},
         {}},
        {"orientation long or signed long count 1 becomes 1",
         {{kOrientation, kLong, 1, 6}, {kOrientation, kSLong, 1, 8}},
         {},
         {{kOrientation, kLong, 1, 1}, {kOrientation, kSLong, 1, 1}},
         {}},
        {"orientation of another shape is left",
         {{kOrientation, kShort, 2, 6}, {kOrientation, kSShort, 1, 6}, {kOrientation, kLong, 2, 6}},
         {},
         {{kOrientation, kShort, 2, 6}, {kOrientation, kSShort, 1, 6}, {kOrientation, kLong, 2, 6}},
         {}},
        {"orientation outside IFD0 is left",
         {},
         {{kOrientation, kShort, 1, 8}},
         {},
         {{kOrientation, kShort, 1, 8}}},
        {"dimensions set in the Exif IFD keeping their type",
         {{kOrientation, kShort, 1, 8}},
         {{kPixelX, kShort, 1, 3000}, {kPixelY, kLong, 1, 2000}},
         {{kOrientation, kShort, 1, 1}},
         {{kPixelX, kShort, 1, 800}, {kPixelY, kLong, 1, 599}}},
        {"dimensions in IFD0 are not the Exif ones",
         {{kPixelX, kShort, 1, 3000}, {kPixelY, kShort, 1, 2000}},
         {},
         {{kPixelX, kShort, 1, 3000}, {kPixelY, kShort, 1, 2000}},
         {}},
        {"signed long dimensions are set too",
         {},
         {{kPixelX, kSLong, 1, 3000}, {kPixelY, kSLong, 1, 2000}},
         {},
         {{kPixelX, kSLong, 1, 800}, {kPixelY, kSLong, 1, 599}}},
        {"dimensions of another shape are left",
         {},
         {{kPixelX, kShort, 2, 3000}, {kPixelY, 5, 1, 2000}},
         {},
         {{kPixelX, kShort, 2, 3000}, {kPixelY, 5, 1, 2000}}},
        {"equal dimensions stay",
         {},
         {{kPixelX, kLong, 1, 800}, {kPixelY, kShort, 1, 599}},
         {},
         {{kPixelX, kLong, 1, 800}, {kPixelY, kShort, 1, 599}}},
        {"a huge count is not one",
         {{kOrientation, kShort, 0xFFFFFFFF, 6}},
         {{kPixelX, kLong, 0xFFFFFFFF, 3000}},
         {{kOrientation, kShort, 0xFFFFFFFF, 6}},
         {{kPixelX, kLong, 0xFFFFFFFF, 3000}}},
    };
}

} // namespace

TEST(ExifPatch, PatchesOnlyTheValueFieldsOfTheRightTagsInBothByteOrders) {
    for (const bool motorola : {false, true})
        for (const PatchCase& c : patchCases()) {
            ExifBuilder source(motorola), want(motorola);
            source.ifd0 = c.ifd0;
            source.exif = c.exif;
            want.ifd0 = c.wantIfd0;
            want.exif = c.wantExif;
            QByteArray segment = source.app1();
            patchExifForSave(segment, kSaved);
            // Hex text makes a failure readable byte by byte.
            EXPECT_EQ(segment.toHex(' '), want.app1().toHex(' ')) << c.name << (motorola ? " (MM)" : " (II)");
        }
}

// 70000 does not fit 16 bits and would be cut to 4464, so the SHORT width keeps 3000 while the
// LONG height takes 70000.
TEST(ExifPatch, AShortDimensionCannotTakeASizeAbove65535) {
    for (const bool motorola : {false, true}) {
        ExifBuilder source(motorola), want(motorola);
        source.exif = {{kPixelX, kShort, 1, 3000}, {kPixelY, kLong, 1, 2000}};
        want.exif = {{kPixelX, kShort, 1, 3000}, {kPixelY, kLong, 1, 70000}};
        QByteArray segment = source.app1();
        patchExifForSave(segment, QSize(70000, 70000));
        EXPECT_EQ(segment.toHex(' '), want.app1().toHex(' '));
    }
}

// Directories that lie: nothing outside the segment is read or written, a
// loop is walked once, and entries that do lie inside are still patched.
TEST(ExifPatch, HostileDirectoriesAreWalkedOnlyWhereTheyCanBeTrusted) {
    ExifBuilder b(false);
    b.ifd0 = {{kOrientation, kShort, 1, 6}};
    b.tail.clear();
    const QByteArray good = b.app1();
    // The TIFF block starts at byte 10: marker and length take 4 bytes, "Exif" with its two zeros
    // 6. Offsets stored in the block count from there.
    const qsizetype tiff = 4 + 6;

    // Works on its own copy, so the caller can compare the result with the untouched input.
    auto patched = [](QByteArray s) {
        patchExifForSave(s, kSaved);
        return s;
    };
    // Writes the low byte first, which suits `good` because it was built in Intel order.
    auto with32 = [&](qsizetype at, uint32_t v) {
        QByteArray s = good;
        for (int i = 0; i < 4; ++i)
            s[at + i] = char(v >> (8 * i));
        return s;
    };
    auto with16 = [&](qsizetype at, uint16_t v) {
        QByteArray s = good;
        s[at] = char(v & 0xFF);
        s[at + 1] = char(v >> 8);
        return s;
    };

    // IFD0 offset outside the segment.
    for (const uint32_t offset : {0x00FFFFF0u, 0xFFFFFFFFu, uint32_t(good.size() - tiff - 1)}) {
        // The last offset, 25, leaves one byte of the 26-byte block, too little for the two-byte
        // entry count. With 0xFFFFFFFF, a 32-bit sum with the block's start would wrap round to 9,
        // inside the segment.
        const QByteArray s = with32(tiff + 4, offset);
        EXPECT_EQ(patched(s), s) << offset;
    }
    // An entry count far beyond the data: the one entry that is there is real.
    const QByteArray many = with16(tiff + 8, 0xFFFF);
    QByteArray expected = many;
    // The entry follows the two-byte count, and its value sits 8 bytes in, after tag, type and
    // count. In Intel order the low byte comes first, so changing 6 to 1 touches this byte alone.
    expected[tiff + 8 + 2 + 8] = 1;
    EXPECT_EQ(patched(many), expected);
    // Segment cut inside the entry: not trusted.
    const QByteArray cut = good.left(tiff + 8 + 2 + 9);
    EXPECT_EQ(patched(cut), cut);
    // Too short for a TIFF header, or not a TIFF header.
    for (const QByteArray& s : {good.left(tiff + 5), good.left(3), with16(tiff + 2, 43)})
        EXPECT_EQ(patched(s), s);

    // The Exif IFD pointing back at IFD0, or outside.
    for (const uint32_t exifOffset : {8u, 0xFFFFFFF0u}) {
        ExifBuilder loop(true);
        // Offset 8 is IFD0 itself. Were it walked again as the Exif IFD, the width stored here
        // would be taken for the Exif one and overwritten. The pointer is written by hand because
        // the builder adds one only when `exif` has entries.
        loop.ifd0 = {{kPixelX, kShort, 1, 3000}, {0x8769, kLong, 1, exifOffset}};
        const QByteArray s = loop.app1();
        EXPECT_EQ(patched(s), s) << exifOffset;
    }
}
