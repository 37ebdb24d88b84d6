/*
 * Builds small DOS-wrapped EPS and Autodesk CEL files in memory, hands them to extractEpsPreview
 * and decodeAutodesk, and checks the bytes, pixels or error text that come back. The refusal tests
 * copy one good file and change a single field per copy, so a refusal points at that field; a
 * table pairs each bad file with a fragment of the French message it must raise. The other tests
 * take files written by GraphicsMagick or kept as shared samples. Where a reference picture
 * exists, maxDifference must return 0, so a wrong size, reported as -1, fails like a wrong pixel.
 */
#include "fixture_builders.h"
#include "reader_support.h"
#include "readers/own_readers.h"
#include "util/error.h"

#include <QBuffer>
#include <QDirIterator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bordalys;
using namespace bordalys::test;

namespace {

// The buffer writes straight into `out`, which holds the whole file once save returns. It stays
// empty if Qt has no TIFF writer.
QByteArray tiffOf(const QImage& image) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "TIFF");
    return out;
}

// The explicit length matters because the bytes contain zeros: built from the pointer alone, the
// array would stop after 4 bytes.
const QByteArray kWmf("\xD7\xCD\xC6\x9A\0\0\0\0\0\0\x20\0\x20\0\x60\0", 16);

TEST(EpsPreview, TakesTheTiffSectionFirstThenTheMetafile) {
    const QByteArray tiff = tiffOf(testPattern(9, 5, false));
    ASSERT_FALSE(tiff.isEmpty());
    const EpsPreview both = extractEpsPreview(buildDosEps("%!PS-Adobe-3.0 EPSF-3.0\n", kWmf, tiff));
    EXPECT_EQ(both.kind, EpsPreview::Tiff);
    EXPECT_EQ(both.bytes, tiff);
    const EpsPreview wmf = extractEpsPreview(buildDosEps("%!PS-Adobe-3.0 EPSF-3.0\n", kWmf, {}));
    EXPECT_EQ(wmf.kind, EpsPreview::Wmf);
    EXPECT_EQ(wmf.bytes, kWmf);
}

// Overwrites four bytes in place, lowest first, as the DOS EPS header stores its numbers.
void writeLe32(QByteArray& b, int at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (8 * i));
}

TEST(EpsPreview, RefusesFilesWithoutATrustworthyPreview) {
    const QByteArray tiff = tiffOf(testPattern(3, 3, false));
    const QByteArray good = buildDosEps("%!PS", {}, tiff);
    QByteArray pastEnd = good, overflowing = good, notTiff = good;
    // Byte 24 of the header holds the TIFF length; one byte more than the section has is the
    // smallest lie that leaves the file.
    writeLe32(pastEnd, 24, uint32_t(tiff.size() + 1));
    // Byte 20 holds the TIFF offset. This value lies 16 below 2^32, so adding the TIFF length in
    // 32 bits would wrap to a small number and seem to fit.
    writeLe32(overflowing, 20, 0xFFFFFFF0u);
    // The header takes 30 bytes and "%!PS" takes 4, so byte 34 is the first of the TIFF section.
    notTiff[34] = 'X';
    const struct {
        const char* name;
        QByteArray file;
        const char* message;
    } cases[] = {
        {"plain_postscript", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n",
         "ne contient pas d'aperçu"},
        {"no_section", buildDosEps("%!PS", {}, {}), "ne contient pas d'aperçu"},
        {"length_past_end", pastEnd, "dépasse la fin"},
        {"offset_near_4_gb", overflowing, "dépasse la fin"},
        {"section_not_tiff", notTiff, "TIFF"},
        {"header_cut", good.first(20), "tronqué"},
        {"not_eps", "GIF89a", "n'est pas une image EPS"},
    };
    for (const auto& c : cases) {
        try {
            extractEpsPreview(c.file);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << c.name << ": " << e.what();
        }
    }
}

// GraphicsMagick's EPT writer puts the picture itself in the TIFF preview.
TEST(EpsPreview, PreviewOfAGraphicsMagickEpsIsThePicture) {
    REQUIRE_TOOLS("gm");
    QTemporaryDir dir;
    const QImage picture = testPattern(31, 17, false);
    ASSERT_TRUE(picture.save(dir.filePath("p.png")));
    // The "ept:" prefix chooses the writer; the .eps suffix alone would not ask for a TIFF
    // preview.
    ASSERT_TRUE(runTool("gm", {"convert", dir.filePath("p.png"), "ept:" + dir.filePath("p.eps")}));
    const EpsPreview preview = extractEpsPreview(readAll(dir.filePath("p.eps")));
    ASSERT_EQ(preview.kind, EpsPreview::Tiff);
    EXPECT_EQ(maxDifference(QImage::fromData(preview.bytes, "TIFF"), picture), 0);
}

TEST(EpsPreview, SharedSamples) {
    const QString folder = sharedFormats("eps");
    REQUIRE_SAMPLE(folder);
    int previews = 0;
    for (QDirIterator it(folder, {"*.eps"}); it.hasNext();) {
        const QString path = it.next();
        const QByteArray file = readAll(path);
        if (!file.startsWith("\xC5\xD0\xD3\xC6")) {
            EXPECT_THROW(extractEpsPreview(file), Error) << path.toStdString();
            continue;
        }
        const EpsPreview p = extractEpsPreview(file);
        EXPECT_EQ(p.kind, EpsPreview::Tiff);
        EXPECT_FALSE(QImage::fromData(p.bytes, "TIFF").isNull()) << path.toStdString();
        ++previews;
    }
    EXPECT_EQ(previews, 2);
}

TEST(AutodeskReader, PaletteIsScaledFromSixBits) {
    Bytes palette(768, 0);
    const int levels[] = {0, 1, 31, 32, 62, 63};
    // Red climbs through the levels while green and blue fall, so red swapped with blue shows.
    for (int i = 0; i < 6; ++i) {
        palette[size_t(3 * i)] = uint8_t(levels[i]);
        palette[size_t(3 * i + 1)] = uint8_t(63 - levels[i]);
        palette[size_t(3 * i + 2)] = uint8_t(levels[5 - i]);
    }
    const Bytes pixels{0, 1, 2, 3, 4, 5};
    const QImage img = decodeAutodesk(buildCel(3, 2, palette, pixels), smallLimits());
    ASSERT_EQ(img.size(), QSize(3, 2));
    for (int i = 0; i < 6; ++i) {
        // The division truncates: 32 gives 129 and 62 gives 250, where rounding would give 130 and
        // 251. A plain shift by two would turn 63 into 252 instead of 255.
        const auto scale = [](int v) { return v * 255 / 63; };
        EXPECT_EQ(img.pixel(i % 3, i / 3),
                  qRgb(scale(levels[i]), scale(63 - levels[i]), scale(levels[5 - i])))
            << i;
    }
}

TEST(AutodeskReader, RefusesWhatTheOriginalAnimatorNeverWrote) {
    const QByteArray good = buildCel(2, 2, Bytes(768, 5), Bytes(4, 1));
    QByteArray depth = good, compressed = good, badPalette = good, size = good;
    depth[10] = 16;
    compressed[11] = 1;
    // The palette follows a 32-byte header, so this is the green of entry 2, set one above the
    // largest six-bit value.
    badPalette[32 + 7] = 64;
    // The low byte of the declared data size: 3, where 2 x 2 pixels need 4.
    size[12] = 3;
    const struct {
        const char* name;
        QByteArray file;
        const char* message;
    } cases[] = {
        {"depth", depth, "8 bits"},
        {"compressed", compressed, "compression"},
        {"palette_value", badPalette, "0 à 63"},
        {"declared_size", size, "taille"},
        {"not_animator", "GIF89a", "n'est pas une image Autodesk"},
    };
    for (const auto& c : cases) {
        try {
            decodeAutodesk(c.file, smallLimits());
            ADD_FAILURE() << c.name << ": decoded";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << c.name << ": " << e.what();
        }
    }
}

TEST(AutodeskReader, SharedSamplesMatchTheirReferences) {
    const QString folder = sharedFormats("cel");
    REQUIRE_SAMPLE(folder);
    for (const char* name : {"made_synthetic.cel", "made_synthetic.pic"}) {
        const QString path = folder + "/" + name;
        EXPECT_EQ(maxDifference(decodeAutodesk(readAll(path), smallLimits()), QImage(path + ".expected.png")),
                  0)
            << name;
    }
}

} // namespace
