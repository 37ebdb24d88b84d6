/*
 * Checks which ExtraFormat the recogniser gives for a file's first bytes, and above all that it
 * says None for what it must leave alone. The evidence widens from test to test: handmade headers
 * with near misses, pictures encoded by Qt, the reader tests' own fixtures, files written by
 * outside tools, then a shared collection sorted by extension. Kinds are mostly compared through
 * kindName, so that a failure prints names instead of numbers.
 */
#include "codecs/format_recognition.h"
#include "fixture_builders.h"
#include "reader_support.h"
#include "util/error.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

using namespace bordalys;
using namespace bordalys::test;

namespace {

// The tests compare these strings, so a new kind needs its own case here: two different kinds that
// both fell through to "?" would compare as equal.
const char* kindName(ExtraFormat k) {
    switch (k) {
    case ExtraFormat::None:
        return "None";
    case ExtraFormat::AliasWavefront:
        return "AliasWavefront";
    case ExtraFormat::Autodesk:
        return "Autodesk";
    case ExtraFormat::DrHalo:
        return "DrHalo";
    case ExtraFormat::PhotoCD:
        return "PhotoCD";
    case ExtraFormat::PaintShopPro:
        return "PaintShopPro";
    case ExtraFormat::Photoshop:
        return "Photoshop";
    case ExtraFormat::PortableMap:
        return "PortableMap";
    case ExtraFormat::Png:
        return "Png";
    case ExtraFormat::Eps:
        return "Eps";
    case ExtraFormat::Sgi:
        return "Sgi";
    case ExtraFormat::Tiff:
        return "Tiff";
    case ExtraFormat::Targa:
        return "Targa";
    case ExtraFormat::Pcx:
        return "Pcx";
    }
    return "?";
}

// Takes ints so that values above 127, such as 0xDA, can be listed without a narrowing error; only
// the low 8 bits of each are kept.
QByteArray bytes(std::initializer_list<int> list) {
    QByteArray out;
    for (int b : list)
        out.append(char(b));
    return out;
}

// An RLA header: window and active window 0..69 x 0..45, three colour
// channels and one matte, gamma "2.2".
QByteArray rlaHeader() {
    QByteArray h(740, '\0');
    // Thirteen 16-bit fields, stored high byte first in bytes 0 to 25: field 1, value 69, becomes
    // 0 and 69 in bytes 2 and 3.
    const int fields[] = {0, 69, 0, 45, 0, 69, 0, 45, 1, 0, 3, 1, 0};
    for (int i = 0; i < 13; ++i) {
        h[2 * i] = char(fields[i] >> 8);
        h[2 * i + 1] = char(fields[i]);
    }
    h.replace(28, 3, "2.2");
    return h;
}

// Lays out the 18-byte header of a 32 x 16 image, then 64 filler bytes so that the head does not
// end with the header. The map length is split low byte first: 256 becomes 0, 1.
QByteArray targaHeader(int mapType, int type, int mapLength, int mapEntry, int depth, int descriptor = 0) {
    return bytes({0, mapType, type, 0, 0, mapLength & 0xFF, mapLength >> 8, mapEntry, 0, 0, 0, 0, 32, 0, 16,
                  0, depth, descriptor}) +
           QByteArray(64, '\x55');
}

// Dr Halo: 4 x 2, each line "run of 4" then the terminator.
QByteArray cutFile() {
    // After the 6-byte header each line starts with its length in bytes, low byte first. Here it
    // is 3: the run byte 0x84 (0x80 plus a count of 4), the value and the closing zero.
    return bytes({4, 0, 2, 0, 0, 0, 3, 0, 0x84, 7, 0, 3, 0, 0x84, 9, 0});
}

TEST(Recognition, HeadersOfEachKindAndTheirNearMisses) {
    QByteArray pcd(2100, '\0');
    // The mark fills bytes 2048 to 2054, so the "pcd_short" case, cut at 2050, keeps only its
    // first two letters.
    pcd.replace(2048, 7, "PCD_IPI");
    QByteArray rlaBadText = rlaHeader();
    // Byte 30 is the last character of the gamma "2.2", which then is no longer printable text.
    rlaBadText[30] = '\x01';
    QByteArray rlaActiveOutside = rlaHeader();
    // Byte 11 is the low byte of field 5, the right edge of the active window: 70 lies just
    // outside the window's 69.
    rlaActiveOutside[11] = 70;
    QByteArray cutBadLine = cutFile();
    cutBadLine[8] = char(0x83); // the line then holds 3 pixels of 4
    QByteArray psp("Paint Shop Pro Image File\n\x1a");
    psp.append(16, '\0');
    // Refused heads often sit beside an accepted one and differ in a single field: five SGI
    // channels instead of three, PCX encoding 2 instead of 0 or 1, a PCX window running from 9 to
    // 7. Where bytes after a zero matter, the literal is passed with its length, because
    // QByteArray otherwise stops at the first zero. When a recognition rule changes, add both the
    // accepted head and its nearest refused one.
    const struct {
        const char* name;
        QByteArray head;
        ExtraFormat kind;
    } cases[] = {
        {"rla", rlaHeader(), ExtraFormat::AliasWavefront},
        {"rla_gamma_not_text", rlaBadText, ExtraFormat::None},
        {"rla_active_outside_window", rlaActiveOutside, ExtraFormat::None},
        {"rla_short", rlaHeader().first(700), ExtraFormat::None},
        {"cel", buildCel(2, 2, Bytes(768, 0), Bytes(4, 0)), ExtraFormat::Autodesk},
        {"cel_16_bits", bytes({0x19, 0x91, 2, 0, 2, 0, 0, 0, 0, 0, 16, 0}) + QByteArray(40, '\0'),
         ExtraFormat::None},
        {"pcd", pcd, ExtraFormat::PhotoCD},
        {"pcd_short", pcd.first(2050), ExtraFormat::None},
        {"psp", psp, ExtraFormat::PaintShopPro},
        {"psd", QByteArray("8BPS\0\x01", 6) + QByteArray(20, '\0'), ExtraFormat::Photoshop},
        {"psb", QByteArray("8BPS\0\x02", 6) + QByteArray(20, '\0'), ExtraFormat::None},
        {"pbm_plain", "P1\n2 2\n0 1 1 0\n", ExtraFormat::PortableMap},
        {"ppm", "P6 1 1 255\n\x01\x02\x03", ExtraFormat::PortableMap},
        {"pam", "P7\nWIDTH 1\n", ExtraFormat::None},
        {"p6_without_space", "P6#comment", ExtraFormat::None},
        {"png", "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", ExtraFormat::Png},
        {"eps_dos", QByteArray("\xC5\xD0\xD3\xC6") + QByteArray(26, '\0'), ExtraFormat::Eps},
        {"eps_text", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 1 1\n", ExtraFormat::Eps},
        {"eps_text_cr", "%!PS-Adobe-2.0 EPSF-2.0\r%%Creator", ExtraFormat::Eps},
        {"postscript_not_eps", "%!PS-Adobe-3.0\n%%Title: EPSF\n", ExtraFormat::None},
        {"sgi", bytes({1, 0xDA, 1, 1, 0, 3, 0, 32, 0, 32, 0, 3}), ExtraFormat::Sgi},
        {"sgi_five_channels", bytes({1, 0xDA, 1, 1, 0, 3, 0, 32, 0, 32, 0, 5}), ExtraFormat::None},
        {"tiff_ii", QByteArray("II*\0\x08\0\0\0", 8), ExtraFormat::Tiff},
        {"tiff_mm", QByteArray("MM\0*\0\0\0\x08", 8), ExtraFormat::Tiff},
        {"bigtiff", QByteArray("II+\0\x08\0\0\0", 8), ExtraFormat::Tiff},
        {"bigtiff_bad_offset_size", QByteArray("II+\0\x04\0\0\0", 8), ExtraFormat::None},
        {"tga_truecolour", targaHeader(0, 2, 0, 0, 24), ExtraFormat::Targa},
        {"tga_rle_mapped", targaHeader(1, 9, 256, 24, 8), ExtraFormat::Targa},
        {"tga_grey_alpha", targaHeader(0, 3, 0, 0, 16, 8), ExtraFormat::Targa},
        {"tga_mapped_without_map", targaHeader(0, 1, 0, 0, 8), ExtraFormat::None},
        {"tga_map_described_but_absent", targaHeader(0, 2, 256, 24, 24), ExtraFormat::None},
        {"tga_bad_depth", targaHeader(0, 2, 0, 0, 12), ExtraFormat::None},
        {"tga_type_4", targaHeader(0, 4, 0, 0, 24), ExtraFormat::None},
        {"pcx", bytes({0x0A, 5, 1, 8, 0, 0, 0, 0, 7, 0, 7, 0, 72, 0, 72, 0}), ExtraFormat::Pcx},
        {"pcx_version_1", bytes({0x0A, 1, 1, 8, 0, 0, 0, 0, 7, 0, 7, 0, 72, 0, 72, 0}), ExtraFormat::None},
        {"pcx_uncompressed", bytes({0x0A, 5, 0, 8, 0, 0, 0, 0, 7, 0, 7, 0, 72, 0, 72, 0}), ExtraFormat::Pcx},
        {"pcx_encoding_2", bytes({0x0A, 5, 2, 8, 0, 0, 0, 0, 7, 0, 7, 0, 72, 0, 72, 0}), ExtraFormat::None},
        {"pcx_window_reversed", bytes({0x0A, 5, 1, 8, 9, 0, 0, 0, 7, 0, 7, 0, 72, 0, 72, 0}),
         ExtraFormat::None},
        {"cut", cutFile(), ExtraFormat::DrHalo},
        {"cut_line_too_short", cutBadLine, ExtraFormat::None},
        {"cut_no_terminator", bytes({4, 0, 1, 0, 0, 0, 2, 0, 0x84, 7}), ExtraFormat::None},
        {"empty", "", ExtraFormat::None},
        {"jpeg", bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0}), ExtraFormat::None},
        {"bmp", QByteArray("BM\x46\0\0\0\0\0\0\0\x36\0\0\0", 14) + QByteArray(56, '\0'), ExtraFormat::None},
        {"ico", bytes({0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0}) + QByteArray(40, '\0'),
         ExtraFormat::None},
        {"cur", bytes({0, 0, 2, 0, 1, 0, 32, 32, 0, 0, 1, 0, 1, 0}) + QByteArray(40, '\0'),
         ExtraFormat::None},
        {"wmf_placeable", QByteArray("\xD7\xCD\xC6\x9A\0\0\0\0\0\0\x40\x01\xF0\0", 14) + QByteArray(40, '\0'),
         ExtraFormat::None},
        {"wmf_plain", bytes({1, 0, 9, 0, 0, 3, 0x20, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}), ExtraFormat::None},
        {"emf", bytes({1, 0, 0, 0, 0x6C, 0, 0, 0}) + QByteArray(100, '\0'), ExtraFormat::None},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(kindName(recognizeExtraFormat(c.head)), kindName(c.kind)) << c.name;
}

TEST(Recognition, OnlyTheFirstBytesAreLookedAt) {
    // The array is longer than the head that recognition examines, while the mark still lies
    // within it, so the extra 100 bytes must not disturb the result.
    QByteArray pcd(kRecognitionBytes + 100, '\0');
    pcd.replace(2048, 7, "PCD_IPI");
    EXPECT_EQ(recognizeExtraFormat(pcd), ExtraFormat::PhotoCD);
    // A Dr Halo file whose first line only ends past the head is not taken.
    QByteArray longLine = bytes({4, 0, 1, 0, 0, 0, 0x00, 0x10}); // a line of 4096 bytes
    // With 5000 bytes supplied, the file does hold the whole line; it is not simply a truncated
    // file.
    longLine += QByteArray(5000, '\x01');
    EXPECT_EQ(recognizeExtraFormat(longLine), ExtraFormat::None);
}

// The result of save is not checked here. An encoder that writes nothing leaves the array empty,
// so callers have to test for that. A quality of -1 asks Qt for the format's default.
QByteArray encoded(const QImage& image, const char* format, int quality = -1) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return out;
}

// Saving copies metadata only for sources that no extra-format reader
// takes: whatever a JPEG, bitmap or icon holds, recognition must say None.
TEST(Recognition, JpegBitmapAndIconFilesAreNeverTaken) {
    int files = 0;
    // Dimensions end up in the header bytes that recognition reads, so the sizes mix very small
    // values with ones on both sides of 256, where a second byte comes into use.
    for (int width : {1, 2, 3, 7, 16, 33, 64, 255, 256, 300})
        for (int height : {1, 2, 9, 16, 48, 256, 301}) {
            const QImage picture = testPattern(width, height, (width + height) % 2 == 0);
            // The same picture in several pixel formats varies the depth and colour table written
            // to the bitmap header, not just the pixels.
            const QImage variants[] = {picture.convertToFormat(QImage::Format_RGB32),
                                       picture.convertToFormat(QImage::Format_Indexed8),
                                       picture.convertToFormat(QImage::Format_Mono), picture};
            for (const QImage& v : variants) {
                // JPEG quality varies with the size between 10 and 99, which changes the
                // quantisation tables near the start of the file: 33 x 9 gives 10 + 297 % 90 = 37.
                for (const QByteArray& file :
                     {encoded(v, "BMP"), encoded(v, "JPEG", 10 + (width * height) % 90)}) {
                    // Empty data is also recognised as None, so without this check a failed
                    // encoding would pass unnoticed.
                    ASSERT_FALSE(file.isEmpty());
                    EXPECT_EQ(recognizeExtraFormat(file), ExtraFormat::None) << width << "x" << height;
                    ++files;
                }
                // An icon directory entry stores each dimension in one byte, with 0 standing for
                // 256, so larger pictures are left out.
                if (width <= 256 && height <= 256) {
                    const QByteArray ico = encoded(v, "ICO");
                    // Icon writing depends on an image plugin; where it yields nothing the check
                    // is skipped, and icons are not counted in files.
                    if (!ico.isEmpty()) {
                        EXPECT_EQ(recognizeExtraFormat(ico), ExtraFormat::None) << width << "x" << height;
                    }
                }
            }
        }
    // Ten widths, seven heights, four variants and two encodings make 560 files. The bound catches
    // lists being cut down until the test proves little.
    EXPECT_GT(files, 500);
}

// Ties the fixture builders to recognition: a builder whose header drifted from what the
// recogniser accepts would fail here, even if the matching reader still decoded its files.
TEST(Recognition, OurOwnReadersFixturesAreRecognised) {
    PsdLayout psd;
    psd.width = psd.height = 2;
    psd.planes = std::vector<Bytes>(3, Bytes(4, 0));
    PspLayout psp;
    // No layers are added, so the header alone has to be enough for recognition.
    psp.width = psp.height = 2;
    EXPECT_EQ(recognizeExtraFormat(buildPsd(psd)), ExtraFormat::Photoshop);
    EXPECT_EQ(recognizeExtraFormat(buildPsp(psp)), ExtraFormat::PaintShopPro);
    EXPECT_EQ(recognizeExtraFormat(buildCel(3, 1, Bytes(768, 1), Bytes(3, 0))), ExtraFormat::Autodesk);
    // The container embeds bytes that begin like a TIFF, yet the outer kind must win.
    EXPECT_EQ(recognizeExtraFormat(buildDosEps("%!PS", {}, "II*\0")), ExtraFormat::Eps);
}

// Files written by GraphicsMagick (and ImageMagick for icons): each extra
// kind is recognised as itself, the others as nothing.
TEST(Recognition, FilesWrittenByReferenceToolsAreSortedOut) {
    REQUIRE_TOOLS("gm");
    // The directory and all files written into it are removed when the test ends, including after
    // a failed assertion.
    QTemporaryDir dir;
    const QString source = dir.filePath("pattern.png");
    ASSERT_TRUE(testPattern(45, 31, true).save(source));
    // The prefix before the colon in each output tells gm which encoder to use, so the choice does
    // not hang on the extension: "ept:a.eps" and "bmp3:c.bmp" rely on it.
    const struct {
        const char* name;
        QStringList options;
        const char* output;
        ExtraFormat kind;
    } cases[] = {
        {"tga", {}, "tga:a.tga", ExtraFormat::Targa},
        {"tga_rle", {"-compress", "RLE"}, "tga:b.tga", ExtraFormat::Targa},
        {"tga_grey", {"-type", "Grayscale"}, "tga:c.tga", ExtraFormat::Targa},
        {"tga_palette", {"-type", "Palette"}, "tga:d.tga", ExtraFormat::Targa},
        {"tga_palette_rle", {"-type", "Palette", "-compress", "RLE"}, "tga:e.tga", ExtraFormat::Targa},
        {"pcx", {}, "pcx:a.pcx", ExtraFormat::Pcx},
        {"pcx_palette", {"-type", "Palette"}, "pcx:b.pcx", ExtraFormat::Pcx},
        {"pcx_bilevel", {"-monochrome"}, "pcx:c.pcx", ExtraFormat::Pcx},
        {"sgi", {}, "sgi:a.sgi", ExtraFormat::Sgi},
        {"sgi_rle", {"-compress", "RLE"}, "sgi:b.sgi", ExtraFormat::Sgi},
        {"pbm", {"-monochrome"}, "pbm:a.pbm", ExtraFormat::PortableMap},
        {"pgm_plain", {"-compress", "None"}, "pgm:b.pgm", ExtraFormat::PortableMap},
        {"ppm", {}, "ppm:c.ppm", ExtraFormat::PortableMap},
        {"tiff", {}, "tiff:a.tif", ExtraFormat::Tiff},
        {"png", {}, "png:a.png", ExtraFormat::Png},
        {"ept", {}, "ept:a.eps", ExtraFormat::Eps},
        {"jpeg", {}, "jpeg:a.jpg", ExtraFormat::None},
        {"jpeg_progressive", {"-interlace", "Line"}, "jpeg:b.jpg", ExtraFormat::None},
        {"bmp", {}, "bmp:a.bmp", ExtraFormat::None},
        {"bmp2", {}, "bmp2:b.bmp", ExtraFormat::None},
        {"bmp3", {}, "bmp3:c.bmp", ExtraFormat::None},
    };
    for (const auto& c : cases) {
        // Inserts the directory after the prefix: "tga:a.tga" becomes "tga:", the directory, then
        // "/a.tga". Each output must therefore contain exactly one colon.
        const QString out = QString(c.output).replace(":", ":" + dir.path() + "/");
        // One failed conversion is reported and passed over, so the remaining formats are still
        // checked.
        if (!runTool("gm", QStringList{"convert", source} + c.options + QStringList{out})) {
            ADD_FAILURE() << c.name << ": gm failed";
            continue;
        }
        // Takes everything after the first colon, which drops the encoder prefix and leaves the
        // path, even if the directory itself contained a colon.
        const QByteArray file = readAll(out.section(':', 1));
        EXPECT_STREQ(kindName(recognizeExtraFormat(file)), kindName(c.kind)) << c.name;
    }
    if (optionalTool(kImageMagick)) {
        const QString ico = dir.filePath("a.ico");
        // Puts four sizes into one icon, so its directory has several entries, unlike the single
        // pictures encoded through Qt above.
        ASSERT_TRUE(runTool(kImageMagick, {source, "-define", "icon:auto-resize=16,32,48,256", ico}));
        EXPECT_EQ(recognizeExtraFormat(readAll(ico)), ExtraFormat::None);
    }
}

// Every file of the shared collection: each extra kind's samples as their
// kind, and every JPEG, bitmap, icon and metafile as nothing.
TEST(Recognition, SharedCollection) {
    const QString root = sharedTestData();
    REQUIRE_SAMPLE(root + "/formats");
    // The expected kind comes from the extension alone, so a misnamed sample would fail. Camera
    // raw files such as cr2, nef and dng are built on TIFF and are expected as Tiff; mpo holds
    // JPEG pictures and so belongs with None.
    const std::map<QString, ExtraFormat> byExtension{
        {"rla", ExtraFormat::AliasWavefront},
        {"cel", ExtraFormat::Autodesk},
        {"pic", ExtraFormat::Autodesk},
        {"cut", ExtraFormat::DrHalo},
        {"pcd", ExtraFormat::PhotoCD},
        {"psp", ExtraFormat::PaintShopPro},
        {"pspimage", ExtraFormat::PaintShopPro},
        {"psd", ExtraFormat::Photoshop},
        {"pbm", ExtraFormat::PortableMap},
        {"pgm", ExtraFormat::PortableMap},
        {"ppm", ExtraFormat::PortableMap},
        {"pnm", ExtraFormat::PortableMap},
        {"png", ExtraFormat::Png},
        {"eps", ExtraFormat::Eps},
        {"sgi", ExtraFormat::Sgi},
        {"rgb", ExtraFormat::Sgi},
        {"bw", ExtraFormat::Sgi},
        {"tif", ExtraFormat::Tiff},
        {"tiff", ExtraFormat::Tiff},
        {"cr2", ExtraFormat::Tiff},
        {"nef", ExtraFormat::Tiff},
        {"dng", ExtraFormat::Tiff},
        {"tga", ExtraFormat::Targa},
        {"pcx", ExtraFormat::Pcx},
        {"jpg", ExtraFormat::None},
        {"jpeg", ExtraFormat::None},
        {"mpo", ExtraFormat::None},
        {"bmp", ExtraFormat::None},
        {"dib", ExtraFormat::None},
        {"ico", ExtraFormat::None},
        {"cur", ExtraFormat::None},
        {"wmf", ExtraFormat::None},
        {"emf", ExtraFormat::None},
    };
    int checked = 0, mustBeNone = 0;
    // The loop has no increment because it.next() both returns the path and advances.
    for (QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        // Lowercasing lets "TGA" and "tga" share one entry.
        const auto kind = byExtension.find(QFileInfo(path).suffix().toLower());
        // Files with an extension outside the table, such as notes or licences, carry no
        // expectation and are not counted.
        if (kind == byExtension.end())
            continue;
        EXPECT_STREQ(kindName(recognizeFile(path)), kindName(kind->second)) << path.toStdString();
        ++checked;
        if (kind->second == ExtraFormat::None)
            ++mustBeNone;
    }
    // Both floors keep a missing or nearly empty collection from passing without having checked
    // anything. The files expected as None have their own floor, so a tree full of extra formats
    // cannot hide their absence.
    EXPECT_GT(checked, 100);
    EXPECT_GT(mustBeNone, 50);
}

TEST(Recognition, UnreadableFileIsAnError) {
    // A file that cannot be opened must throw rather than return None, so that callers can tell it
    // from a readable file of no extra kind. The test relies on this name not existing in the
    // temporary folder.
    EXPECT_THROW(recognizeFile(QDir::temp().filePath("bordalys-no-such-file.psd")), Error);
}

} // namespace
