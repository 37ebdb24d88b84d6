// Variants of listed kinds that real files use and that the first decoder of
// their kind refuses. Each is made here, by an outside tool or from the
// format's published layout, and must open with the right size and colours;
// each case also checks that the first decoder does refuse it, so that the
// second path is the one shown.

#include "byte_order.h"
#include "codecs/gm_decoder.h"
#include "codecs/picture_loader.h"
#include "codecs/qt_decoder.h"
#include "tool_support.h"
#include "util/error.h"

#include <QtEndian>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

using namespace bordalys;
using namespace bordalys::test;

namespace {

QImage sourceImage(const QString& src) {
    return parseNetpbm(readFile(src));
}

// The Windows bitmap ppmtobmp writes, its 40-byte header cut to the 16 bytes
// (size, width, height, planes, bits) an OS/2 2.x writer may stop at.
QByteArray os2ShortHeader(const QString& src) {
    const QByteArray bmp = runTool("ppmtobmp", {"-windows", src});
    EXPECT_EQ(qFromLittleEndian<quint32>(bmp.constData() + 14), 40u);
    QByteArray out = bmp.left(14) + le32(16) + bmp.mid(18, 12) + bmp.mid(54);
    qToLittleEndian<quint32>(quint32(out.size()), out.data() + 2);
    qToLittleEndian<quint32>(qFromLittleEndian<quint32>(bmp.constData() + 10) - 24, out.data() + 10);
    return out;
}

// 16 bits a pixel, 5-6-5, with the 56-byte header (masks inside it) that
// Adobe's and GIMP's writers use.
QByteArray bmp565(const QImage& picture) {
    const int w = picture.width(), h = picture.height(), stride = (w * 2 + 3) / 4 * 4;
    QByteArray pixels;
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row;
        for (int x = 0; x < w; ++x) {
            const QRgb p = picture.pixel(x, y);
            row += le16((qRed(p) * 31 + 127) / 255 << 11 | (qGreen(p) * 63 + 127) / 255 << 5 |
                        (qBlue(p) * 31 + 127) / 255);
        }
        pixels += row + QByteArray(stride - row.size(), '\0');
    }
    const int offset = 14 + 56;
    QByteArray info = le32(56) + le32(uint32_t(w)) + le32(uint32_t(h)) + le16(1) + le16(16) + le32(3) +
                      le32(uint32_t(pixels.size())) + le32(2835) + le32(2835) + le32(0) + le32(0) +
                      le32(0xF800) + le32(0x07E0) + le32(0x001F) + le32(0);
    return "BM" + le32(uint32_t(offset + pixels.size())) + le32(0) + le32(offset) + info + pixels;
}

// Grey and alpha, 8 bits each: plain (type 3) or in run-length packets
// (type 11) that run across rows, bottom row first.
QByteArray greyAlphaTarga(const QImage& picture, bool rle) {
    const int w = picture.width(), h = picture.height();
    QByteArray header(18, '\0');
    header[2] = char(rle ? 11 : 3);
    qToLittleEndian<quint16>(quint16(w), header.data() + 12);
    qToLittleEndian<quint16>(quint16(h), header.data() + 14);
    header[16] = 16;
    header[17] = 8; // 8 alpha bits, bottom-up
    QByteArray pixels;
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            pixels += char(qRed(picture.pixel(x, y)));
            pixels += char(qAlpha(picture.pixel(x, y)));
        }
    if (!rle)
        return header + pixels;
    QByteArray packets;
    for (qsizetype i = 0; i < pixels.size();) {
        qsizetype run = 1;
        while (i + run * 2 < pixels.size() && run < 128 && pixels.mid(i + run * 2, 2) == pixels.mid(i, 2))
            ++run;
        if (run > 1) {
            packets += char(0x80 | (run - 1));
            packets += pixels.mid(i, 2);
        } else {
            const qsizetype n = std::min<qsizetype>(128, (pixels.size() - i) / 2);
            packets += char(n - 1);
            packets += pixels.mid(i, n * 2);
            run = n;
        }
        i += run * 2;
    }
    return header + packets;
}

QImage greyAlpha(const QImage& picture) {
    QImage out(picture.size(), QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            out.setPixel(x, y, qRgba(qRed(p), qRed(p), qRed(p), qAlpha(p)));
        }
    return out;
}

// GIMP's "aggressive" run lengths: a row identical to the one before shares
// its runs, and no row ends with the zero count.
QByteArray aggressiveSgi(const QImage& picture) {
    const int w = picture.width(), h = picture.height();
    QByteArray header = be16(474) + char(1) + char(1) + be16(3) + be16(w) + be16(h) + be16(3);
    header += QByteArray(512 - header.size(), '\0');
    std::vector<uint32_t> starts, lengths;
    QByteArray data, previous;
    const uint32_t tables = 512 + uint32_t(h) * 3 * 8;
    for (int channel = 0; channel < 3; ++channel)
        for (int y = h - 1; y >= 0; --y) {
            QByteArray row;
            for (int x = 0; x < w; ++x)
                row += char((picture.pixel(x, y) >> (16 - 8 * channel)) & 0xFF);
            QByteArray runs;
            for (int x = 0; x < w;) {
                int n = 1;
                while (x + n < w && n < 127 && row[x + n] == row[x])
                    ++n;
                if (n > 2) {
                    runs += char(n);
                    runs += row[x];
                } else {
                    n = std::min(w - x, 127);
                    runs += char(0x80 | n);
                    runs += row.mid(x, n);
                }
                x += n;
            }
            if (runs == previous) {
                starts.push_back(starts.back());
                lengths.push_back(lengths.back());
                continue;
            }
            starts.push_back(tables + uint32_t(data.size()));
            lengths.push_back(uint32_t(runs.size()));
            data += runs;
            previous = runs;
        }
    QByteArray file = header;
    for (uint32_t s : starts)
        file += be32(s);
    for (uint32_t l : lengths)
        file += be32(l);
    return file + data;
}

// A placeable metafile 100 x 40 pixels at GraphicsMagick's 72 dpi: a frame
// and a word in one of the standard PostScript faces.
QByteArray wmfWithText(const QByteArray& face) {
    const auto record = [](int function, const QByteArray& params) {
        return le32(uint32_t(3 + params.size() / 2)) + le16(function) + params;
    };
    QByteArray logfont = le16(-250) + QByteArray(6, '\0') + le16(400) + QByteArray(8, '\0');
    logfont += face + QByteArray(32 - face.size(), '\0');
    const QByteArray text = "Bordalys";
    const QByteArray records =
        record(0x020B, le16(0) + le16(0)) + record(0x020C, le16(400) + le16(1000)) + record(0x0102, le16(1)) +
        record(0x0209, le32(0)) + record(0x02FB, logfont) + record(0x012D, le16(0)) +
        record(0x0521, le16(int(text.size())) + text + le16(80) + le16(60)) +
        record(0x041B, le16(390) + le16(990) + le16(10) + le16(10)) + le32(3) + le16(0);
    const QByteArray header = le16(1) + le16(9) + le16(0x300) + le32(uint32_t(9 + records.size() / 2)) +
                              le16(1) + le32(28) + le16(0);
    QByteArray placeable =
        le32(0x9AC6CDD7) + le16(0) + le16(0) + le16(0) + le16(1000) + le16(400) + le16(720) + le32(0);
    quint16 sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= qFromLittleEndian<quint16>(placeable.constData() + 2 * i);
    return placeable + le16(sum) + header + records;
}

// Inked pixels inside the frame: only the word puts any there.
int inkInsideTheFrame(const QImage& image) {
    int n = 0;
    for (int y = 4; y < image.height() - 4; ++y)
        for (int x = 4; x < image.width() - 4; ++x)
            n += qGray(image.pixel(x, y)) < 160;
    return n;
}

struct Variant {
    const char* name;
    const char* fileName;
    bool alpha;
    QStringList tools;
    std::function<QByteArray(const QTemporaryDir&, const QString& src)> make;
    std::function<QImage(const QString& src, const QString& out)> reference;
    int tolerance;
    // Throws: the first decoder of the kind refuses the file.
    std::function<void(const QByteArray&)> firstDecoder;
};

void qtReads(const char* format, const QByteArray& data) {
    decodeWithQt(data, format, DecodeLimits{});
}

const std::vector<Variant>& variants() {
    static const std::vector<Variant> cases{
        {"bmp_os2_short_header",
         "picture.bmp",
         false,
         {"ppmtobmp"},
         [](const QTemporaryDir&, const QString& src) { return os2ShortHeader(src); },
         [](const QString& src, const QString&) { return sourceImage(src); },
         0,
         [](const QByteArray& d) {
             try {
                 qtReads("bmp", d);
             } catch (const Error&) {
                 decodeWithGraphicsMagick(d, "BMP", DecodeLimits{});
             }
         }},
        {"bmp_565_v3_header",
         "picture.bmp",
         false,
         {},
         [](const QTemporaryDir&, const QString& src) { return bmp565(sourceImage(src)); },
         // 5 and 6 bits cannot hold 8: the quantisation (up to 4 levels) and
         // GraphicsMagick's widening by shifting (up to 7).
         [](const QString& src, const QString&) { return sourceImage(src); },
         11,
         [](const QByteArray& d) { qtReads("bmp", d); }},
        {"pbm_plain_without_blanks",
         "picture.pbm",
         false,
         {"pnmtoplainpnm"},
         [](const QTemporaryDir& dir, const QString& src) {
             const QString packed = dir.filePath("packed.pbm");
             runTool("gm", {"convert", src, "-monochrome", "PBM:" + packed});
             const QByteArray plain = runTool("pnmtoplainpnm", {packed});
             EXPECT_TRUE(plain.startsWith("P1") && !plain.contains("0 1") && !plain.contains("1 0"));
             return plain;
         },
         [](const QString& src, const QString&) {
             return parseNetpbm(readFile(QFileInfo(src).dir().filePath("packed.pbm")));
         },
         0,
         [](const QByteArray& d) { qtReads("ppm", d); }},
        {"tiff_tiles_in_separate_planes",
         "picture.tif",
         false,
         {"tiffcp"},
         [](const QTemporaryDir& dir, const QString& src) {
             const QString plain = dir.filePath("plain.tif"), tiled = dir.filePath("tiled.tif");
             runTool("gm", {"convert", src, "-depth", "8", "TIFF:" + plain});
             runTool("tiffcp", {"-t", "-w", "16", "-l", "16", "-p", "separate", plain, tiled});
             return readFile(tiled);
         },
         [](const QString&, const QString& out) { return gmDecode("TIFF:" + out); },
         0,
         [](const QByteArray& d) { qtReads("tiff", d); }},
        {"tga_grey_alpha",
         "picture.tga",
         true,
         {},
         [](const QTemporaryDir&, const QString& src) { return greyAlphaTarga(sourceImage(src), false); },
         [](const QString& src, const QString&) { return greyAlpha(sourceImage(src)); },
         0,
         [](const QByteArray& d) { decodeWithGraphicsMagick(d, "TGA", DecodeLimits{}); }},
        {"tga_grey_alpha_rle",
         "picture.tga",
         true,
         {},
         [](const QTemporaryDir&, const QString& src) { return greyAlphaTarga(sourceImage(src), true); },
         [](const QString& src, const QString&) { return greyAlpha(sourceImage(src)); },
         0,
         [](const QByteArray& d) { decodeWithGraphicsMagick(d, "TGA", DecodeLimits{}); }},
        {"sgi_aggressive_rle",
         "picture.rgb",
         false,
         {},
         [](const QTemporaryDir&, const QString& src) {
             // Two identical rows, whose runs the file then shares.
             QImage picture = sourceImage(src);
             std::memcpy(picture.scanLine(1), picture.constScanLine(0), size_t(picture.bytesPerLine()));
             picture.save(src, "PPM");
             return aggressiveSgi(picture);
         },
         [](const QString& src, const QString&) { return sourceImage(src); },
         0,
         [](const QByteArray& d) { decodeWithGraphicsMagick(d, "SGI", DecodeLimits{}); }},
    };
    return cases;
}

void PrintTo(const Variant& v, std::ostream* os) {
    *os << v.name;
}

class Variants : public ::testing::TestWithParam<Variant> {};

} // namespace

TEST_P(Variants, OpenWithTheRightSizeAndColours) {
    const Variant& v = GetParam();
    REQUIRE_TOOLS("gm");
    for (const QString& tool : v.tools)
        REQUIRE_TOOLS(tool);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString src = makeSourcePicture(dir, v.alpha);
    const QByteArray data = v.make(dir, src);
    const QString out = dir.filePath(v.fileName);
    writeFile(out, data);
    EXPECT_THROW(v.firstDecoder(data), Error) << "the first decoder reads this file: not a variant";

    const QImage expected = v.reference(src, out);
    const Bitmap32 got = loadPicture(out);
    ASSERT_EQ(got.size(), expected.size());
    EXPECT_LE(maxChannelDifference(got.image(), expected), v.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Formats, Variants, ::testing::ValuesIn(variants()),
                         [](const auto& info) { return std::string(info.param.name); });

// GraphicsMagick's own font map names files Debian no longer ships; text in
// the standard PostScript faces (and the Windows names mapped onto them)
// draws with fonts-urw-base35 instead of failing the whole metafile.
TEST(Variants, MetafileTextInThePostScriptFacesIsDrawn) {
    REQUIRE_PACKAGE_FILE("/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1", "fonts-urw-base35");
    // GraphicsMagick's renderer reads its own numbers with the C library: the
    // programs, and the test main, keep the C number format whatever the
    // user's locale (util/c_numeric.h).
    QTemporaryDir dir;
    for (const QByteArray face : {"Helvetica", "Times New Roman", "Courier New", "Arial"}) {
        SCOPED_TRACE(face.constData());
        const QString path = dir.filePath("text.wmf");
        writeFile(path, wmfWithText(face));
        const Bitmap32 picture = loadPicture(path);
        ASSERT_EQ(picture.size(), QSize(100, 40));
        EXPECT_GT(inkInsideTheFrame(picture.image()), 60);
    }
}
