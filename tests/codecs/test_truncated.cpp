// A header that lies about a size within the pixel budget, over data that
// cannot hold such a picture: refused as truncated before anything of that
// size is allocated, each in a process of its own (load_probe) where the
// time and the peak memory of the refusal are measured.

#include "cli_run.h"
#include "codecs/jpeg_decoder.h"
#include "codecs/picture_loader.h"
#include "lying_files.h"
#include "process_run.h"
#include "tool_support.h"
#include "util/error.h"

#include <QBuffer>
#include <QImageWriter>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>
#include <random>

using namespace bordalys;
using namespace bordalys::test;

namespace {

// A small file made by GraphicsMagick (`target` is "CODER:name").
QByteArray gmSmall(const QTemporaryDir& dir, const QStringList& options, const QString& target) {
    const QString path = dir.filePath(target.section(':', 1));
    runTool("gm", QStringList{"convert", makeSourcePicture(dir)} + options +
                      QStringList{target.section(':', 0, 0) + ":" + path});
    return readFile(path);
}

// The frame header (SOF0 or SOF2) made to claim width x height.
QByteArray jpegClaiming(QByteArray d, char sof, quint16 w, quint16 h) {
    const qsizetype at = d.indexOf(QByteArray("\xFF", 1) + sof);
    EXPECT_GT(at, 0);
    putBig<quint16>(d, at + 5, h);
    putBig<quint16>(d, at + 7, w);
    return d;
}

quint32 crc32(QByteArrayView data) {
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : data) {
        crc ^= uchar(byte);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A 2-colour RLE8 bitmap, as small as a header and a palette can be: one run
// and the end of the bitmap, under a header claiming 16000 x 16000.
QByteArray rleBitmap() {
    QByteArray d("BM", 2);
    d.resize(14 + 40 + 8, '\0');
    putLittle<quint32>(d, 10, 14 + 40 + 8);
    putLittle<quint32>(d, 14, 40);
    putLittle<qint32>(d, 18, 16000);
    putLittle<qint32>(d, 22, 16000);
    putLittle<quint16>(d, 26, 1);
    putLittle<quint16>(d, 28, 8);
    putLittle<quint32>(d, 30, 1); // BI_RLE8
    putLittle<quint32>(d, 46, 2);
    d += QByteArray("\xFF\x01\x00\x00\x00\x01", 6); // 255 pixels, end of line, end of bitmap
    putLittle<quint32>(d, 2, quint32(d.size()));
    return d;
}

struct LyingFile {
    const char* name;
    const char* fileName;
    std::function<QByteArray(const QTemporaryDir&)> make;
};

const std::vector<LyingFile>& lyingFiles() {
    static const std::vector<LyingFile> files{
        {"jpeg", "claims.jpg",
         [](const QTemporaryDir& dir) {
             return jpegClaiming(gmSmall(dir, {"-quality", "90"}, "JPEG:small.jpg"), '\xC0', 19999, 19999);
         }},
        {"progressive_jpeg", "claims.jpeg",
         [](const QTemporaryDir& dir) {
             return jpegClaiming(gmSmall(dir, {"-interlace", "Line"}, "JPEG:small.jpg"), '\xC2', 19999,
                                 19999);
         }},
        {"bmp", "claims.bmp",
         [](const QTemporaryDir& dir) {
             QByteArray d = gmSmall(dir, {}, "BMP3:small.bmp");
             putLittle<qint32>(d, 18, 16000);
             putLittle<qint32>(d, 22, 16000);
             return d;
         }},
        {"bmp_rle", "claims.rle", [](const QTemporaryDir&) { return rleBitmap(); }},
        {"tga", "claims.tga",
         [](const QTemporaryDir& dir) {
             QByteArray d = gmSmall(dir, {"-compress", "None"}, "TGA:small.tga");
             putLittle<quint16>(d, 12, 16000);
             putLittle<quint16>(d, 14, 16000);
             return d;
         }},
        {"tga_rle", "claims.icb",
         [](const QTemporaryDir&) {
             QByteArray d(18, '\0'); // run-length true colour, 24 bits
             d[2] = 10;
             putLittle<quint16>(d, 12, 16000);
             putLittle<quint16>(d, 14, 16000);
             d[16] = 24;
             for (int i = 0; i < 16; ++i)
                 d += QByteArray("\xFF\x10\x20\x30", 4); // 128 pixels each
             return d;
         }},
        {"pcx", "claims.pcx",
         [](const QTemporaryDir& dir) {
             QByteArray d = gmSmall(dir, {}, "PCX:small.pcx");
             putLittle<quint16>(d, 8, 15999);
             putLittle<quint16>(d, 10, 15999);
             putLittle<quint16>(d, 66, 16000);
             return d;
         }},
        {"sgi", "claims.sgi",
         [](const QTemporaryDir& dir) {
             QByteArray d = gmSmall(dir, {}, "SGI:small.sgi");
             putBig<quint16>(d, 6, 16000);
             putBig<quint16>(d, 8, 16000);
             return d;
         }},
        {"pnm", "claims.ppm",
         [](const QTemporaryDir&) { return QByteArray("P6\n16000 16000\n255\n") + QByteArray(64, '\x7f'); }},
        {"pgm_plain", "claims.pgm",
         [](const QTemporaryDir&) { return QByteArray("P2\n16000 16000\n255\n") + QByteArray("1 2 3 4\n"); }},
        {"tiff", "claims.tif", [](const QTemporaryDir&) { return greyStripTiff(16000, 16000, 64); }},
        {"fax_tiff", "claims.fax", [](const QTemporaryDir&) { return greyStripTiff(16000, 16000, 64); }},
        {"png", "claims.png",
         [](const QTemporaryDir& dir) {
             QByteArray d = gmSmall(dir, {}, "PNG:small.png");
             putBig<quint32>(d, 16, 16000);
             putBig<quint32>(d, 20, 16000);
             putBig<quint32>(d, 29, crc32(QByteArrayView(d).sliced(12, 17)));
             return d;
         }},
        {"psd", "claims.psd",
         [](const QTemporaryDir&) {
             QByteArray d("8BPS\0\x01", 6);  // version 1, then 6 reserved bytes
             d.resize(26 + 3 * 4 + 2, '\0'); // three empty sections, raw data
             putBig<quint16>(d, 12, 3);
             putBig<quint32>(d, 14, 16000);
             putBig<quint32>(d, 18, 16000);
             putBig<quint16>(d, 22, 8);
             putBig<quint16>(d, 24, 3); // RGB
             return d + QByteArray(64, '\x40');
         }},
    };
    return files;
}

struct Probe {
    qint64 ms = -1, peakBytes = -1;
    QString message;
};

Probe probe(const QString& path) {
    const ProgramRun r = runProgram(BORDALYS_LOAD_PROBE, {path});
    EXPECT_TRUE(r.ok()) << r.err.toStdString();
    const QStringList lines = QString::fromUtf8(r.out).split('\n');
    Probe p;
    if (lines.size() >= 2) {
        const QStringList numbers = lines[0].split(' ');
        p.ms = numbers.value(0).toLongLong();
        p.peakBytes = numbers.value(1).toLongLong();
        p.message = lines[1];
    }
    return p;
}

class LyingFileTest : public ::testing::TestWithParam<LyingFile> {};

TEST_P(LyingFileTest, IsRefusedAsTruncatedQuicklyAndInLittleMemory) {
    REQUIRE_TOOLS("gm");
    QTemporaryDir dir;
    const QString path = dir.filePath(GetParam().fileName);
    writeFile(path, GetParam().make(dir));
    const Probe p = probe(path);
    EXPECT_TRUE(
        p.message.contains(QString::fromUtf8("Le fichier est tronqué : son en-tête annonce une image de ")))
        << p.message.toStdString();
    EXPECT_TRUE(p.message.contains(path)) << p.message.toStdString();
    EXPECT_LT(p.ms, 100);
    EXPECT_GT(p.peakBytes, 0);
    EXPECT_LT(p.peakBytes, qint64(100) << 20);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LyingFileTest, ::testing::ValuesIn(lyingFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

// A photo-like baseline JPEG: gradients and noise all over, so that its data
// spreads evenly over its rows.
QByteArray photoJpeg(int w, int h, bool progressive = false) {
    QImage image(w, h, QImage::Format_RGB32);
    std::mt19937 rng(7);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const uint32_t n = rng();
            line[x] = qRgb(x * 200 / w + int(n & 31), y * 200 / h + int(n >> 8 & 31), int(n >> 16 & 63) + 96);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

} // namespace

// Below 2 megapixels one decompressor decodes the file; above, bands do,
// and give way to one decompressor for the verdict on a cut file.
TEST(CutJpeg, RefusedWhenLessThanHalfItsRowsRemainOpenedWhenMore) {
    QTemporaryDir dir;
    for (const QSize size : {QSize(1600, 1200), QSize(2400, 1500)}) {
        const QByteArray whole = photoJpeg(size.width(), size.height());
        const int h = size.height();
        const struct {
            double kept;
            bool opens;
        } cases[] = {{0.30, false}, {0.45, false}, {0.70, true}, {0.90, true}};
        for (const auto& c : cases) {
            SCOPED_TRACE(QString("%1 x %2 cut at %3").arg(size.width()).arg(h).arg(c.kept).toStdString());
            const QString path = dir.filePath(QString("cut%1.jpg").arg(int(c.kept * 100)));
            writeFile(path, whole.left(qsizetype(whole.size() * c.kept)));
            const QString message = loadError(path);
            if (!c.opens) {
                EXPECT_TRUE(message.contains(QString::fromUtf8("tronqué"))) << message.toStdString();
                continue;
            }
            ASSERT_TRUE(message.isEmpty()) << message.toStdString();
            const Bitmap32 photo = loadPicture(path);
            EXPECT_EQ(photo.size(), size);
            const int rows = jpegRowsBeforeCut(photo.image());
            EXPECT_GT(rows, h * (c.kept - 0.1));
            EXPECT_LT(rows, h * (c.kept + 0.1));
            // The rows after the cut are libjpeg's grey, those before are the photo's.
            EXPECT_EQ(photo.pixel(size.width() / 2, h - 1) & 0xFFFFFF, 0x808080u);
            EXPECT_NE(photo.pixel(size.width() / 2, rows / 2) & 0xFFFFFF, 0x808080u);
            // The status says so, after the original size.
            const CliRun r =
                runCli({"render", path, "--out", dir.filePath("r.png"), "--set", "taillemax=400"});
            ASSERT_EQ(r.status, 0) << r.err.toStdString();
            EXPECT_TRUE(
                r.out.contains(QString::fromUtf8("status2: Taille d'origine de la Photo (L: %1 / H: %2) "
                                                 "= %3 — fichier tronqué : %4 lignes lues sur %2\n")
                                   .arg(size.width())
                                   .arg(h)
                                   .arg(QString::number(double(size.width()) / h, 'f', 3))
                                   .arg(rows)))
                << r.out.toStdString();
        }
        const QString path = dir.filePath("whole.jpg");
        writeFile(path, whole);
        EXPECT_EQ(jpegRowsBeforeCut(loadPicture(path).image()), -1);
        const CliRun r = runCli({"render", path, "--out", dir.filePath("w.png"), "--set", "taillemax=400"});
        EXPECT_FALSE(r.out.contains(QString::fromUtf8("tronqué"))) << r.out.toStdString();
    }
    // A progressive file cut anywhere in its passes is refused, as any
    // damage to one is, and said to be cut.
    const QByteArray progressive = photoJpeg(800, 600, true);
    ASSERT_GT(progressive.indexOf("\xFF\xC2"), 0);
    const QString path = dir.filePath("progressive.jpg");
    writeFile(path, progressive.left(progressive.size() * 7 / 10));
    EXPECT_TRUE(loadError(path).contains(QString::fromUtf8("progressif est tronqué")))
        << loadError(path).toStdString();
}
