#include "codecs/jpeg_segments.h"
#include "output/huffman_tables.h"
#include "output/jpeg_encoder.h"
#include "output/output_fixtures.h"
#include "output/scan_statistics.h"
#include "util/error.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace bordalys;
using namespace bordalys::test;

namespace {

SymbolCounts countsOf(std::initializer_list<std::pair<int, int64_t>> symbols) {
    SymbolCounts c;
    for (const auto& [symbol, n] : symbols)
        c.n[size_t(symbol)] = n;
    return c;
}

// The zero bytes the coder put after each FF of the entropy-coded data.
int64_t stuffedBytes(const QByteArray& jpeg) {
    const JpegHeader h = readJpegHeader(jpeg);
    const JpegSegment& sos = h.segments.back();
    int64_t n = 0;
    for (qsizetype i = sos.offset + sos.bytes.size(); i + 1 < jpeg.size(); ++i)
        if (uint8_t(jpeg[i]) == 0xFF && jpeg[i + 1] == 0)
            ++n;
    return n;
}

} // namespace

// Whatever the frequencies: every symbol that occurs has a code of at most 16
// bits, the code is a prefix code with the all-ones code point left free, and
// it never beats the entropy.
TEST(HuffmanFit, FittedTablesArePrefixCodesOfAtMostSixteenBits) {
    SymbolCounts uniform, geometric, fibonacci;
    for (int s = 0; s < 162; ++s)
        uniform.n[size_t(s)] = 1000;
    for (int s = 0; s < 24; ++s)
        geometric.n[size_t(s)] = int64_t(1) << (24 - s);
    // Fibonacci frequencies make the deepest trees: 30 levels before the fold.
    int64_t a = 1, b = 1;
    for (int s = 0; s < 30; ++s, std::swap(a, b), b += a)
        fibonacci.n[size_t(s)] = a;
    const SymbolCounts cases[] = {uniform, geometric, fibonacci, countsOf({{7, 5}}),
                                  countsOf({{0, 3}, {255, 3}})};
    for (const SymbolCounts& counts : cases) {
        const HuffmanSpec table = optimalHuffmanTable(counts);
        const std::array<int, 256> length = codeLengths(table);
        double kraft = 0.0;
        for (int s = 0; s < 256; ++s) {
            EXPECT_EQ(length[size_t(s)] > 0, counts.n[size_t(s)] > 0) << "symbol " << s;
            EXPECT_LE(length[size_t(s)], 16);
            if (length[size_t(s)] > 0)
                kraft += std::ldexp(1.0, -length[size_t(s)]);
        }
        EXPECT_LT(kraft, 1.0);
        EXPECT_GE(double(codedBits(table, counts)), entropyBits(counts));
    }
    // A tree deeper than libjpeg takes (32 levels) is refused, not folded.
    SymbolCounts tooDeep;
    for (int s = 0; s < 40; ++s)
        tooDeep.n[size_t(s)] = int64_t(1) << (40 - s);
    EXPECT_THROW(optimalHuffmanTable(tooDeep), Error);
    // Equal frequencies: a balanced code, 162 symbols in 7 and 8 bits.
    const std::array<int, 256> flat = codeLengths(optimalHuffmanTable(uniform));
    EXPECT_EQ(*std::min_element(flat.begin(), flat.begin() + 162), 7);
    EXPECT_EQ(*std::max_element(flat.begin(), flat.begin() + 162), 8);
}

// Counting while the stream grows gives the whole stream's counts; the
// bounds shown on the way never exceed the optimised stream, and once the
// counts are complete the size is exact but for the stuffed zero bytes.
TEST(HuffmanFit, TheCountsOfAGrowingStreamBoundTheOptimisedStream) {
    const Bitmap32 picture = detailedPicture(333, 211, 9);
    for (const int q : {95, 40}) {
        const QByteArray standard = encodeJpeg(picture, q, -1, HuffmanCoding::Standard);
        const QByteArray optimized = encodeJpeg(picture, q);
        ScanStatistics whole;
        whole.feed(standard, true);
        ASSERT_TRUE(whole.finished());

        ScanStatistics growing;
        int64_t last = 0;
        for (qsizetype n = 1000; n < standard.size(); n += 4096) {
            growing.feed(QByteArrayView(standard).first(n), false);
            EXPECT_GE(growing.sizeAtLeast(), last);
            last = growing.sizeAtLeast();
            EXPECT_LE(last, optimized.size());
        }
        growing.feed(standard, true);
        ASSERT_TRUE(growing.finished());
        EXPECT_LE(growing.sizeAtLeast(), optimized.size());
        EXPECT_GT(growing.sizeAtLeast(), optimized.size() * 95 / 100)
            << "the entropy is close to the optimum";
        for (int slot = 0; slot < 2; ++slot) {
            EXPECT_EQ(growing.dcCounts(slot).n, whole.dcCounts(slot).n);
            EXPECT_EQ(growing.acCounts(slot).n, whole.acCounts(slot).n);
        }
        const std::optional<StreamTables> tables = growing.optimalTables();
        ASSERT_TRUE(tables);
        EXPECT_EQ(growing.sizeWithoutStuffing(*tables) + stuffedBytes(optimized), optimized.size()) << q;
    }
}

TEST(HuffmanFit, OnlyBaselineSequentialStreamsAreCounted) {
    QByteArray progressive = encodeJpeg(detailedPicture(32, 32), 80, -1, HuffmanCoding::Standard);
    const JpegHeader h = readJpegHeader(progressive);
    const JpegSegment* sof = findSegment(h, 0xC0);
    ASSERT_NE(sof, nullptr);
    progressive[sof->offset + 1] = char(0xC2);
    ScanStatistics statistics;
    EXPECT_THROW(statistics.feed(progressive, true), Error);
    ScanStatistics cut;
    EXPECT_THROW(cut.feed(QByteArrayView(progressive).first(100), true), Error) << "no complete header";
}
