/*
 * Compares the blur with a plain reference written here and wants identical bytes. The reference
 * takes its weights from the kernel function, which has its own test of size, symmetry and sum. It
 * blurs the rows, then the columns of that result, truncating after each pass. Uniform pictures
 * show how much truncation may cost, and refused formats must stay as they were.
 */
#include "ornaments/gauss.h"

#include "pictures.h"
#include "util/error.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using namespace bordalys;

namespace {

TEST(GaussKernel, SizeDropsTheTailsBelowHalfAGreyLevel) {
    struct Case {
        double radius;
        int n;
    };
    for (const Case c : {Case{1.0, 2}, Case{2.0, 5}, Case{4.0, 11}}) {
        const GaussKernel k = gaussKernel(c.radius);
        EXPECT_EQ(k.n, c.n) << c.radius;
        double sum = 0;
        for (int j = -k.n; j <= k.n; ++j) {
            sum += k.at(j);
            EXPECT_EQ(k.at(j), k.at(-j)) << c.radius;
        }
        EXPECT_NEAR(sum, 1.0, 1e-6) << c.radius;
    }
    // A full Gaussian of deviation 4 has 0.0997 at its centre. Dropping the tails and bringing the
    // sum back to 1 raises that to 0.1001.
    EXPECT_NEAR(gaussKernel(4.0).at(0), 0.1001, 0.00005);
}

// The blur as defined: each row, then each column copied into a buffer,
// every value summed over k = -n..n in that order, in double precision.
void referenceBlurLine(std::vector<uint8_t>& line, int m, const GaussKernel& k) {
    // A separate output keeps the pixels that later sums read unblurred.
    std::vector<uint8_t> out(line.size());
    for (int i = 0; i < m; ++i)
        for (int c = 0; c < 3; ++c) {
            double s = 0;
            // Clamping repeats the border pixel beyond both ends. The order of adding matters,
            // since floating-point sums depend on it and the comparison is exact.
            for (int j = -k.n; j <= k.n; ++j)
                s += double(k.at(j)) * line[size_t(3 * std::clamp(i - j, 0, m - 1) + c)];
            // The fraction is cut off, not rounded: 99.9 becomes 99.
            out[size_t(3 * i + c)] = s >= 255 ? 255 : s < 0 ? 0 : uint8_t(int(s));
        }
    line = out;
}

QImage referenceBlur(QImage picture, double radius) {
    const GaussKernel k = gaussKernel(radius);
    const int w = picture.width(), h = picture.height();
    for (int y = 0; y < h; ++y) {
        uint8_t* row = picture.scanLine(y);
        // QImage pads its rows to whole 32-bit words, so 3 x w bytes are taken and not the row's
        // full length.
        std::vector<uint8_t> line(row, row + 3 * w);
        referenceBlurLine(line, w, k);
        std::copy(line.begin(), line.end(), row);
    }
    // The columns read what the row pass stored, already cut to bytes; the other order could give
    // different results.
    for (int x = 0; x < w; ++x) {
        std::vector<uint8_t> column(size_t(3 * h));
        for (int y = 0; y < h; ++y)
            std::copy_n(picture.scanLine(y) + 3 * x, 3, column.begin() + 3 * y);
        referenceBlurLine(column, h, k);
        for (int y = 0; y < h; ++y)
            std::copy_n(column.begin() + 3 * y, 3, picture.scanLine(y) + 3 * x);
    }
    return picture;
}

TEST(GBlur, MatchesTheLineByLineDefinitionBitForBitWithAnyNumberOfThreads) {
    struct Case {
        int w, h;
        double radius;
    };
    // Radius 4 has 2 x 11 + 1 = 23 weights, so the pictures 1 by 9 and 9 by 1 are smaller than the
    // kernel. The latter also has fewer rows than 3 or 8 threads.
    const Case cases[] = {{37, 23, 4.0}, {1, 9, 4.0},     {9, 1, 4.0},
                          {5, 5, 1.0},   {301, 217, 4.0}, {64, 40, 2.5}};
    for (const Case& c : cases) {
        const QImage source = test_pictures::noise888(c.w, c.h, uint32_t(c.w * 7 + c.h));
        const QImage expected = referenceBlur(source, c.radius);
        for (int threads : {1, 3, 8}) {
            QImage picture = source;
            GBlur(picture, c.radius, threads);
            EXPECT_TRUE(picture == expected)
                << c.w << "x" << c.h << " r " << c.radius << " threads " << threads;
        }
    }
}

TEST(GBlur, UniformAreasLoseAtMostOneLevelPerPassAndNeverLeaveTheByteRange) {
    // The single-precision weights sum to a little less than 1 for radii 2
    // and 4 and results are truncated, so each pass may take one level off;
    // for radius 1 they sum to a little more, and white saturates.
    struct Case {
        double radius;
        uint8_t grey, expected;
    };
    // The losses come from two passes: 255 becomes 254 after one and 253 after the other.
    for (const Case c : {Case{4.0, 255, 253}, Case{2.0, 100, 98}, Case{1.0, 255, 255}, Case{4.0, 0, 0}}) {
        QImage picture(40, 30, QImage::Format_RGB888);
        picture.fill(QColor(c.grey, c.grey, c.grey));
        GBlur(picture, c.radius);
        // A row holds 40 pixels of three bytes, 120 in all.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 120; ++x)
                ASSERT_EQ(picture.constScanLine(y)[x], c.expected) << c.radius << " " << int(c.grey);
    }
}

TEST(GBlur, RefusesAnythingButTwentyFourBitsAndLeavesItUnchanged) {
    for (QImage::Format format : {QImage::Format_ARGB32, QImage::Format_RGB32, QImage::Format_Grayscale8}) {
        QImage picture = test_pictures::noise(20, 10).image().convertToFormat(format);
        const QImage before = picture;
        try {
            GBlur(picture, 4.0);
            ADD_FAILURE() << "no error for format " << format;
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), "GBlur only works for 24-bit bitmaps");
        }
        // The refusal has to come before the first write.
        EXPECT_TRUE(picture == before) << format;
    }
}

} // namespace
