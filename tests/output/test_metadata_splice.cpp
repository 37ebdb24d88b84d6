/*
 * Checks how metadata segments of a source JPEG end up in the file the encoder made. Source bytes
 * go through readSourceMetadata into a MetadataSplice built for the saved size, and apply then
 * swaps the encoder's leading segments for the chosen ones and keeps the rest of the stream. The
 * constants are complete segments, marker and length included, which the tests join into sources
 * and into the heads they expect. The last test checks sizeAtLeast, the size bound given for a
 * stream that is still growing, against the result of apply.
 */
#include "output/exif_patch.h"
#include "output/metadata_splice.h"
#include "output_fixtures.h"
#include "util/error.h"

#include <gtest/gtest.h>

using namespace bordalys;
using namespace bordalys::test;

namespace {

const QByteArray kSoi("\xFF\xD8", 2);

// The size tags say 3000 by 2000, unlike the sizes the tests save at, so patching has something to
// change whatever the orientation.
QByteArray exifWithOrientation(int orientation) {
    ExifBuilder b(false);
    b.ifd0 = {{0x0112, kShort, 1, uint32_t(orientation)}};
    b.exif = {{0xA002, kLong, 1, 3000}, {0xA003, kLong, 1, 2000}};
    return b.app1();
}

// The explicit length matters here and below: without it QByteArray would stop at the first zero
// byte. These 14 bytes make an 18-byte segment whose version and density differ from the standard
// one, so a test can tell which of the two was written.
const QByteArray kJfif = segment(0xE0, QByteArray("JFIF\0\x01\x01\x00\x00\x48\x00\x48\x00\x00", 14));
const QByteArray kXmp = segment(0xE1, QByteArray("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>", 41));
// In "\08BIM" the octal escape ends before the 8, which is no octal digit: a zero byte, then 8BIM.
const QByteArray kIptc =
    segment(0xED, QByteArray("Photoshop 3.0\08BIM\x04\x04\0\0\0\0\0\x05\x1c\x02\x05\0\0", 31));
const QByteArray kComment = segment(0xFE, "made by hand");
const QByteArray kIcc = segment(0xE2, QByteArray("ICC_PROFILE\0\x01\x02", 14) + "first half");
// Chunk 2 of 2. One case puts it ahead of chunk 1 to show that chunks keep the source's order and
// are not sorted by number.
const QByteArray kIcc2 = segment(0xE2, QByteArray("ICC_PROFILE\0\x02\x02", 14) + "second half");
// After the 35-byte signature come a 32-character identifier, the full length (4, the size of
// "<x/>") and the offset 0.
const QByteArray kExtendedXmp =
    segment(0xE1, QByteArray("http://ns.adobe.com/xmp/extension/\0", 35) +
                      "0123456789ABCDEF0123456789ABCDEF" + QByteArray("\0\0\0\x04\0\0\0\0", 8) + "<x/>");

// The encoder's file and what follows its SOI and JFIF APP0.
struct Encoded {
    QByteArray file, data;
};
Encoded encoded(QSize size) {
    const QByteArray file = encodeJpeg(detailedPicture(size.width(), size.height(), 7), 85);
    // 2 bytes of SOI and 18 of JFIF APP0.
    return {file, file.mid(2 + 18)};
}

} // namespace

TEST(MetadataSplice, StandardJfifSegmentBytes) {
    // The length field 00 10 is 16: it counts its own two bytes but not the marker, giving 18
    // bytes in all.
    EXPECT_EQ(standardJfifSegment().toHex(' '), "ff e0 00 10 4a 46 49 46 00 01 02 01 01 2c 01 2c 00 00");
}

TEST(MetadataSplice, LaysOutTheSourceSegmentsInTheFixedOrder) {
    const Bitmap32 picture = detailedPicture(48, 32);
    const QByteArray exif = exifWithOrientation(6);
    QByteArray patchedExif = exif;
    // The size must be the one given to the splice below, since the patched EXIF depends on it.
    patchExifForSave(patchedExif, QSize(120, 80));
    // If patching changed nothing, the cases could not tell a patched EXIF from a plain copy.
    ASSERT_NE(patchedExif, exif);
    const Encoded out = encoded(QSize(120, 80));

    struct Case {
        const char* name;
        QByteArray sourceSegments;
        QByteArray expectedHead; // after SOI, before the encoder's data
    } cases[] = {
        // EXIF wins over JFIF; an XMP APP1 before it is not EXIF; then the
        // colour profile, the XMP, every APP13 and every COM, each group in
        // the source's order.
        {"all",
         kJfif + kXmp + kIcc + exif + kComment + kIptc + segment(0xED, "second") + segment(0xFE, "second"),
         patchedExif + kIcc + kXmp + kIptc + segment(0xED, "second") + kComment + segment(0xFE, "second")},
        {"exif alone", exif, patchedExif},
        {"no exif: the source's JFIF", kJfif + kComment, kJfif + kComment},
        {"no JFIF either: the standard one", kIptc, standardJfifSegment() + kIptc},
        {"XMP is not EXIF", kXmp + kComment, standardJfifSegment() + kXmp + kComment},
        {"a profile and XMP alone are carried", kJfif + kXmp + kIcc, kJfif + kIcc + kXmp},
        {"every chunk of the profile in order, the XMP without its extended part",
         kIcc2 + kExtendedXmp + segment(0xE2, "not a profile") + exif + kXmp + kIcc,
         patchedExif + kIcc2 + kIcc + kXmp},
    };
    for (const Case& c : cases) {
        const QByteArray source = jpegWithSegments(c.sourceSegments, picture);
        // The source picture is 48x32 and the encoded one 120x80, so decoding at 120x80 also
        // proves that no picture data came from the source.
        const MetadataSplice splice(readSourceMetadata(source), QSize(120, 80));
        const QByteArray file = splice.apply(out.file);
        EXPECT_EQ(file.toHex(), (kSoi + c.expectedHead + out.data).toHex()) << c.name;
        EXPECT_TRUE(decodes(file, QSize(120, 80))) << c.name;
    }
}

// A JFIF alone, or APP1 and APP2 segments with unknown signatures, do not count as metadata. The
// encoder's own JFIF then stays, whereas one carried segment is enough to have it replaced.
TEST(MetadataSplice, ASourceLendingNothingLeavesTheEncoderFileUnchanged) {
    const Encoded out = encoded(QSize(40, 30));
    // A well-formed comment after a PNG signature: segments are not looked for unless the data
    // starts as a JPEG.
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + segment(0xFE, "not a segment");
    for (const QByteArray& source :
         {jpegWithSegments(kJfif, detailedPicture(16, 16)),
          jpegWithSegments(kJfif + segment(0xE2, "other") + segment(0xE1, "other"), detailedPicture(16, 16)),
          png, QByteArray()}) {
        const SourceMetadata m = readSourceMetadata(source);
        EXPECT_FALSE(m.carriesMetadata());
        EXPECT_EQ(MetadataSplice(m, QSize(40, 30)).apply(out.file), out.file);
    }
    EXPECT_EQ(MetadataSplice().apply(out.file), out.file);
}

// The skippable segments are APP0, APP1, APP13 and COM, each at most once and in that order. In a1
// + a0 the APP1 is skipped, but the turn of APP0 has then passed and it stays; of two COM only the
// first goes; a leading DQT ends the skipping at once.
TEST(MetadataSplice, SkipsTheEncoderLeadingSegmentsOnlyInTheirOrder) {
    const QByteArray rest = QByteArray("\xFF\xDA\x00\x02", 4) + "scan" + QByteArray("\xFF\xD9", 2);
    const QByteArray a0 = segment(0xE0, "a0"), a1 = segment(0xE1, "a1"), a13 = segment(0xED, "a13"),
                     com = segment(0xFE, "c"), dqt = segment(0xDB, "q");
    const MetadataSplice splice(readSourceMetadata(jpegWithSegments(kComment, detailedPicture(8, 8))),
                                QSize(8, 8));
    const QByteArray head = kSoi + standardJfifSegment() + kComment;
    struct Case {
        QByteArray stream, kept;
    } cases[] = {
        {a0 + a1 + a13 + com + dqt, dqt},
        {a0 + com + com + dqt, com + dqt},
        {a1 + a0 + dqt, a0 + dqt},
        {a13 + a1 + dqt, a1 + dqt},
        {dqt + a0, dqt + a0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splice.apply(kSoi + c.stream + rest), head + c.kept + rest);
    // A stream that does not start with SOI is refused, not passed through.
    EXPECT_THROW(splice.apply("not a jpeg"), Error);
}

// Sources whose segments lie: the saved file carries what came before the
// lie, never bytes from past the end, and is a valid JPEG.
TEST(MetadataSplice, HostileSourcesGiveAValidJpegWithTheTrustedSegments) {
    const Bitmap32 picture = detailedPicture(24, 24);
    const QByteArray real = jpegWithSegments({}, picture);
    const QByteArray exif = exifWithOrientation(6);
    QByteArray badIfd = exif;
    // 4 bytes of marker and length, 6 of "Exif" with its two zeros, then 4 into the TIFF header,
    // where the four-byte IFD0 offset begins. Setting its first and last bytes makes it huge in
    // either byte order.
    badIfd[4 + 6 + 4] = char(0xF0); // IFD0 offset 0x...F0: outside
    badIfd[4 + 6 + 7] = char(0xFF);
    QByteArray loop = ExifBuilder(true).app1();
    {
        ExifBuilder b(true);
        // The Exif IFD pointer holds 8, the offset of IFD0 itself, so following it leads back to
        // the same directory. Patching has to end all the same.
        b.ifd0 = {{0x0112, kShort, 1, 3}, {0x8769, kLong, 1, 8}};
        loop = b.app1();
    }
    QByteArray patchedLoop = loop;
    patchExifForSave(patchedLoop, QSize(80, 60));

    // Reading stops at the first bad segment, and even a well-formed one after it is dropped, like
    // the comment that follows the length of 1. An EXIF segment that is whole but has a bad offset
    // inside is still carried, unpatched.
    struct Case {
        const char* name;
        QByteArray source;
        // Empty means that nothing is carried and the encoder's file comes back unchanged.
        QByteArray expectedHead;
    } cases[] = {
        {"APP13 length past the end", kSoi + kComment + QByteArray("\xFF\xED\xFF\xF0", 4) + "short",
         standardJfifSegment() + kComment},
        {"length below 2", kSoi + kIptc + QByteArray("\xFF\xFE\x00\x01", 4) + kComment,
         standardJfifSegment() + kIptc},
        {"garbage between segments", kSoi + kComment + "junk" + kIptc, standardJfifSegment() + kComment},
        {"cut inside the EXIF segment", kSoi + kComment + exif.left(30), standardJfifSegment() + kComment},
        {"IFD0 offset outside", kSoi + badIfd, badIfd},
        {"Exif IFD looping to IFD0", kSoi + loop + real.mid(2 + 18), patchedLoop},
        {"only SOI", kSoi, {}},
    };
    const Encoded out = encoded(QSize(80, 60));
    for (const Case& c : cases) {
        const QByteArray file = MetadataSplice(readSourceMetadata(c.source), QSize(80, 60)).apply(out.file);
        EXPECT_EQ(file.toHex(),
                  (c.expectedHead.isEmpty() ? out.file : kSoi + c.expectedHead + out.data).toHex())
            << c.name;
        EXPECT_TRUE(decodes(file, QSize(80, 60))) << c.name;
    }
}

// The search gives a quality up on this bound, so it must never exceed the
// size of the complete file, whatever the prefix.
TEST(MetadataSplice, SizeAtLeastIsALowerBoundOfTheCompleteFile) {
    const QByteArray stream = encodeJpeg(detailedPicture(300, 200, 9), 90);
    const MetadataSplice none;
    const MetadataSplice some(
        readSourceMetadata(jpegWithSegments(exifWithOrientation(3) + kComment, detailedPicture(8, 8))),
        QSize(300, 200));
    for (const MetadataSplice* splice : {&none, &some}) {
        const qint64 complete = splice->apply(stream).size();
        // Every cut is tried up to 700 bytes, where the headers lie and the bound changes its
        // nature; larger steps do for the scan data.
        for (qsizetype n = 0; n <= stream.size(); n += (n < 700 ? 1 : 997)) {
            const qint64 bound = splice->sizeAtLeast(QByteArrayView(stream).first(n));
            ASSERT_LE(bound, complete) << n;
            if (n > 700) { // exact once past the headers
                // What is missing is just the stream still to come. With a stream of 50000 bytes
                // and a complete file of 50150, the bound at n = 1000 is 50150 - 49000 = 1150.
                ASSERT_EQ(bound, complete - (stream.size() - n)) << n;
            }
        }
        // The steps of 997 can jump over the end, so the whole stream is checked apart.
        EXPECT_EQ(splice->sizeAtLeast(stream), complete);
    }
    // Cut right after a leading APP0, the next segment could still be skipped.
    const QByteArray a0 = segment(0xE0, "a0");
    // The bound stays 0 until it is settled which segments are skipped.
    EXPECT_EQ(some.sizeAtLeast(kSoi + a0), 0);
    // The DQT settles the head, so the bound is the finished size less the 6 bytes still to come:
    // 4 of SOS and 2 of EOI.
    EXPECT_EQ(some.sizeAtLeast(kSoi + a0 + segment(0xDB, "q")),
              some.apply(kSoi + a0 + segment(0xDB, "q") + QByteArray("\xFF\xDA\x00\x02\xFF\xD9", 6)).size() -
                  6);
}
