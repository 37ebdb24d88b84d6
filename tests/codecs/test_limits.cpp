// The pixel budget: headers that lie about their size are refused before a
// pixel is allocated, and the budget is a setting the message names.

#include "codecs/picture_loader.h"
#include "lying_files.h"
#include "tool_support.h"
#include "util/error.h"

#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

using namespace bordalys;
using namespace bordalys::test;

namespace {

quint32 crc32(QByteArrayView data) {
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : data) {
        crc ^= uchar(byte);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray gmFile(const QTemporaryDir& dir, const QString& coder, const QString& name) {
    const QString path = dir.filePath(name);
    runTool("gm", {"convert", makeSourcePicture(dir), coder + ":" + path});
    return readFile(path);
}

// A small file made by GraphicsMagick whose header is then made to claim
// another size (clamped to what its fields can hold).
struct LyingHeader {
    const char* name;
    const char* fileName;
    std::function<QByteArray(const QTemporaryDir&, quint32 width, quint32 height)> make;
    const char* tool = "gm"; // that makes the small file
};

// Every "ispe" box (the image's and its tiles') claims that size: what a
// HEIF reader is told before it decodes.
QByteArray heifClaiming(const QTemporaryDir& dir, const QString& name, quint32 w, quint32 h) {
    const QString path = dir.filePath(name), png = dir.filePath("small.png");
    runTool("gm", {"convert", makeSourcePicture(dir), "PNG:" + png});
    runTool("heif-enc", {"-q", "50", png, "-o", path});
    QByteArray d = readFile(path);
    for (qsizetype at = d.indexOf("ispe"); at >= 0; at = d.indexOf("ispe", at + 4)) {
        putBig<quint32>(d, at + 8, w);
        putBig<quint32>(d, at + 12, h);
    }
    return d;
}

// A JPEG XL codestream that is a header alone: the size (each side minus 1
// in 30 bits at most, bits written low first) and default metadata. That is
// all a reader learns before the first frame.
QByteArray jxlClaiming(quint32 w, quint32 h) {
    QByteArray bytes("\xFF\x0A", 2);
    int bit = 0;
    const auto put = [&](quint32 value, int count) {
        for (int i = 0; i < count; ++i, ++bit) {
            if (bit % 8 == 0)
                bytes.append('\0');
            bytes[bytes.size() - 1] = char(uchar(bytes.back()) | ((value >> i) & 1) << (bit % 8));
        }
    };
    const auto side = [&](quint32 v) { // U32(Bits(9), Bits(13), Bits(18), Bits(30)) + 1
        const int widths[] = {9, 13, 18, 30};
        for (int selector = 0; selector < 4; ++selector)
            if (v - 1 < (quint32(1) << widths[selector]) || selector == 3) {
                put(quint32(selector), 2);
                put(v - 1, widths[selector]);
                return;
            }
    };
    put(0, 1); // not a small size
    side(h);
    put(0, 3); // no ratio: the width follows
    side(w);
    put(1, 1); // all metadata default
    return bytes + QByteArray(16, '\0');
}

quint16 field16(quint32 v, quint32 most = 65535) {
    return quint16(std::min(v, most));
}

const std::vector<LyingHeader>& lyingHeaders() {
    static const std::vector<LyingHeader> cases{
        {"jpeg", "huge.jpg",
         [](const QTemporaryDir& dir, quint32 w, quint32 h) {
             QByteArray d = gmFile(dir, "JPEG", "small.jpg");
             const qsizetype sof = d.indexOf("\xFF\xC0");
             putBig<quint16>(d, sof + 5, field16(h, 65000)); // libjpeg itself refuses over 65500
             putBig<quint16>(d, sof + 7, field16(w, 65000));
             return d;
         }},
        {"png", "huge.png",
         [](const QTemporaryDir& dir, quint32 w, quint32 h) {
             QByteArray d = gmFile(dir, "PNG", "small.png");
             putBig<quint32>(d, 16, w);
             putBig<quint32>(d, 20, h);
             putBig<quint32>(d, 29, crc32(QByteArrayView(d).sliced(12, 17)));
             return d;
         }},
        {"bmp", "huge.bmp",
         [](const QTemporaryDir& dir, quint32 w, quint32 h) {
             QByteArray d = gmFile(dir, "BMP3", "small.bmp");
             putLittle<qint32>(d, 18, qint32(w));
             putLittle<qint32>(d, 22, qint32(h));
             return d;
         }},
        {"ppm", "huge.ppm",
         [](const QTemporaryDir&, quint32 w, quint32 h) {
             return QString("P6\n%1 %2\n255\n").arg(w).arg(h).toLatin1() + QByteArray(64, '\x7f');
         }},
        {"tiff", "huge.tif",
         [](const QTemporaryDir&, quint32 w, quint32 h) { return greyStripTiff(w, h, 16); }},
        {"tga", "huge.tga",
         [](const QTemporaryDir& dir, quint32 w, quint32 h) {
             QByteArray d = gmFile(dir, "TGA", "small.tga");
             putLittle<quint16>(d, 12, field16(w));
             putLittle<quint16>(d, 14, field16(h));
             return d;
         }},
        {"sgi", "huge.sgi",
         [](const QTemporaryDir& dir, quint32 w, quint32 h) {
             QByteArray d = gmFile(dir, "SGI", "small.sgi");
             putBig<quint16>(d, 6, field16(w));
             putBig<quint16>(d, 8, field16(h));
             return d;
         }},
        {"pcx", "huge.pcx",
         [](const QTemporaryDir& dir, quint32 w, quint32 h) {
             QByteArray d = gmFile(dir, "PCX", "small.pcx");
             putLittle<quint16>(d, 8, field16(w - 1, 65534)); // the last column and row
             putLittle<quint16>(d, 10, field16(h - 1, 65534));
             putLittle<quint16>(d, 66, field16(w + (w & 1))); // bytes a plane line, even
             return d;
         }},
        {"heic", "huge.heic",
         [](const QTemporaryDir& dir, quint32 w, quint32 h) { return heifClaiming(dir, "small.heic", w, h); },
         "heif-enc"},
        {"avif", "huge.avif",
         [](const QTemporaryDir& dir, quint32 w, quint32 h) { return heifClaiming(dir, "small.avif", w, h); },
         "heif-enc"},
        {"webp", "huge.webp",
         [](const QTemporaryDir& dir, quint32 w, quint32 h) {
             // An animation's canvas (24 bits a side, less one) is what a
             // reader allocates; a still picture's must match its frame,
             // which libwebp checks itself.
             const QString first = dir.filePath("first.png"), second = dir.filePath("second.png");
             const QString path = dir.filePath("small.webp");
             runTool("gm", {"convert", makeSourcePicture(dir), "PNG:" + first});
             runTool("gm", {"convert", first, "-negate", "PNG:" + second}); // two frames stay two
             runTool("img2webp", {"-lossy", first, second, "-o", path});
             QByteArray d = readFile(path);
             const qsizetype vp8x = d.indexOf("VP8X");
             for (const auto& [at, v] : {std::pair{vp8x + 12, w - 1}, std::pair{vp8x + 15, h - 1}})
                 for (int i = 0; i < 3; ++i)
                     d[at + i] = char((v >> (8 * i)) & 0xFF);
             return d;
         },
         "img2webp"},
        {"jxl", "huge.jxl", [](const QTemporaryDir&, quint32 w, quint32 h) { return jxlClaiming(w, h); }},
    };
    return cases;
}

class LyingHeaderTest : public ::testing::TestWithParam<LyingHeader> {};

// Sets the picture loader's budget for one test.
class ScopedBudget {
public:
    explicit ScopedBudget(int64_t pixels) : saved_(pictureLimits()) { pictureLimits().maxPixels = pixels; }
    ~ScopedBudget() { pictureLimits() = saved_; }

private:
    DecodeLimits saved_;
};

TEST_P(LyingHeaderTest, IsRefusedBeforeAllocating) {
    REQUIRE_TOOLS("gm", GetParam().tool);
    QTemporaryDir dir;
    const QString path = dir.filePath(GetParam().fileName);
    const long before = peakResidentKilobytes();
    {
        // Over the budget but under every library's own ceiling: our check
        // is what refuses.
        const ScopedBudget budget(100'000'000);
        writeFile(path, GetParam().make(dir, 15000, 15000));
        const QString message = loadError(path);
        EXPECT_TRUE(message.contains(QString::fromUtf8("dépasse la limite de 100 mégapixels")))
            << message.toStdString();
    }
    // Absurd: whoever refuses, it is refused.
    writeFile(path, GetParam().make(dir, 100000, 100000));
    EXPECT_FALSE(loadError(path).isEmpty());
    EXPECT_LT(peakResidentKilobytes() - before, 256 * 1024) << "the refusals touched memory";
}

INSTANTIATE_TEST_SUITE_P(Decoders, LyingHeaderTest, ::testing::ValuesIn(lyingHeaders()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PixelBudget, IsASettingAndTheMessageSaysSo) {
    REQUIRE_TOOLS("gm");
    QTemporaryDir dir;
    const ScopedBudget budget(1'000'000);
    // One file per decoder family: Qt, libjpeg, GraphicsMagick.
    for (const char* coder : {"PNG", "JPEG", "TGA"}) {
        const QString over = dir.filePath(QString("over.%1").arg(coder).toLower().replace("jpeg", "jpg"));
        const QString at = dir.filePath(QString("at.%1").arg(coder).toLower().replace("jpeg", "jpg"));
        runTool("gm", {"convert", "-size", "1001x1000", "xc:#808080", QString(coder) + ":" + over});
        runTool("gm", {"convert", "-size", "1000x1000", "xc:#808080", QString(coder) + ":" + at});

        const QString message = loadError(over);
        EXPECT_TRUE(message.contains(over)) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8("dépasse la limite de 1 mégapixels")))
            << message.toStdString();
        EXPECT_EQ(loadPicture(at).size(), QSize(1000, 1000)) << coder;
    }
}

TEST(PixelBudget, RaisesQtsOwnAllocationLimit) {
    // Qt's default would refuse a 6000 x 6000 PNG (144 MB in ARGB32).
    REQUIRE_TOOLS("gm");
    QTemporaryDir dir;
    const QString path = dir.filePath("large.png");
    runTool("gm", {"convert", "-size", "6000x6000", "xc:#336699", "PNG:" + path});
    EXPECT_EQ(loadPicture(path).size(), QSize(6000, 6000));
}

} // namespace
