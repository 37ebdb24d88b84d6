/*
 * Runs the same random pixels and weights through the scalar, Sse2 and Best row paths and demands
 * equal results, with the scalar one as reference. The horizontal part varies the tap count within
 * a single row; the vertical part varies the row count and the output width.
 */
#include "resample/resample_rows.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace bordalys;

namespace {

// Every vector path must give the scalar sums exactly, including the odd taps
// and pixels left over by the vector widths, negative weights and clamping.
TEST(ResampleRows, VectorPathsMatchScalar) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<uint32_t> pixel;
    // The range fits int16_t. At 14 bits, where 16384 stands for 1, forty taps average 40 * 3000 /
    // 16384 = 7.3, far enough over to force clamping.
    std::uniform_int_distribution<int> weight(-3000, 9000);
    const int rowLength = 64;
    std::vector<TColor32> row(rowLength);
    for (auto& p : row)
        p = pixel(rng);

    for (int bits : {12, 14, 17}) {
        AxisWeights h;
        for (int count = 1; count <= 40; ++count) {
            h.bits.push_back(bits);
            // The last tap must stay inside the row: with 40 taps the start is at most 24.
            h.start.push_back(std::uniform_int_distribution<int>(0, rowLength - count)(rng));
            h.count.push_back(count);
            // Taken before the weights are appended, so it indexes the pixel's first weight: 0, 1,
            // 3, 6 and so on.
            h.offset.push_back(int(h.weights.size()));
            for (int k = 0; k < count; ++k)
                h.weights.push_back(int16_t(weight(rng)));
        }
        std::vector<TColor32> scalar(h.size()), sse2(h.size()), best(h.size());
        resampleRowHorizontal(row.data(), scalar.data(), h, RowPath::Scalar);
        resampleRowHorizontal(row.data(), sse2.data(), h, RowPath::Sse2);
        resampleRowHorizontal(row.data(), best.data(), h, RowPath::Best);
        EXPECT_EQ(sse2, scalar) << bits;
        EXPECT_EQ(best, scalar) << bits;
    }

    // The stride equals the widest output tested, and 41 rows serve the largest count.
    const int stride = 37;
    std::vector<TColor32> rows(size_t(stride) * 41);
    for (auto& p : rows)
        p = pixel(rng);
    // Steps of 4 from 1 make every count odd, so pairing rows always leaves one over.
    for (int count = 1; count <= 41; count += 4) {
        std::vector<int16_t> w(count);
        for (auto& v : w)
            v = int16_t(weight(rng));
        for (int width : {1, 3, 4, 7, 8, 9, 16, 21, 37}) {
            std::vector<TColor32> scalar(width), sse2(width), best(width);
            resampleRowVertical(rows.data(), stride, w.data(), count, 14, scalar.data(), width,
                                RowPath::Scalar);
            resampleRowVertical(rows.data(), stride, w.data(), count, 14, sse2.data(), width, RowPath::Sse2);
            resampleRowVertical(rows.data(), stride, w.data(), count, 14, best.data(), width, RowPath::Best);
            EXPECT_EQ(sse2, scalar) << count << " " << width;
            EXPECT_EQ(best, scalar) << count << " " << width;
        }
    }
}

} // namespace
