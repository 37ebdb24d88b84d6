// JPEG files cut short, corrupted or made to burn time. The progressive files
// with many scans are written by libjpeg itself (it comes with the core).

#include "codecs/jpeg_decoder.h"
#include "codecs/jpeg_segments.h"
#include "codecs/picture_loader.h"
#include "tool_support.h"
#include "util/error.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <vector>

using namespace bordalys;
using namespace bordalys::test;

namespace {

// A 160 x 120 photo-like source, so that the scans span many MCUs.
QByteArray cjpeg(const QTemporaryDir& dir, const QStringList& options) {
    const QString big = dir.filePath("big.ppm");
    // The ! forces the exact size: with cjpeg's default 16 x 16 MCUs, 10 x 8 of them cover it.
    runTool("gm", {"convert", makeSourcePicture(dir), "-resize", "160x120!", "-depth", "8", big});
    return runTool("cjpeg", options + QStringList{big});
}

std::vector<qsizetype> scanOffsets(const QByteArray& jpeg) {
    // In entropy-coded data an FF is followed by 00 or a restart marker, so
    // FF DA is always a scan header.
    std::vector<qsizetype> offsets;
    for (qsizetype at = jpeg.indexOf("\xFF\xDA"); at >= 0; at = jpeg.indexOf("\xFF\xDA", at + 2))
        offsets.push_back(at);
    return offsets;
}

// An empty string means the data decoded. Only Error is caught, so another exception still fails
// the calling test.
QString errorOf(QByteArrayView data) {
    try {
        decodeJpeg(data, DecodeLimits{});
    } catch (const Error& e) {
        return e.message();
    }
    return {};
}

TEST(JpegDamage, CutInsideTheHeadersIsRefused) {
    REQUIRE_TOOLS("gm", "cjpeg");
    QTemporaryDir dir;
    const QByteArray jpeg = cjpeg(dir, {"-quality", "90"});
    const JpegHeader header = readJpegHeader(jpeg);
    ASSERT_TRUE(header.complete);
    const qsizetype sos = header.scanOffset;
    // The cuts go from an empty file to sos + 4, which still ends inside the scan header: no pixel
    // data is ever reached.
    for (qsizetype length :
         {qsizetype(0), qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(11), sos / 2, sos - 1, sos + 4})
        EXPECT_FALSE(errorOf(QByteArrayView(jpeg).first(length)).isEmpty()) << "cut at " << length;
}

TEST(JpegDamage, BaselineCutInItsDataDecodesItsTopRows) {
    REQUIRE_TOOLS("gm", "cjpeg");
    QTemporaryDir dir;
    const QByteArray jpeg = cjpeg(dir, {"-quality", "90"});
    const QImage whole = decodeJpeg(jpeg, DecodeLimits{});
    const qsizetype sos = readJpegHeader(jpeg).scanOffset;
    // Keeps half of what follows sos: with sos at 600 in a file of 5600 bytes, 600 + 2500 = 3100
    // bytes stay.
    const QImage cut = decodeJpeg(QByteArrayView(jpeg).first(sos + (jpeg.size() - sos) / 2), DecodeLimits{});
    ASSERT_EQ(cut.size(), whole.size());
    EXPECT_EQ(cut.copy(0, 0, whole.width(), 16), whole.copy(0, 0, whole.width(), 16));
}

TEST(JpegDamage, ProgressiveCutInItsDataIsRefused) {
    REQUIRE_TOOLS("gm", "cjpeg");
    QTemporaryDir dir;
    const QByteArray jpeg = cjpeg(dir, {"-progressive"});
    const std::vector<qsizetype> scans = scanOffsets(jpeg);
    ASSERT_GE(scans.size(), 3u);
    // Two whole scans and the start of a third could give a coarse picture, yet unlike a cut
    // baseline file this must be an error.
    EXPECT_TRUE(errorOf(QByteArrayView(jpeg).first(scans[2] + 40)).contains("progressif"));
}

TEST(JpegDamage, ProgressiveWithACorruptScanIsRefused) {
    REQUIRE_TOOLS("gm", "cjpeg", "djpeg");
    QTemporaryDir dir;
    QByteArray jpeg = cjpeg(dir, {"-progressive"});
    const std::vector<qsizetype> scans = scanOffsets(jpeg);
    ASSERT_GE(scans.size(), 2u);
    // Garbage (never FF, so no marker appears) over the first scan's data.
    const qsizetype data = scans[0] + 2 + ((uchar(jpeg[scans[0] + 2]) << 8) | uchar(jpeg[scans[0] + 3]));
    // data is the scan marker plus 2 plus the segment length, which counts its own two bytes: a
    // length of 12 puts the data 14 bytes after FF. The loop writes at most 200 bytes and stops
    // short of the second scan header; the remainder never exceeds 250, hex FA.
    for (qsizetype i = data; i < std::min(data + 200, scans[1] - 1); ++i)
        jpeg[i] = char((i * 37) % 251);
    const QString corrupt = dir.filePath("corrupt.jpg");
    writeFile(corrupt, jpeg);
    QByteArray warnings;
    // djpeg serves as a witness: had the garbage decoded without a warning, the refusal below
    // would prove nothing.
    runToolWithErrors("djpeg", {"-outfile", "/dev/null", corrupt}, &warnings);
    ASSERT_FALSE(warnings.isEmpty()) << "djpeg should find this file corrupt";

    EXPECT_TRUE(errorOf(jpeg).contains("progressif"));
}

// A progressive file of 16 x 16 pixels sent in single-coefficient bands,
// each refined bit by bit: 11 scans a band and a component.
QByteArray manyScanJpeg(int components) {
    constexpr int kTopBit = 10; // the deepest successive approximation libjpeg allows for 8-bit data
    std::vector<jpeg_scan_info> script;
    for (int c = 0; c < components; ++c)
        for (int band = 0; band < 64; ++band)
            for (int al = kTopBit; al >= 0; --al) {
                jpeg_scan_info s{};
                s.comps_in_scan = 1;
                s.component_index[0] = c;
                s.Ss = s.Se = band;
                // Ah names the bit position the previous pass reached: the first pass has Ah 0, Al
                // 10, the next Ah 10, Al 9, down to Ah 1, Al 0.
                s.Ah = al == kTopBit ? 0 : al + 1;
                s.Al = al;
                script.push_back(s);
            }

    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates one itself and grows it; the caller frees it.
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = cinfo.image_height = 16;
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // Has to follow jpeg_set_defaults, which clears the script. libjpeg keeps the pointer, so the
    // vector must live until the compression ends.
    cinfo.scan_info = script.data();
    cinfo.num_scans = int(script.size());
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(16 * components);
    for (int y = 0; y < 16; ++y) {
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = static_cast<unsigned char>(i * 13 + y * 29);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Has to follow jpeg_finish_compress, which settles out and size, and come before the buffer
    // is freed.
    QByteArray jpeg(reinterpret_cast<const char*>(out), qsizetype(size));
    std::free(out);
    return jpeg;
}

TEST(JpegDamage, ScansAreCountedUpToTheLimit) {
    const QByteArray grey = manyScanJpeg(1); // 704 scans
    // 704 is 64 bands x 11 passes; the two counts must lie on either side of the limit for this
    // test to mean anything.
    ASSERT_LT(scanOffsets(grey).size(), size_t(kMaxJpegScans));
    EXPECT_EQ(decodeJpeg(grey, DecodeLimits{}).size(), QSize(16, 16));

    const QByteArray colour = manyScanJpeg(3); // 2112 scans, each valid
    ASSERT_GT(scanOffsets(colour).size(), size_t(kMaxJpegScans));
    // The rest needs no tool, so a missing djpeg skips just this check that the file is valid and
    // the scan count is the sole reason to refuse.
    if (haveTool("djpeg")) {
        QTemporaryDir dir;
        writeFile(dir.filePath("scans.jpg"), colour);
        QByteArray warnings;
        runToolWithErrors("djpeg", {"-outfile", "/dev/null", dir.filePath("scans.jpg")}, &warnings);
        ASSERT_TRUE(warnings.isEmpty()) << "djpeg finds the file damaged: " << warnings.toStdString();
    }
    EXPECT_TRUE(errorOf(colour).contains("passes"));
}

TEST(JpegDamage, ReachesTheUserAsAnErrorNamingTheFile) {
    REQUIRE_TOOLS("gm", "cjpeg");
    QTemporaryDir dir;
    const QString path = dir.filePath("coupée.jpg");
    writeFile(path, cjpeg(dir, {}).first(100));
    try {
        loadPicture(path);
        FAIL() << "a cut header must not decode";
    } catch (const Error& e) {
        // The loader has to put the path in front, accent included, and keep the decoder's own
        // reason after it.
        EXPECT_TRUE(e.message().startsWith(QString::fromUtf8("Impossible de lire l'image « %1 »").arg(path)))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("JPEG")) << e.message().toStdString();
    }
}

} // namespace
