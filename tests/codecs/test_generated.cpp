// Every kind with a decoder here opens a small file of that kind made at test
// time by an outside tool, and gives the pixels that tool's own decoder gives.

#include "codecs/picture_loader.h"
#include "tool_support.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

using namespace bordalys;
using namespace bordalys::test;

namespace {

enum class Source { Rgb, Rgba };

// One row of the table. The test calls make first and reference after it with the same paths, so a
// case may leave extra files beside the source and find them again in reference through the folder
// of src.
struct MadeCase {
    // Becomes the end of the test's name, so it must be unique in the table and hold letters,
    // digits and underscores only.
    const char* name;
    const char* fileName; // what loadPicture is given, in the temporary folder
    Source source;
    // Programs this case runs; gm is required for each case anyway, listed or not.
    QStringList tools;
    // Writes `out` from the source picture.
    std::function<void(const QTemporaryDir& dir, const QString& src, const QString& out)> make;
    // The outside decoding to compare with.
    std::function<QImage(const QString& src, const QString& out)> reference;
    // Largest difference allowed in a channel of a pixel, out of 255: 0 asks for identical pixels.
    int tolerance;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MadeCase; otherwise failures would show the struct as raw bytes.
void PrintTo(const MadeCase& c, std::ostream* os) {
    *os << c.fileName;
}

void gm(const QStringList& args) {
    runTool("gm", QStringList{"convert"} + args);
}

void pipeTo(const QString& out, const QString& program, const QStringList& args) {
    writeFile(out, runTool(program, args));
}

// Builds a make step. The lambda copies coder and options, because the table keeps it long after
// the arguments of this call are gone. The coder prefix sets the format whatever the extension:
// SGI data can go into picture.rgba.
auto gmWrites(const QString& coder, const QStringList& options = {}) {
    return [=](const QTemporaryDir&, const QString& src, const QString& out) {
        // Arguments run input, options, output: with JPEG and -quality 90 this is gm convert src
        // -quality 90 JPEG:out.
        gm(QStringList{src} + options + QStringList{coder + ":" + out});
    };
}

// Builds a reference step that reads the made file and ignores the source. The coder can differ
// from the writing one: png_palette writes with PNG8 and reads with PNG.
auto gmReads(const QString& coder) {
    return [=](const QString&, const QString& out) { return gmDecode(coder + ":" + out); };
}

QImage djpegReads(const QString&, const QString& out) {
    return parseNetpbm(runTool("djpeg", {"-pnm", out}));
}

// Reference for conversions that lose nothing: the file must open with the very pixels of the
// source. It fits only cases whose make step neither reduces colours nor compresses with loss.
QImage sourceItself(const QString& src, const QString&) {
    return parseNetpbm(readFile(src));
}

// A fax page: 1728 pixels wide (the standard A4 line), one bit a pixel.
QString makeFaxPage(const QTemporaryDir& dir, const QString& src) {
    // The fixed name matters: the fax cases' reference steps read page.pbm back from the source's
    // folder.
    const QString page = dir.filePath("page.pbm");
    // The ! drops the aspect ratio, so the page is exactly 1728 x 60; -sample repeats source
    // pixels without blending them.
    gm({src, "-sample", "1728x60!", "-monochrome", page});
    return page;
}

const std::vector<MadeCase>& madeCases() {
    static const std::vector<MadeCase> cases{
        // JPEG: djpeg is the same library with the same settings, so exact.
        {"jpeg_420",
         "photo.jpg",
         Source::Rgb,
         {"gm", "djpeg"},
         gmWrites("JPEG", {"-quality", "90"}),
         djpegReads,
         0},
        {"jpeg_444_jpe",
         "photo.jpe",
         Source::Rgb,
         {"gm", "djpeg"},
         gmWrites("JPEG", {"-sampling-factor", "1x1", "-quality", "95"}),
         djpegReads,
         0},
        {"jpeg_grey_jfif",
         "photo.jfif",
         Source::Rgb,
         {"cjpeg", "djpeg"},
         [](const QTemporaryDir&, const QString& src, const QString& out) {
             pipeTo(out, "cjpeg", {"-grayscale", src});
         },
         djpegReads,
         0},
        {"jpeg_progressive",
         "photo.jpeg",
         Source::Rgb,
         {"cjpeg", "djpeg"},
         [](const QTemporaryDir&, const QString& src, const QString& out) {
             pipeTo(out, "cjpeg", {"-progressive", src});
         },
         djpegReads,
         0},
        {"jpeg_arithmetic",
         "photo.jpg",
         Source::Rgb,
         {"cjpeg", "djpeg"},
         [](const QTemporaryDir&, const QString& src, const QString& out) {
             // Arithmetic coding is an optional part of libjpeg, so the decoder's build has to
             // include it for this case to pass.
             pipeTo(out, "cjpeg", {"-arithmetic", src});
         },
         djpegReads,
         0},
        // Adobe CMYK (inverted inks); the two CMYK-to-RGB roundings may differ.
        {"jpeg_cmyk",
         "photo.jpg",
         Source::Rgb,
         {"gm"},
         gmWrites("JPEG", {"-colorspace", "CMYK"}),
         gmReads("JPEG"),
         2},

        {"png_rgb", "picture.png", Source::Rgb, {"gm"}, gmWrites("PNG"), gmReads("PNG"), 0},
        {"png_alpha", "picture.png", Source::Rgba, {"gm"}, gmWrites("PNG"), gmReads("PNG"), 0},
        {"png_16bit",
         "picture.png",
         Source::Rgba,
         {"gm"},
         gmWrites("PNG", {"-depth", "16"}),
         gmReads("PNG"),
         1},
        {"png_palette",
         "picture.png",
         Source::Rgb,
         {"gm"},
         gmWrites("PNG8", {"-colors", "20"}),
         gmReads("PNG"),
         0},
        {"png_grey",
         "picture.png",
         Source::Rgb,
         {"gm"},
         gmWrites("PNG", {"-colorspace", "Gray"}),
         gmReads("PNG"),
         0},

        {"bmp_24bit", "picture.bmp", Source::Rgb, {"gm"}, gmWrites("BMP3"), gmReads("BMP"), 0},
        {"bmp_rle8",
         "picture.rle",
         Source::Rgb,
         {"gm"},
         gmWrites("BMP3", {"-colors", "200", "-compress", "RLE"}),
         gmReads("BMP"),
         0},
        // Rows stored from the top, which a negative height announces.
        {"bmp_top_down",
         "picture.bmp",
         Source::Rgb,
         {"gm"},
         [](const QTemporaryDir& dir, const QString& src, const QString& out) {
             // Has to stay in the folder: reference decodes this bottom-up file, since the flipped
             // one must show the same picture.
             gm({src, "BMP3:" + dir.filePath("bottom-up.bmp")});
             QByteArray bmp = readFile(dir.filePath("bottom-up.bmp"));
             const auto* header = reinterpret_cast<const uchar*>(bmp.constData());
             // Little-endian fields of the BMP headers; in a BMP3 file the 40-byte info header
             // puts width and height at 18 and 22.
             const qint32 offset = qFromLittleEndian<qint32>(header + 10),
                          width = qFromLittleEndian<qint32>(header + 18),
                          height = qFromLittleEndian<qint32>(header + 22);
             // Rows are padded to a multiple of 4 bytes: 41 pixels take 123 bytes, and (123 + 3) /
             // 4 * 4 gives 124. Copying 123 would shift each following row.
             const qsizetype row = (qsizetype(width) * 3 + 3) / 4 * 4;
             QByteArray flipped = bmp.left(offset);
             // The last stored row is the top of the picture, so going from height - 1 down to 0
             // puts the top first.
             for (qint32 y = height - 1; y >= 0; --y)
                 flipped += bmp.mid(offset + y * row, row);
             // Written into the copy, at the height field's own offset: 29 becomes -29. Without
             // the sign the reversed rows would read as an upside-down picture.
             qToLittleEndian<qint32>(-height, reinterpret_cast<uchar*>(flipped.data()) + 22);
             writeFile(out, flipped);
         },
         [](const QString& src, const QString&) {
             return gmDecode("BMP:" + QFileInfo(src).dir().filePath("bottom-up.bmp"));
         },
         0},
        {"dib_with_file_header",
         "picture.dib",
         Source::Rgb,
         {"ppmtobmp", "gm"},
         [](const QTemporaryDir&, const QString& src, const QString& out) { pipeTo(out, "ppmtobmp", {src}); },
         gmReads("BMP"),
         0},
        // The clipboard's form: the bitmap without its 14-byte file header.
        {"dib_bare",
         "picture.dib",
         Source::Rgb,
         {"ppmtobmp"},
         [](const QTemporaryDir&, const QString& src, const QString& out) {
             // What is left begins with the info header, so the loader has to manage without the
             // BM signature and without the stored pixel offset.
             writeFile(out, runTool("ppmtobmp", {src}).mid(14));
         },
         sourceItself,
         0},

        // Three sizes in one icon: the largest is the picture.
        {"ico_largest_entry",
         "icon.ico",
         Source::Rgb,
         {"gm", "ppmtowinicon"},
         [](const QTemporaryDir& dir, const QString& src, const QString& out) {
             QStringList sizes;
             // The largest size is neither first nor last, so a reader that simply takes either
             // end of the list fails.
             for (const char* s : {"16", "48", "32"}) {
                 sizes << dir.filePath(QString("icon%1.ppm").arg(s));
                 // At most 200 colours fit an 8-bit palette. The reduced picture is itself the
                 // saved file, so the reduction does not count as a difference later.
                 gm({src, "-sample", QString("%1x%1!").arg(s), "-colors", "200", "-depth", "8",
                     sizes.last()});
             }
             runTool("ppmtowinicon", QStringList{"-output", out} + sizes);
         },
         [](const QString& src, const QString&) {
             // Compares with the 48 x 48 file that went into the icon, not with the source, which
             // has another size.
             return parseNetpbm(readFile(QFileInfo(src).dir().filePath("icon48.ppm")));
         },
         0},

        // GraphicsMagick writes bilevel PAM packed, so the P4 file itself is the reference.
        {"pbm",
         "picture.pbm",
         Source::Rgb,
         {"gm"},
         gmWrites("PBM", {"-monochrome"}),
         [](const QString&, const QString& out) { return parseNetpbm(readFile(out)); },
         0},
        {"pgm",
         "picture.pgm",
         Source::Rgb,
         {"gm"},
         gmWrites("PGM", {"-colorspace", "Gray"}),
         gmReads("PGM"),
         0},
        {"ppm", "picture.ppm", Source::Rgb, {"gm"}, gmWrites("PPM", {"-depth", "8"}), gmReads("PPM"), 0},
        {"ppm_plain",
         "picture.ppm",
         Source::Rgb,
         {"pnmtoplainpnm"},
         [](const QTemporaryDir&, const QString& src, const QString& out) {
             pipeTo(out, "pnmtoplainpnm", {src});
         },
         sourceItself,
         0},

        {"tiff_plain", "picture.tif", Source::Rgb, {"gm"}, gmWrites("TIFF"), gmReads("TIFF"), 0},
        {"tiff_alpha", "picture.tiff", Source::Rgba, {"gm"}, gmWrites("TIFF"), gmReads("TIFF"), 0},
        {"tiff_16bit",
         "picture.tif",
         Source::Rgb,
         {"gm"},
         gmWrites("TIFF", {"-depth", "16"}),
         gmReads("TIFF"),
         1},
        // The palette holds 16-bit entries, which Qt and GraphicsMagick round apart.
        {"tiff_palette",
         "picture.tif",
         Source::Rgb,
         {"gm"},
         gmWrites("TIFF", {"-colors", "16"}),
         gmReads("TIFF"),
         1},
        {"tiff_lzw_tiled",
         "picture.tif",
         Source::Rgb,
         {"gm", "tiffcp"},
         [](const QTemporaryDir& dir, const QString& src, const QString& out) {
             const QString plain = dir.filePath("plain.tif");
             gm({src, "TIFF:" + plain});
             // Rewrites the picture as LZW tiles of 16 x 16. At 41 x 29 it needs 3 x 2 of them,
             // and those on the right and bottom edges reach past it, so the reader has to cut
             // them.
             runTool("tiffcp", {"-c", "lzw", "-t", "-w", "16", "-l", "16", plain, out});
         },
         gmReads("TIFF"),
         0},
        {"tiff_cmyk",
         "picture.tif",
         Source::Rgb,
         {"gm"},
         gmWrites("TIFF", {"-colorspace", "CMYK"}),
         gmReads("TIFF"),
         2},

        // .fax: bare Group 3 lines, or a TIFF holding them.
        {"fax_raw_g3",
         "page.fax",
         Source::Rgb,
         {"gm", "pbmtog3"},
         [](const QTemporaryDir& dir, const QString& src, const QString& out) {
             // Bare Group 3 data carries no width, hence a page of the standard line length.
             pipeTo(out, "pbmtog3", {makeFaxPage(dir, src)});
         },
         [](const QString& src, const QString&) {
             return parseNetpbm(readFile(QFileInfo(src).dir().filePath("page.pbm")));
         },
         0},
        {"fax_tiff_g3",
         "page.fax",
         Source::Rgb,
         {"gm", "pnmtotiff"},
         [](const QTemporaryDir& dir, const QString& src, const QString& out) {
             // Same page and coding, but the TIFF tags now state the size; the name still ends in
             // .fax, so the loader must look at the contents to tell the two apart.
             pipeTo(out, "pnmtotiff", {"-g3", makeFaxPage(dir, src)});
         },
         [](const QString& src, const QString&) {
             return parseNetpbm(readFile(QFileInfo(src).dir().filePath("page.pbm")));
         },
         0},

        {"sgi", "picture.sgi", Source::Rgb, {"gm"}, gmWrites("SGI"), gmReads("SGI"), 0},
        {"sgi_rgba", "picture.rgba", Source::Rgba, {"gm"}, gmWrites("SGI"), gmReads("SGI"), 0},
        {"sgi_bw",
         "picture.bw",
         Source::Rgb,
         {"gm"},
         gmWrites("SGI", {"-colorspace", "Gray"}),
         gmReads("SGI"),
         0},
        {"sgi_netpbm_rgb",
         "picture.rgb",
         Source::Rgb,
         {"pnmtosgi", "gm"},
         [](const QTemporaryDir&, const QString& src, const QString& out) { pipeTo(out, "pnmtosgi", {src}); },
         sourceItself,
         0},

        {"tga", "picture.tga", Source::Rgb, {"gm"}, gmWrites("TGA"), gmReads("TGA"), 0},
        {"tga_alpha", "picture.tga", Source::Rgba, {"gm"}, gmWrites("TGA"), gmReads("TGA"), 0},
        {"tga_netpbm_rle",
         "picture.tga",
         Source::Rgb,
         {"ppmtotga"},
         [](const QTemporaryDir&, const QString& src, const QString& out) {
             pipeTo(out, "ppmtotga", {"-rgb", src});
         },
         sourceItself,
         0},
        {"tga_as_icb", "picture.icb", Source::Rgb, {"gm"}, gmWrites("TGA"), gmReads("TGA"), 0},
        {"tga_as_vda", "picture.vda", Source::Rgb, {"gm"}, gmWrites("TGA"), gmReads("TGA"), 0},
        {"tga_as_vst", "picture.vst", Source::Rgb, {"gm"}, gmWrites("TGA"), gmReads("TGA"), 0},
        {"tga_as_win", "picture.win", Source::Rgb, {"gm"}, gmWrites("TGA"), gmReads("TGA"), 0},

        {"pcx", "picture.pcx", Source::Rgb, {"gm"}, gmWrites("PCX"), gmReads("PCX"), 0},
        {"pcx_netpbm_pcc",
         "picture.pcc",
         Source::Rgb,
         {"ppmtopcx"},
         [](const QTemporaryDir&, const QString& src, const QString& out) { pipeTo(out, "ppmtopcx", {src}); },
         sourceItself,
         0},
        {"pcx_as_scr", "picture.scr", Source::Rgb, {"gm"}, gmWrites("PCX"), gmReads("PCX"), 0},

        {"photo_cd",
         "picture.pcd",
         Source::Rgb,
         {"gm"},
         gmWrites("PCD", {"-resize", "768x512!"}),
         gmReads("PCD"),
         0},
    };
    return cases;
}

class MadeFile : public ::testing::TestWithParam<MadeCase> {};

TEST_P(MadeFile, OpensWithTheToolsPixels) {
    const MadeCase& c = GetParam();
    REQUIRE_TOOLS("gm");
    for (const QString& tool : c.tools)
        REQUIRE_TOOLS(tool);
    // Removes the folder and its files when it goes out of scope, so it has to outlive the loading
    // and the comparison.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString src = makeSourcePicture(dir, c.source == Source::Rgba);
    const QString out = dir.filePath(c.fileName);
    c.make(dir, src, out);
    const QImage expected = c.reference(src, out);

    const Bitmap32 got = loadPicture(out);
    // Opaque and grey files too must arrive as ARGB32.
    ASSERT_EQ(got.image().format(), QImage::Format_ARGB32);
    // Stops the test here when the sizes differ, because a comparison pixel by pixel needs equal
    // ones.
    ASSERT_EQ(got.size(), expected.size());
    EXPECT_LE(maxChannelDifference(got.image(), expected), c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Decoders, MadeFile, ::testing::ValuesIn(madeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
