/*
 * Describes PSD files as PsdLayout values, has buildPsd turn them into bytes, and compares what
 * decodePsd returns with pixels that expected() works out separately from the same planes. Because
 * both sides start from one layout, a parameter table can cover colour modes, depths, compressions
 * and alpha with a single test body. Smaller tests pin rounding, bit order, transparency rules and
 * refusals with hand-written samples. The last two check against outside references: files written
 * and read back by ImageMagick, and shared samples with a PNG beside them.
 */
#include "fixture_builders.h"
#include "reader_support.h"
#include "readers/own_readers.h"
#include "util/error.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace bordalys;
using namespace bordalys::test;

namespace {

QImage decode(const QByteArray& file) {
    return decodePsd(file, smallLimits());
}

// A colour stored matted against white under alpha a, with the white taken out again.
int unmatted(int stored, int a) {
    // At alpha 0 nothing of the colour survives and the division below would be by zero; at 255
    // there is no white in it.
    if (a == 0 || a == 255)
        return stored;
    // Inverts stored = c * a / 255 + 255 - a. With a = 128 and stored = 177, (177 - 127) * 255 /
    // 128 is 99.6, so 100. The clamp is needed for values darker than the white share allows: 35
    // under alpha 64 would give -622.
    return std::clamp(int(std::lround((stored - (255.0 - a)) * 255.0 / a)), 0, 255);
}

// What a merged image of that mode must decode to, from its stored planes.
QImage expected(const PsdLayout& s, bool alpha) {
    QImage out(s.width, s.height, QImage::Format_ARGB32);
    const int step = s.depth == 16 ? 2 : 1;
    // Also the index of the alpha plane, which comes right after the colour planes.
    const int colors = s.mode == 3 ? 3 : s.mode == 4 ? 4 : 1;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            // Samples of 16 bits are stored high byte first, so this picks the high byte. That
            // equals the rounded value when both bytes are the same: 0x8080 / 257 is 128.
            const size_t i = size_t((y * s.width + x) * step);
            const auto v = [&](int c) {
                // Alpha itself is returned as stored; only colour planes have white to take out.
                const int stored = s.planes[size_t(c)][i];
                return alpha && c < colors ? unmatted(stored, s.planes[size_t(colors)][i]) : stored;
            };
            QRgb p = 0;
            switch (s.mode) {
            case 1:
                p = qRgba(v(0), v(0), v(0), alpha ? v(1) : 255);
                break;
            case 2:
                // The palette holds 256 reds, then 256 greens, then 256 blues. The casts keep
                // entries above 127 from turning negative where char is signed.
                p = qRgb(uint8_t(s.palette[v(0)]), uint8_t(s.palette[256 + v(0)]),
                         uint8_t(s.palette[512 + v(0)]));
                break;
            case 3:
                p = qRgba(v(0), v(1), v(2), alpha ? v(3) : 255);
                break;
            case 4:
                // PSD stores CMYK inverted, 255 meaning no ink, so each colour times black gives
                // RGB directly: 200 and 128 make 100. The division truncates, and since the test
                // allows no difference the reader must do the same. Under alpha, all four planes
                // are unmatted before this product.
                p = qRgba(v(0) * v(3) / 255, v(1) * v(3) / 255, v(2) * v(3) / 255, alpha ? v(4) : 255);
                break;
            }
            out.setPixel(x, y, p);
        }
    return out;
}

// `name` becomes the suffix of the test's name, so it must be unique and made of letters, digits
// and underscores.
struct ModeCase {
    const char* name;
    int mode, depth, compression;
    bool alpha;
};

class PsdModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(PsdModes, MergedImageDecodesToItsPlanes) {
    const ModeCase c = GetParam();
    const QImage pattern = testPattern(37, 11, c.alpha);
    PsdLayout s;
    s.width = pattern.width();
    s.height = pattern.height();
    s.mode = c.mode;
    s.depth = c.depth;
    s.compression = c.compression;
    // A negative count says that the first extra channel is the merged image's transparency; a
    // positive one leaves it an ordinary channel.
    s.layerCount = c.alpha ? -1 : 1;
    if (c.mode == 2) {
        // The factors 3, 4 and 5 make the three colours of an entry differ, so planes read in the
        // wrong order show: entry 100 is 44, 144, 244.
        for (int plane = 0; plane < 3; ++plane)
            for (int i = 0; i < 256; ++i)
                s.palette.append(char((i * (plane + 3)) % 256));
        Bytes indexes;
        // As 37 is odd, the indexes go through all 256 values before repeating, and the 407 pixels
        // are enough to reach each palette entry.
        for (int i = 0; i < s.width * s.height; ++i)
            indexes.push_back(uint8_t((i * 37) % 256));
        s.planes = {indexes};
    } else {
        s.planes = psdPlanes(pattern, c.mode, c.depth, c.alpha);
    }
    EXPECT_EQ(maxDifference(decode(buildPsd(s)), expected(s, c.alpha)), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Psd, PsdModes,
    ::testing::Values(ModeCase{"rgb8_raw", 3, 8, 0, false}, ModeCase{"rgb8_rle", 3, 8, 1, false},
                      ModeCase{"rgba8_rle", 3, 8, 1, true}, ModeCase{"rgb16_raw", 3, 16, 0, false},
                      ModeCase{"rgba16_rle", 3, 16, 1, true}, ModeCase{"grey8_rle", 1, 8, 1, false},
                      ModeCase{"grey_alpha16_raw", 1, 16, 0, true}, ModeCase{"indexed8_rle", 2, 8, 1, false},
                      ModeCase{"indexed8_raw", 2, 8, 0, false}, ModeCase{"cmyk8_rle", 4, 8, 1, false},
                      ModeCase{"cmyka8_raw", 4, 8, 0, true}, ModeCase{"cmyk16_rle", 4, 16, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PsdReader, SixteenBitSamplesRoundToNearest) {
    PsdLayout s;
    s.width = 3;
    s.height = 1;
    s.mode = 1;
    s.depth = 16;
    // 128 / 257 rounds down, 129 / 257 up: truncating would give 0 0 0.
    s.planes = {{0x00, 128, 0x00, 129, 0xFF, 0xFF}};
    // The samples are 128, 129 and 65535, and 65535 / 255 = 257 is the divisor. Keeping just the
    // high byte would lose the 1 in the middle.
    const QImage img = decode(buildPsd(s));
    EXPECT_EQ(qRed(img.pixel(0, 0)), 0);
    EXPECT_EQ(qRed(img.pixel(1, 0)), 1);
    EXPECT_EQ(qRed(img.pixel(2, 0)), 255);
}

TEST(PsdReader, ExtraChannelIsTransparencyOnlyWhenTheLayerCountSaysSo) {
    const QImage pattern = testPattern(8, 4, true);
    PsdLayout s;
    s.width = 8;
    s.height = 4;
    s.planes = psdPlanes(pattern, 3, 8, true);
    s.layerCount = 2; // the fourth channel is then a saved selection
    const QImage img = decode(buildPsd(s));
    // Passing false also means that the colours must come back as stored, with no white taken out.
    EXPECT_EQ(maxDifference(img, expected(s, false)), 0);
    // The pattern's alpha is 0 at this corner, so a selection mistaken for transparency would show
    // here.
    EXPECT_FALSE(img.hasAlphaChannel() && qAlpha(img.pixel(0, 0)) != 255);
}

TEST(PsdReader, BitmapModeSetBitsAreBlack) {
    PsdLayout s;
    s.width = 10;
    s.height = 2;
    s.mode = 0;
    s.depth = 1;
    // Ten pixels take two bytes per row, highest bit first, and the last six bits are padding. The
    // second row's 0b11000000 therefore covers pixels 8 and 9.
    s.planes = {{0b10100000, 0b00000000, 0b00000000, 0b11000000}};
    const QImage img = decode(buildPsd(s));
    const char* rows[] = {"X.X.......", "........XX"};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(img.pixel(x, y), rows[y][x] == 'X' ? qRgb(0, 0, 0) : qRgb(255, 255, 255))
                << x << "," << y;
}

TEST(PsdReader, IndexedTransparentIndexIsClear) {
    PsdLayout s;
    s.width = 3;
    s.height = 1;
    s.mode = 2;
    // All entries share one colour, so only the transparent index can tell the pixels apart.
    s.palette = QByteArray(768, '\x40');
    s.transparentIndex = 1;
    s.planes = {{0, 1, 2}};
    const QImage img = decode(buildPsd(s));
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(img.pixel(1, 0)), 0);
}

TEST(PsdReader, RefusesWhatItDoesNotRead) {
    // Every case starts again from this valid 2 x 2 picture, so no change leaks from one case into
    // the next.
    const auto rgb = [] {
        PsdLayout s;
        s.width = 2;
        s.height = 2;
        s.planes = std::vector<Bytes>(3, Bytes(4, 9));
        return s;
    };
    struct Case {
        const char* name;
        PsdLayout layout;
        const char* message;
    };
    std::vector<Case> cases;
    PsdLayout s = rgb();
    s.version = 2;
    cases.push_back({"psb", s, "PSB"});
    s = rgb();
    s.mode = 9;
    cases.push_back({"lab", s, "Lab"});
    s = rgb();
    s.mode = 7;
    cases.push_back({"multichannel", s, "multicanal"});
    s = rgb();
    s.depth = 32;
    s.planes = std::vector<Bytes>(3, Bytes(16, 9)); // 2 x 2 samples of 4 bytes
    cases.push_back({"float", s, "32 bits"});
    s = rgb();
    s.compression = 2;
    cases.push_back({"zip", s, "ZIP"});
    s = rgb();
    s.hasMergedData = false;
    cases.push_back({"no_merged_image", s, "fusionnée"});
    s = rgb();
    s.planes.pop_back();
    cases.push_back({"missing_channel", s, "canaux"});
    s = rgb();
    s.mode = 2;
    // One plane is the right number for indexed colour, which leaves the empty palette as the
    // reason to refuse.
    s.planes.resize(1);
    cases.push_back({"indexed_without_palette", s, "palette"});
    s = rgb();
    s.mode = 0;
    cases.push_back({"bitmap_in_8_bits", s, "bitmap"});
    for (const Case& c : cases) {
        try {
            decode(buildPsd(c.layout));
            ADD_FAILURE() << c.name << ": decoded";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << c.name << ": " << e.what();
        }
    }
}

// Colours as Photoshop stores them under transparency: matted against white.
QImage whiteMatted(const QImage& image) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = out.pixel(x, y);
            const int a = qAlpha(p);
            // Adding 127 rounds to nearest. Colour 100 under alpha 128 becomes 50 + 127 = 177,
            // which unmatted() turns back into 100. The sum cannot pass 255, since the first part
            // is at most a.
            const auto m = [a](int c) { return (c * a + 127) / 255 + 255 - a; };
            out.setPixel(x, y, qRgba(m(qRed(p)), m(qGreen(p)), m(qBlue(p)), a));
        }
    return out;
}

// ImageMagick writes PSD files of its own; both decodings must agree exactly.
TEST(PsdReader, AgreesWithImageMagickOnItsFiles) {
    REQUIRE_TOOLS(kImageMagick);
    QTemporaryDir dir;
    const QString source = dir.filePath("pattern.png");
    ASSERT_TRUE(testPattern(41, 23, false).save(source));
    const QString alphaSource = dir.filePath("alpha.png");
    ASSERT_TRUE(whiteMatted(testPattern(41, 23, true)).save(alphaSource));
    // ImageMagick reads 16-bit grey through its linear grey and takes the
    // white matte out in floating point, one level off at places; it cannot
    // read back its own indexed files (the shared samples cover those).
    const struct {
        const char* name;
        bool alpha;
        int tolerance;
        QStringList options;
    } variants[] = {
        {"rgb8_rle", false, 0, {"-depth", "8", "-compress", "RLE"}},
        {"rgb8_raw", false, 0, {"-depth", "8", "-compress", "None"}},
        {"rgb16_rle", false, 0, {"-depth", "16", "-compress", "RLE"}},
        {"grey8", false, 0, {"-colorspace", "Gray", "-depth", "8"}},
        {"grey16_rle", false, 1, {"-colorspace", "Gray", "-depth", "16", "-compress", "RLE"}},
        {"rgba8_rle", true, 1, {"-depth", "8", "-compress", "RLE"}},
        {"rgba16_raw", true, 1, {"-depth", "16", "-compress", "None"}},
    };
    for (const auto& v : variants) {
        const QString psd = dir.filePath(QString(v.name) + ".psd");
        // Options stand between input and output because ImageMagick applies them to the picture
        // already read, before writing it.
        ASSERT_TRUE(
            runTool(kImageMagick, QStringList{v.alpha ? alphaSource : source} + v.options + QStringList{psd}))
            << v.name;
        // "[0]" selects the merged image, leaving out any layers that follow it, and "png32:-"
        // sends RGBA to standard output, where runTool collects it.
        const auto reference = runTool(kImageMagick, {psd + "[0]", "-depth", "8", "png32:-"});
        ASSERT_TRUE(reference) << v.name;
        const QImage ours = decode(readAll(psd));
        EXPECT_LE(maxDifference(ours, QImage::fromData(*reference, "PNG")), v.tolerance) << v.name;
    }
}

TEST(PsdReader, SharedSamplesMatchTheirReferences) {
    const QString folder = sharedFormats("psd");
    REQUIRE_SAMPLE(folder);
    int compared = 0;
    for (QDirIterator it(folder, {"*.psd"}); it.hasNext();) {
        const QString path = it.next();
        SCOPED_TRACE(path.toStdString());
        QImage ours;
        ASSERT_NO_THROW(ours = decode(readAll(path)));
        // Swaps the three-letter suffix. A sample without such a PNG is still required to decode,
        // but is not compared.
        const QString png = path.left(path.size() - 3) + "png";
        if (!QFile::exists(png))
            continue;
        EXPECT_LE(maxDifference(ours, QImage(png)), 1);
        ++compared;
    }
    // Guards against a folder in which no sample has a reference, where the loop would compare
    // nothing and pass.
    EXPECT_GT(compared, 0);
}

} // namespace
