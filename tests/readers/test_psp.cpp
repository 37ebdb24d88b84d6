/*
 * Builds Paint Shop Pro files in memory from a PspLayout, decodes them and compares the picture
 * with one computed here by separate means. Layer tests get their expected picture from drawOver,
 * a plain floating-point blend, while the depth test writes expected pixels beside the packed
 * ones. Damaged layouts must each end in an Error with a telling message. The last test turns from
 * built files to shared samples and checks the flattened layers against the composites stored in
 * the same files.
 */
#include "fixture_builders.h"
#include "reader_support.h"
#include "readers/own_readers.h"
#include "util/error.h"

#include <gtest/gtest.h>

using namespace bordalys;
using namespace bordalys::test;

namespace {

QImage decode(const QByteArray& file) {
    return decodePsp(file, smallLimits());
}

// Position, saved offset, opacity, visibility and type keep their PspLayerData defaults, so a test
// overrides only what its case is about.
PspLayerData layerOf(const QImage& picture, bool withMask) {
    PspLayerData l;
    l.width = picture.width();
    l.height = picture.height();
    l.channels = pspChannels(picture, withMask);
    return l;
}

// Straight-alpha "over" in floating point, as the flattening must do it.
void drawOver(QImage& canvas, const QImage& layer, int x0, int y0, int opacity) {
    for (int y = 0; y < layer.height(); ++y)
        for (int x = 0; x < layer.width(); ++x) {
            // Clips pixel by pixel, so a layer may start or end outside the canvas.
            if (!canvas.rect().contains(x0 + x, y0 + y))
                continue;
            const QRgb s = layer.pixel(x, y), d = canvas.pixel(x0 + x, y0 + y);
            // Opacity scales the source alpha before the blend. An opaque source of 200 at opacity
            // 160 over an opaque 100 has sa = 0.627, giving 200 * 0.627 + 100 * 0.373 = 163 after
            // rounding.
            const double sa = qAlpha(s) / 255.0 * opacity / 255.0, da = qAlpha(d) / 255.0;
            const double a = sa + da * (1 - sa);
            // Both pixels are fully transparent here; going on would divide by zero in mix.
            if (a == 0)
                continue;
            // Colours are weighted by alpha and then divided by the resulting alpha, because the
            // canvas holds straight rather than premultiplied colour.
            const auto mix = [&](int sc, int dc) {
                return int(std::lround((sc * sa + dc * da * (1 - sa)) / a));
            };
            canvas.setPixel(x0 + x, y0 + y,
                            qRgba(mix(qRed(s), qRed(d)), mix(qGreen(s), qGreen(d)), mix(qBlue(s), qBlue(d)),
                                  int(std::lround(a * 255))));
        }
}

// The name becomes the test's suffix, so it must be unique and made of letters, digits and
// underscores.
struct LayoutCase {
    const char* name;
    int major, compression;
};

class PspLayers : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PspLayers, VisibleRasterLayersAreFlattenedInOrder) {
    const LayoutCase c = GetParam();
    const QImage background = testPattern(29, 13, false);
    const QImage top = testPattern(11, 6, true).mirrored(true, false);
    PspLayout s;
    s.major = c.major;
    s.compression = c.compression;
    s.width = 29;
    s.height = 13;
    s.layers.push_back(layerOf(background, false));
    // Neither this layer nor the next may leave a trace: this one is not visible, the next is
    // visible but of type 3. Making the copy visible again matters, otherwise its type would not
    // be what excludes it.
    PspLayerData hidden = layerOf(QImage(29, 13, QImage::Format_ARGB32), false);
    hidden.visible = false;
    s.layers.push_back(hidden);
    PspLayerData vector = hidden;
    vector.visible = true;
    vector.type = 3;
    s.layers.push_back(vector);
    PspLayerData over = layerOf(top, true);
    // The two offsets add up: 5 + 3 = 8 across and 2 + 1 = 3 down, which is where drawOver places
    // the same picture below. Distinct non-zero values expose a reader that ignores or swaps one
    // of them.
    over.left = 5;
    over.top = 2;
    over.savedLeft = 3;
    over.savedTop = 1;
    over.opacity = 160;
    s.layers.push_back(over);
    // Reaching past the canvas is clipped.
    PspLayerData corner = layerOf(top, true);
    // The 11 x 6 layer would reach column 34 and row 15 of a 29 x 13 canvas, so only 5 columns and
    // 3 rows of it remain.
    corner.left = 24;
    corner.top = 10;
    s.layers.push_back(corner);

    // The draws below must follow the order in which the layers were pushed, since blending is not
    // commutative.
    QImage expected = background.convertToFormat(QImage::Format_ARGB32);
    drawOver(expected, top, 8, 3, 160);
    drawOver(expected, top, 24, 10, 255);
    // One level of difference is allowed for rounding in the blend.
    EXPECT_LE(maxDifference(decode(buildPsp(s)), expected), 1);
}

// Version 6 is run with compressions 0, 1 and 2, version 3 with 1 and 2.
INSTANTIATE_TEST_SUITE_P(Psp, PspLayers,
                         ::testing::Values(LayoutCase{"v6_none", 6, 0}, LayoutCase{"v6_rle", 6, 1},
                                           LayoutCase{"v6_lz77", 6, 2}, LayoutCase{"v3_lz77", 3, 2},
                                           LayoutCase{"v3_rle", 3, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PspReader, FullSizeCompositeIsPreferredToTheLayers) {
    for (int compression : {0, 1, 2}) {
        const QImage composite = testPattern(17, 9, false);
        PspLayout s;
        s.width = 17;
        s.height = 9;
        s.compression = compression;
        s.composite = pspChannels(composite, false);
        // The layer is a different picture of the same size, so a reader that flattened it instead
        // would not reach a difference of zero.
        s.layers.push_back(layerOf(testPattern(17, 9, true).mirrored(), true));
        EXPECT_EQ(maxDifference(decode(buildPsp(s)), composite), 0) << compression;
    }
}

TEST(PspReader, PaletteAndGreyDepths) {
    struct Case {
        int bits;
        int colors;
        bool greyscale;
    };
    for (const Case& c :
         {Case{8, 200, false}, Case{4, 16, false}, Case{1, 2, false}, Case{8, 0, true}, Case{4, 0, true}}) {
        for (int compression : {0, 1, 2}) {
            const int width = 13, height = 5;
            PspLayout s;
            s.width = width;
            s.height = height;
            s.bitDepth = c.bits;
            s.compression = compression;
            s.greyscale = c.greyscale;
            // Greyscale cases have no colours, so their palette stays empty and the index itself
            // sets the grey level.
            for (int i = 0; i < c.colors; ++i)
                s.palette.push_back(qRgb(i, 255 - i, (i * 7) % 256));
            const int levels = c.greyscale ? 1 << c.bits : c.colors;
            // Rounds up to whole bytes: 13 pixels take 13 bytes at 8 bits, 7 at 4 bits and 2 at 1
            // bit.
            const int rowBytes = (width * c.bits + 7) / 8;
            PspLayerData l;
            l.width = width;
            l.height = height;
            l.channels.resize(1);
            Bytes& packed = l.channels[0].pixels;
            // Must start at zero, because the pixels are merged in with OR.
            packed.assign(size_t(rowBytes * height), 0);
            QImage expected(width, height, QImage::Format_ARGB32);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    // The sum peaks at 12 * 3 + 4 * 5 = 56, so it wraps at 16 and 2 levels but not
                    // at 200 or 256.
                    const int index = (x * 3 + y * 5) % levels;
                    // Packs the leftmost pixel into the highest bits. At 4 bits, x = 3 goes to
                    // byte 12 / 8 = 1 with shift 8 - 4 - 4 = 0, the low half; at 1 bit, x = 10
                    // goes to byte 1 with shift 5.
                    packed[size_t(y * rowBytes + x * c.bits / 8)] |=
                        uint8_t(index << (8 - c.bits - x * c.bits % 8));
                    // Stretches the levels over 0..255: at 4 bits, index 5 becomes 5 * 255 / 15 =
                    // 85, and at 8 bits the index is unchanged.
                    const int grey = index * 255 / (levels - 1);
                    expected.setPixel(x, y, c.greyscale ? qRgb(grey, grey, grey) : s.palette[size_t(index)]);
                }
            s.layers.push_back(l);
            EXPECT_EQ(maxDifference(decode(buildPsp(s)), expected), 0) << c.bits << " bits, " << compression;
        }
    }
}

TEST(PspReader, RefusesInconsistentFiles) {
    // Each call returns a fresh sound layout, so changes made for one case do not leak into the
    // next unless s is deliberately kept.
    const auto base = [] {
        PspLayout s;
        s.width = 6;
        s.height = 4;
        s.layers.push_back(layerOf(testPattern(6, 4, false), false));
        return s;
    };
    struct Case {
        const char* name;
        QByteArray file;
        const char* message;
    };
    std::vector<Case> cases;
    PspLayout s = base();
    s.bitDepth = 8;
    s.palette = {qRgb(1, 2, 3), qRgb(4, 5, 6)};
    s.layers[0].channels = {PspChannelData{0, 0, Bytes(24, 1), {}}};
    // Two colours allow indices 0 and 1, so 2 is the first one out of range. Byte 17 is the last
    // pixel of the third row, so the check has to go beyond the start of the data.
    s.layers[0].channels[0].pixels[17] = 2;
    cases.push_back({"index_past_palette", buildPsp(s), "hors de la palette"});
    // Reuses the indexed layout above; only the palette goes.
    s.palette.clear();
    cases.push_back({"no_palette", buildPsp(s), "palette manquante"});
    s = base();
    s.layers[0].channels.pop_back();
    cases.push_back({"no_blue", buildPsp(s), "canal de couleur manquant"});
    s = base();
    s.bitDepth = 48;
    cases.push_back({"depth_48", buildPsp(s), "Profondeur"});
    s = base();
    s.layers[0].visible = false;
    cases.push_back({"nothing_visible", buildPsp(s), "visible"});
    s = base();
    s.compression = 3;
    cases.push_back({"jpeg_layers", buildPsp(s), "Compression"});
    QByteArray notPsp = buildPsp(base());
    notPsp[3] = 'X';
    cases.push_back({"signature", notPsp, "n'est pas une image Paint Shop Pro"});
    for (const Case& c : cases) {
        // A decode that succeeds is a failure. The message fragment shows that the intended check
        // fired and not some earlier one, so rewording these messages in the reader means updating
        // the table.
        try {
            decode(c.file);
            ADD_FAILURE() << c.name << ": decoded";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << c.name << ": " << e.what();
        }
    }
}

// The shared samples carry Paint Shop Pro's own composites: flattening their
// layers must give the same picture.
TEST(PspReader, SharedSamplesFlattenToTheirOwnComposite) {
    const QString folder = sharedFormats("psp");
    REQUIRE_SAMPLE(folder);
    EXPECT_EQ(decode(readAll(folder + "/exiftool_PSP.psp")).size(), QSize(8, 8));

    const QByteArray qutemol = readAll(folder + "/qutemol_openfile.pspimage");
    const QImage composite = decode(qutemol);
    // Marking every composite as a thumbnail leaves only the layers.
    QByteArray layersOnly = qutemol;
    // The explicit length keeps the zero bytes in the search pattern. The write lands 32 bytes
    // after the match and leaves the pattern intact, so without ++i the same block would be found
    // forever. Changing one byte in place keeps all sizes and offsets valid.
    for (qsizetype i = 0; (i = layersOnly.indexOf(QByteArrayView("~BK\0\x11\0", 6), i)) >= 0; ++i)
        layersOnly[i + 10 + 22] = 1;
    // Decoded layers may keep transparency, so they are laid over white before the comparison; the
    // sample below needs black.
    QImage flattened(composite.size(), QImage::Format_ARGB32);
    flattened.fill(Qt::white);
    drawOver(flattened, decode(layersOnly), 0, 0, 255);
    EXPECT_LE(maxDifference(flattened, composite), 1);

    // This one stores its composite as a JPEG, which is left aside.
    const QByteArray gav = readAll(folder + "/gav_plml.psp");
    // Takes the last JPEG start marker in the file as the composite; a result of -1 means none was
    // found and stops the test.
    const qsizetype jpeg = gav.lastIndexOf("\xFF\xD8\xFF");
    ASSERT_GT(jpeg, 0);
    const QImage reference = QImage::fromData(gav.mid(jpeg), "JPEG");
    ASSERT_FALSE(reference.isNull());
    QImage layers(reference.size(), QImage::Format_ARGB32);
    layers.fill(Qt::black);
    drawOver(layers, decode(gav), 0, 0, 255);
    // JPEG is lossy, so closeness is measured as a signal-to-noise ratio instead of a per-pixel
    // limit.
    EXPECT_GT(psnr(layers, reference), 27.0);
}

} // namespace
