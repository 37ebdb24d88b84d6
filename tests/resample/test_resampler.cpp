#include "resample/resampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace bordalys;

namespace {

constexpr TColor32 sentinel = 0xFF00FF00;

Bitmap32 uniform(int w, int h, TColor32 c) {
    Bitmap32 b(w, h);
    b.clear(c);
    return b;
}

Bitmap32 randomPicture(int w, int h, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<uint32_t> pixel;
    Bitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, pixel(rng));
    return b;
}

// Grey pattern whose column x has value pattern(x).
template <typename F> Bitmap32 columns(int w, int h, F pattern) {
    Bitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t v = pattern(x);
            b.setPixel(x, y, color32(v, v, v));
        }
    return b;
}

Bitmap32 stretched(const TCustomResampler& r, const Bitmap32& src, int w, int h) {
    Bitmap32 dst = uniform(w, h, sentinel);
    r.stretch(dst, QRect(0, 0, w, h), src);
    return dst;
}

std::unique_ptr<TCustomResampler> lanczos() {
    return createResampler(3, 6, 0);
}

struct Named {
    std::string name;
    std::unique_ptr<TCustomResampler> resampler;
};

// Every resampler, kernel and mode: 4 x 13 x 3 (the kernel and mode only
// matter to the kernel resampler, but every stored combination must work).
std::vector<Named> everyCombination() {
    std::vector<Named> all;
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 13; ++k)
            for (int m = 0; m < 3; ++m)
                all.push_back({ResamplerClassNames()[r].toStdString() + "/" +
                                   KernelClassNames()[k].toStdString() + "/" + std::to_string(m),
                               createResampler(r, k, m)});
    return all;
}

std::vector<Named> oneOfEach() {
    std::vector<Named> all;
    for (int r = 0; r < 4; ++r)
        all.push_back({ResamplerClassNames()[r].toStdString(), createResampler(r, 6, 0)});
    return all;
}

// Small sizes from 1 x 1 up, every combination: a uniform picture (alpha
// included) stays uniform and nothing outside the rectangle is touched.
TEST(Resampler, EveryCombinationKeepsUniformPicturesUniform) {
    const QSize sources[] = {{1, 1}, {1, 3}, {4, 1}, {2, 2}, {7, 5}};
    const QSize targets[] = {{1, 1}, {1, 5}, {6, 1}, {3, 2}, {11, 9}, {2, 13}};
    const TColor32 colour = 0x80336699;
    for (const Named& n : everyCombination()) {
        SCOPED_TRACE(n.name);
        for (QSize s : sources)
            for (QSize t : targets) {
                Bitmap32 dst = uniform(t.width() + 2, t.height() + 2, sentinel);
                n.resampler->stretch(dst, QRect(QPoint(1, 1), t), uniform(s.width(), s.height(), colour));
                for (int y = 0; y < dst.height(); ++y)
                    for (int x = 0; x < dst.width(); ++x) {
                        const bool inside = x >= 1 && y >= 1 && x <= t.width() && y <= t.height();
                        ASSERT_EQ(dst.pixel(x, y), inside ? colour : sentinel)
                            << s.width() << "x" << s.height() << " -> " << t.width() << "x" << t.height()
                            << " at " << x << "," << y;
                    }
            }
    }
}

// 1 x 4000 -> 750 x 1 and back: a ramp ends up near its middle value.
TEST(Resampler, ExtremeRatios) {
    Bitmap32 tall(1, 4000);
    for (int y = 0; y < 4000; ++y)
        tall.setPixel(0, y, color32(0, 0, uint8_t(y * 255 / 3999)));
    for (const Named& n : oneOfEach()) {
        SCOPED_TRACE(n.name);
        const Bitmap32 wide = stretched(*n.resampler, tall, 750, 1);
        for (int x = 0; x < 750; ++x)
            ASSERT_NEAR(blueOf(wide.pixel(x, 0)), 127, 2) << x;
        const Bitmap32 back = stretched(*n.resampler, wide, 1, 4000);
        for (int y = 0; y < 4000; ++y)
            ASSERT_NEAR(blueOf(back.pixel(0, y)), 127, 2) << y;
    }
}

// A rectangle far larger than the destination is sampled only where visible.
TEST(Resampler, HugeRectangleCostsOnlyItsVisiblePart) {
    const TColor32 colour = 0xFF123456;
    for (const Named& n : oneOfEach()) {
        Bitmap32 dst = uniform(20, 10, sentinel);
        n.resampler->stretch(dst, QRect(-1000000, -500000, 3000000, 2000000), uniform(7, 5, colour));
        EXPECT_EQ(dst, uniform(20, 10, colour)) << n.name;
    }
}

TEST(Resampler, DegenerateInputsDrawNothing) {
    const Bitmap32 src = randomPicture(5, 4, 1);
    for (const Named& n : oneOfEach()) {
        SCOPED_TRACE(n.name);
        Bitmap32 dst = uniform(6, 6, sentinel);
        const Bitmap32 before = dst;
        for (QRect r : {QRect(1, 1, 0, 3), QRect(1, 1, 3, 0), QRect(4, 4, -3, 2), QRect(6, 0, 3, 3),
                        QRect(-5, -5, 5, 5), QRect(0, 6, 6, 6)})
            n.resampler->stretch(dst, r, src);
        n.resampler->stretch(dst, dst.boundsRect(), Bitmap32());
        EXPECT_EQ(dst, before);
        Bitmap32 empty;
        n.resampler->stretch(empty, QRect(0, 0, 4, 4), src);
        EXPECT_TRUE(empty.empty());
    }
}

// A rectangle reaching outside the destination (negative origin, or past the
// far edge) is sampled as a whole; only the part inside is written.
TEST(Resampler, ClippedRectangleSamplesLikeTheWholeOne) {
    const Bitmap32 src = randomPicture(40, 30, 2);
    for (const Named& n : oneOfEach()) {
        SCOPED_TRACE(n.name);
        const Bitmap32 whole = stretched(*n.resampler, src, 61, 45);
        for (QPoint origin : {QPoint(-13, -7), QPoint(20, 15), QPoint(-50, 3)}) {
            Bitmap32 dst = uniform(30, 25, sentinel);
            n.resampler->stretch(dst, QRect(origin, QSize(61, 45)), src);
            for (int y = 0; y < 25; ++y)
                for (int x = 0; x < 30; ++x) {
                    const int wx = x - origin.x(), wy = y - origin.y();
                    const bool inside = wx >= 0 && wy >= 0 && wx < 61 && wy < 45;
                    ASSERT_EQ(dst.pixel(x, y), inside ? whole.pixel(wx, wy) : sentinel) << x << "," << y;
                }
        }
    }
}

// Stretching a bitmap into itself reads the picture as it was.
TEST(Resampler, SourceMayBeTheDestination) {
    const Bitmap32 src = randomPicture(40, 30, 3);
    for (const Named& n : oneOfEach()) {
        SCOPED_TRACE(n.name);
        Bitmap32 expected = uniform(40, 30, sentinel);
        n.resampler->stretch(expected, QRect(5, 4, 20, 30), src);
        Bitmap32 self(src.image().copy());
        n.resampler->stretch(self, QRect(5, 4, 20, 30), self);
        for (int y = 4; y < 30; ++y)
            for (int x = 5; x < 25; ++x)
                ASSERT_EQ(self.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
    }
}

// Interpolating kernels at scale 1 give the source back, in every mode.
TEST(Resampler, IdentityScaleReproducesTheSource) {
    const Bitmap32 src = randomPicture(23, 17, 4);
    std::vector<Named> identities;
    for (int r = 0; r < 3; ++r)
        identities.push_back({ResamplerClassNames()[r].toStdString(), createResampler(r, 0, 0)});
    for (int k : {0, 1, 2, 4, 6, 8, 9, 10, 11, 12})
        for (int m = 0; m < 3; ++m)
            identities.push_back(
                {KernelClassNames()[k].toStdString() + "/" + std::to_string(m), createResampler(3, k, m)});
    for (const Named& n : identities)
        EXPECT_EQ(stretched(*n.resampler, src, 23, 17), src) << n.name;
}

// Shrinking by 8 with the box: each output is its 8 x 8 block's mean (within
// the rounding of the two passes). This is the area-correct widening.
TEST(Resampler, BoxShrinkAveragesWholeBlocks) {
    const Bitmap32 src = randomPicture(48, 32, 5);
    for (int resampler : {3, 2}) {
        const Bitmap32 small = stretched(*createResampler(resampler, 0, 0), src, 6, 4);
        for (int by = 0; by < 4; ++by)
            for (int bx = 0; bx < 6; ++bx) {
                double sum = 0.0;
                for (int y = 0; y < 8; ++y)
                    for (int x = 0; x < 8; ++x)
                        sum += redOf(src.pixel(bx * 8 + x, by * 8 + y));
                ASSERT_NEAR(redOf(small.pixel(bx, by)), sum / 64.0, 1.0) << bx << "," << by;
            }
    }
}

// Stripes finer than the new pixel grid can carry must average out to their
// mean grey, not alias into bands; nearest sampling shows what aliasing is.
// The outermost columns see the phase at which the pattern is cut, so they
// get a wider margin.
TEST(Resampler, FineStripesAverageOutWhenShrinking) {
    const Bitmap32 twoPixel = columns(800, 6, [](int x) { return x % 2 ? 0 : 255; });
    const Bitmap32 threePixel = columns(800, 6, [](int x) { return x % 3 ? 0 : 255; });
    struct Case {
        const char* name;
        std::unique_ptr<TCustomResampler> r;
        int width;
        const Bitmap32* src;
        double mean;
    };
    Case cases[] = {
        {"lanczos /8", lanczos(), 100, &twoPixel, 127.5},
        {"lanczos table nearest /8", createResampler(3, 6, 1), 100, &twoPixel, 127.5},
        {"lanczos table linear /8", createResampler(3, 6, 2), 100, &twoPixel, 127.5},
        {"lanczos /10.4", lanczos(), 77, &twoPixel, 127.5},
        {"lanczos /10.4, period 3", lanczos(), 77, &threePixel, 85.0},
        {"mitchell /10.4, period 3", createResampler(3, 5, 0), 77, &threePixel, 85.0},
        {"linear /10.4", createResampler(1, 0, 0), 77, &twoPixel, 127.5},
        {"draft /8", createResampler(2, 0, 0), 100, &twoPixel, 127.5},
    };
    for (const Case& c : cases) {
        const Bitmap32 out = stretched(*c.r, *c.src, c.width, 3);
        for (int x = 0; x < c.width; ++x) {
            const double margin = x == 0 || x == c.width - 1 ? 8.0 : 3.0;
            ASSERT_NEAR(greenOf(out.pixel(x, 1)), c.mean, margin) << c.name << " " << x;
        }
    }
    const Bitmap32 aliased = stretched(TNearestResampler(), twoPixel, 100, 3);
    for (int x = 0; x < 100; ++x)
        EXPECT_GT(std::fabs(greenOf(aliased.pixel(x, 1)) - 127.5), 100.0);
}

// A sharp edge spreads over the kernel's support at the new scale, no further.
TEST(Resampler, SharpEdgeSpreadsOnlyOverTheSupport) {
    const Bitmap32 edge = columns(800, 4, [](int x) { return x < 400 ? 0 : 255; });
    const Bitmap32 out = stretched(*lanczos(), edge, 100, 1);
    for (int x = 0; x < 100; ++x) {
        const int v = greenOf(out.pixel(x, 0));
        if (x < 47) {
            ASSERT_EQ(v, 0) << x;
        }
        if (x >= 53) {
            ASSERT_EQ(v, 255) << x;
        }
        if (x > 0) {
            ASSERT_GE(v + 12, greenOf(out.pixel(x - 1, 0))) << x; // ringing stays small
        }
    }
    EXPECT_NEAR(greenOf(out.pixel(49, 0)) + greenOf(out.pixel(50, 0)), 255, 2);
}

// A straightforward floating-point evaluation of the same filter: the fixed
// point weights and the vector loops stay within a level of it.
std::vector<std::vector<std::pair<int, double>>> referenceWeights(const TCustomKernel& k, int src, int dst) {
    const double ratio = double(src) / dst;
    const double scale = ratio > 1 ? 1 / ratio : 1;
    const double support = k.GetWidth() / scale;
    std::vector<std::vector<std::pair<int, double>>> all(dst);
    for (int i = 0; i < dst; ++i) {
        const double c = (i + 0.5) * ratio - 0.5;
        double sum = 0;
        for (int j = 0; j < src; ++j)
            if (std::fabs(j - c) <= support + 1) {
                const double w = k.Filter((j - c) * scale);
                all[i].push_back({j, w});
                sum += w;
            }
        for (auto& [j, w] : all[i])
            w /= sum;
    }
    return all;
}

uint8_t toLevel(double v) {
    return uint8_t(std::clamp(std::floor(v + 0.5), 0.0, 255.0));
}

TEST(Resampler, MatchesAFloatingPointEvaluation) {
    struct Case {
        int kernel, sw, sh, dw, dh;
    };
    for (const Case c : {Case{6, 61, 47, 23, 31}, Case{5, 17, 9, 40, 25}, Case{7, 33, 33, 14, 50}}) {
        SCOPED_TRACE(c.kernel);
        const auto kernel = createKernel(c.kernel);
        const Bitmap32 src = randomPicture(c.sw, c.sh, 6);
        const auto hw = referenceWeights(*kernel, c.sw, c.dw);
        const auto vw = referenceWeights(*kernel, c.sh, c.dh);
        // Horizontal pass kept at 8 bits, as the resampler's intermediate is.
        std::vector<TColor32> middle(size_t(c.dw) * c.sh);
        for (int y = 0; y < c.sh; ++y)
            for (int x = 0; x < c.dw; ++x) {
                TColor32 p = 0;
                for (int ch = 0; ch < 4; ++ch) {
                    double v = 0;
                    for (auto [j, w] : hw[x])
                        v += w * ((src.pixel(j, y) >> (8 * ch)) & 0xFF);
                    p |= TColor32(toLevel(v)) << (8 * ch);
                }
                middle[size_t(y) * c.dw + x] = p;
            }
        const Bitmap32 out = stretched(*createResampler(3, c.kernel, 0), src, c.dw, c.dh);
        for (int y = 0; y < c.dh; ++y)
            for (int x = 0; x < c.dw; ++x)
                for (int ch = 0; ch < 4; ++ch) {
                    double v = 0;
                    for (auto [j, w] : vw[y])
                        v += w * ((middle[size_t(j) * c.dw + x] >> (8 * ch)) & 0xFF);
                    ASSERT_NEAR(int((out.pixel(x, y) >> (8 * ch)) & 0xFF), toLevel(v), 1) << x << "," << y;
                }
    }
}

// The split across threads changes nothing, shrinking or enlarging.
TEST(Resampler, ThreadsDoNotChangeThePixels) {
    const Bitmap32 big = randomPicture(1500, 1000, 8);
    const Bitmap32 small = randomPicture(90, 70, 9);
    for (const Named& n : oneOfEach()) {
        SCOPED_TRACE(n.name);
        for (auto [src, size] : {std::pair{&big, QSize(331, 217)}, std::pair{&small, QSize(700, 500)},
                                 std::pair{&big, QSize(1400, 900)}}) {
            n.resampler->setThreadCount(1);
            const Bitmap32 one = stretched(*n.resampler, *src, size.width(), size.height());
            n.resampler->setThreadCount(8);
            const Bitmap32 many = stretched(*n.resampler, *src, size.width(), size.height());
            EXPECT_EQ(one, many) << size.width();
        }
    }
}

// A large stretch goes through its destination in bands of rows whose source
// rows fit the intermediate's budget; each half alone fits one band. The
// bands meet without a seam: the halves are the whole's rows.
TEST(Resampler, BandsOfALargeStretchMeetWithoutASeam) {
    const Bitmap32 src = randomPicture(4000, 1500, 10);
    for (const Named& n : oneOfEach()) {
        SCOPED_TRACE(n.name);
        const Bitmap32 whole = stretched(*n.resampler, src, 4200, 1600);
        for (const int top : {0, 800}) {
            Bitmap32 half = uniform(4200, 800, sentinel);
            n.resampler->stretch(half, QRect(0, -top, 4200, 1600), src);
            for (int y = 0; y < 800; ++y)
                ASSERT_EQ(std::memcmp(half.scanLine(y), whole.scanLine(top + y), 4200 * 4), 0)
                    << "row " << top + y;
        }
    }
}

} // namespace
