// Our readers of the variants the libraries refuse (grey Targa with alpha,
// SGI run lengths, short OS/2 bitmap headers), on damaged and lying files:
// an Error every time, never a crash, a read past the end or a large
// allocation.

#include "byte_order.h"
#include "reader_support.h"
#include "readers/own_readers.h"
#include "util/error.h"

#include <QtEndian>
#include <gtest/gtest.h>

using namespace bordalys;
using namespace bordalys::test;

namespace {

// 3 x 2 RGB, run-length encoded; both rows of each channel share one run.
QByteArray smallSgi(int width = 3, int height = 2) {
    QByteArray header = be16(474) + char(1) + char(1) + be16(3) + be16(width) + be16(height) + be16(3);
    header += QByteArray(512 - header.size(), '\0');
    const uint32_t data = 512 + uint32_t(height) * 3 * 8;
    QByteArray tables, lengths, runs;
    for (int channel = 0; channel < 3; ++channel) {
        for (int y = 0; y < height; ++y) {
            tables += be32(data + uint32_t(runs.size()));
            lengths += be32(2);
        }
        runs += char(width);
        runs += char(40 * (channel + 1));
    }
    return header + tables + lengths + runs;
}

QByteArray smallTarga(bool rle, int width = 5, int height = 3) {
    QByteArray t(18, '\0');
    t[2] = char(rle ? 11 : 3);
    qToLittleEndian<quint16>(quint16(width), t.data() + 12);
    qToLittleEndian<quint16>(quint16(height), t.data() + 14);
    t[16] = 16;
    t[17] = 8;
    if (rle) {
        for (int i = 0; i < width * height; i += 5)
            t += QByteArray("\x84\x80\xC0", 3); // five pixels of grey 128, alpha 192
        return t;
    }
    for (int i = 0; i < width * height; ++i)
        t += QByteArray("\x80\xC0", 2);
    return t;
}

} // namespace

TEST(VariantReaders, SoundFilesDecode) {
    const QImage sgi = decodeSgi(smallSgi(), smallLimits());
    ASSERT_EQ(sgi.size(), QSize(3, 2));
    EXPECT_EQ(sgi.pixel(2, 1), qRgb(40, 80, 120));
    for (const bool rle : {false, true}) {
        const QImage tga = decodeGreyAlphaTarga(smallTarga(rle), smallLimits());
        ASSERT_EQ(tga.size(), QSize(5, 3));
        EXPECT_EQ(tga.pixel(4, 0), qRgba(128, 128, 128, 192)) << rle;
    }
}

TEST(VariantReaders, EveryTruncationIsAnError) {
    const auto sgi = [](QByteArrayView d) { decodeSgi(d, smallLimits()); };
    const QByteArray sgiFile = smallSgi();
    for (qsizetype n = 0; n < sgiFile.size(); ++n)
        expectError(sgi, sgiFile.first(n), "sgi cut at " + std::to_string(n));
    for (const bool rle : {false, true}) {
        const auto tga = [](QByteArrayView d) { decodeGreyAlphaTarga(d, smallLimits()); };
        const QByteArray tgaFile = smallTarga(rle);
        for (qsizetype n = 0; n < tgaFile.size(); ++n)
            expectError(tga, tgaFile.first(n), "tga cut at " + std::to_string(n));
    }
}

TEST(VariantReaders, LyingSizesAndOffsetsCostNothing) {
    // Sizes within the default budget, from a few bytes: refused before any
    // pixel is allocated.
    const DecodeLimits& budget = pictureLimits();
    QByteArray sgi = smallSgi(20000, 20000).left(1024);
    EXPECT_THROW(decodeSgi(sgi, budget), Error);
    for (const bool rle : {false, true})
        EXPECT_THROW(decodeGreyAlphaTarga(
                         smallTarga(rle, 2, 2).replace(12, 4, QByteArray("\x20\x4E\x20\x4E", 4)), budget),
                     Error);
    // Row offsets past the end, or pointing into the header: never a read outside.
    for (const uint32_t offset : {0xFFFFFFF0u, 600u, 0u}) {
        QByteArray s = smallSgi();
        s.replace(512, 4, be32(offset));
        try {
            decodeSgi(s, smallLimits());
        } catch (const Error&) {
        }
    }
    // Neither a 16-byte header claiming more than the file, nor other sizes, are rewritten.
    const QByteArray bmp = QByteArray("BM") + QByteArray(12, '\0') + QByteArray("\x10\0\0\0", 4);
    EXPECT_FALSE(os2BitmapAsWindows(bmp).has_value());
    EXPECT_FALSE(os2BitmapAsWindows(QByteArray("BM") + QByteArray(12, '\0') + QByteArray("\x28\0\0\0", 4) +
                                    QByteArray(40, '\0'))
                     .has_value());
    const auto widened = os2BitmapAsWindows(bmp + QByteArray(12, '\0') + "pixels");
    ASSERT_TRUE(widened.has_value());
    EXPECT_EQ(widened->size(), 14 + 40 + 6);
    EXPECT_TRUE(widened->endsWith("pixels"));
}
