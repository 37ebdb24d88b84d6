#include "codecs/jpeg_segments.h"
#include "output/jpeg_encoder.h"
#include "output_fixtures.h"
#include "process_run.h"
#include "requirements.h"
#include "util/error.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bordalys;
using namespace bordalys::test;

TEST(JpegEncoder, WritesBaselineYCbCr420WithAJfifHeaderFirst) {
    const QByteArray jpeg = encodeJpeg(detailedPicture(101, 67), 80);
    const JpegHeader h = readJpegHeader(jpeg);
    ASSERT_TRUE(h.complete);
    ASSERT_GE(h.segments.size(), 2u);
    // The splice and the test sources rely on an 18-byte JFIF APP0 first.
    EXPECT_EQ(h.segments[0].marker, jpeg_marker::APP0);
    EXPECT_EQ(h.segments[0].bytes.size(), 18);
    EXPECT_TRUE(h.segments[0].payload().startsWith(QByteArrayView("JFIF\0", 5)));
    const JpegSegment* sof = findSegment(h, 0xC0);
    ASSERT_NE(sof, nullptr) << "not baseline";
    EXPECT_EQ(findSegment(h, 0xC2), nullptr);
    const QByteArrayView p = sof->payload(); // precision, height, width, count, components
    ASSERT_EQ(p.size(), 6 + 3 * 3);
    EXPECT_EQ((uint8_t(p[1]) << 8) | uint8_t(p[2]), 67);
    EXPECT_EQ((uint8_t(p[3]) << 8) | uint8_t(p[4]), 101);
    EXPECT_EQ(uint8_t(p[6 + 1]), 0x22); // luma 2x2: chroma at half resolution both ways
    EXPECT_EQ(uint8_t(p[9 + 1]), 0x11);
    EXPECT_EQ(uint8_t(p[12 + 1]), 0x11);
    EXPECT_TRUE(decodes(jpeg, QSize(101, 67)));
}

TEST(JpegEncoder, EncodesOnlyTheTopRowsAndIgnoresAlpha) {
    const Bitmap32 picture = detailedPicture(64, 40);
    Bitmap32 taller = withSpareRow(picture);
    taller.fillRect(QRect(0, 40, 64, 1), 0xFF000000); // anything in the last row
    EXPECT_EQ(encodeJpeg(taller, 75, 40), encodeJpeg(picture, 75));

    Bitmap32 translucent = picture;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 64; ++x)
            translucent.setPixel(x, y, (picture.pixel(x, y) & 0x00FFFFFF) | 0x10000000);
    EXPECT_EQ(encodeJpeg(translucent, 75), encodeJpeg(picture, 75));
}

TEST(JpegEncoder, QualityChangesTheWeight) {
    const Bitmap32 picture = detailedPicture(200, 150);
    EXPECT_GT(encodeJpeg(picture, 95).size(), encodeJpeg(picture, 50).size());
    EXPECT_GT(encodeJpeg(picture, 50).size(), encodeJpeg(picture, 1).size());
    EXPECT_TRUE(decodes(encodeJpeg(picture, 100), QSize(200, 150)));
}

TEST(JpegEncoder, RefusesWhatItCannotEncodeWithAFrenchMessage) {
    const Bitmap32 picture = detailedPicture(8, 8);
    EXPECT_THROW(encodeJpeg(picture, 0), Error);
    EXPECT_THROW(encodeJpeg(picture, 101), Error);
    EXPECT_THROW(encodeJpeg(picture, 50, 9), Error);
    EXPECT_THROW(encodeJpeg(Bitmap32(), 50), Error);
    try {
        encodeJpeg(Bitmap32(70000, 1), 50); // beyond JPEG's 65535-pixel side
        FAIL() << "encoded an image wider than JPEG allows";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().startsWith("Impossible d'encoder la photo en JPEG")) << e.what();
    }
}

// Our encoder is libjpeg's reference encoder with its default settings and
// tables kept baseline: the same bytes as `cjpeg -baseline -optimize -quality
// Q`, and with the standard tables as `cjpeg -baseline -quality Q`. Flat
// areas give one-sided counts, noise many rare symbols: both shape the tables.
TEST(JpegEncoder, MatchesTheReferenceEncoderByteForByte) {
    REQUIRE_TOOLS("cjpeg");
    const QString cjpeg = QStandardPaths::findExecutable("cjpeg");
    QTemporaryDir dir;
    Bitmap32 flat(40, 24);
    flat.clear(0xFF336699);
    const Bitmap32 pictures[] = {detailedPicture(203, 97, 5), // not a whole number of blocks
                                 detailedPicture(16, 16, 2), flat};
    for (const Bitmap32& picture : pictures) {
        const QString ppm = dir.filePath("in.ppm");
        ASSERT_TRUE(picture.image().convertToFormat(QImage::Format_RGB888).save(ppm, "PPM"));
        for (const int q : {100, 95, 55, 15, 1}) {
            const QString quality = QString::number(q);
            const ProgramRun optimized =
                runProgram(cjpeg, {"-baseline", "-optimize", "-quality", quality, ppm});
            const ProgramRun standard = runProgram(cjpeg, {"-baseline", "-quality", quality, ppm});
            ASSERT_TRUE(optimized.ok() && standard.ok());
            EXPECT_EQ(encodeJpeg(picture, q), optimized.out) << picture.width() << " wide, quality " << q;
            EXPECT_EQ(encodeJpeg(picture, q, -1, HuffmanCoding::Standard), standard.out)
                << picture.width() << " wide, quality " << q;
        }
    }
}

// Only the entropy coding differs: the same pixels come back, from fewer bytes.
TEST(JpegEncoder, OptimizedCodingDecodesToTheStandardCodingsPixels) {
    const Bitmap32 picture = detailedPicture(300, 200, 7);
    for (const int q : {95, 75, 50, 15}) {
        const QByteArray optimized = encodeJpeg(picture, q);
        const QByteArray standard = encodeJpeg(picture, q, -1, HuffmanCoding::Standard);
        EXPECT_LT(optimized.size(), standard.size()) << q;
        const QImage a = QImage::fromData(optimized, "JPEG"), b = QImage::fromData(standard, "JPEG");
        ASSERT_FALSE(a.isNull());
        EXPECT_EQ(a, b) << q;
    }
}

// The watcher is shown the stream's head and lower bounds of its final size
// that never exceed it; returning false, or throwing, stops the encode.
TEST(JpegEncoder, AWatcherSeesLowerBoundsOfTheSizeAndCanStopIt) {
    const Bitmap32 picture = detailedPicture(400, 300);
    const QByteArray whole = encodeJpeg(picture, 90);
    ASSERT_GT(whole.size(), 40000);
    std::vector<qint64> bounds;
    const auto watched = encodeJpegWatched(picture, 90, -1, [&](QByteArrayView head, qint64 atLeast) {
        EXPECT_TRUE(head.startsWith(whole.first(20))) << "SOI and JFIF first";
        bounds.push_back(atLeast);
        return true;
    });
    ASSERT_TRUE(watched);
    EXPECT_EQ(*watched, whole);
    ASSERT_GE(bounds.size(), 6u);
    for (const qint64 b : bounds)
        EXPECT_LE(b, whole.size());
    // Counted symbols bound the size long before the stream is written: half-way
    // through the first encode the bound passes a third of the final size.
    EXPECT_GT(bounds[bounds.size() / 4], whole.size() / 3);
    EXPECT_GT(bounds.back(), whole.size() * 9 / 10);

    int calls = 0;
    EXPECT_FALSE(encodeJpegWatched(picture, 90, -1, [&](QByteArrayView, qint64) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2);
    // A watcher that throws must not unwind through the library: an Error instead.
    EXPECT_THROW(
        encodeJpegWatched(picture, 90, -1, [](QByteArrayView, qint64) -> bool { throw std::bad_alloc(); }),
        Error);
    EXPECT_THROW(encodeJpegWatched(picture, 90, -1, [](QByteArrayView, qint64) -> bool { throw Error("x"); }),
                 Error);
}
