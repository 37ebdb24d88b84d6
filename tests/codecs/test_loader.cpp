// The picture loader's choices and refusals: by extension through the
// registry, never by guessing, and every failure a French message naming the
// file.

#include "cli_run.h"
#include "codecs/gm_decoder.h"
#include "codecs/image_formats.h"
#include "codecs/picture_loader.h"
#include "tool_support.h"
#include "util/error.h"

#include <QBuffer>
#include <QDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace bordalys;
using namespace bordalys::test;

namespace {

// A valid PNG held in memory, so that a refusal of these bytes under another extension comes from
// the name and not from damage.
QByteArray smallPng() {
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(0xFF336699u);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// One file to create and a part of the message its loading must give; `content` says what is put
// on disk under that name.
struct Refusal {
    const char* fileName;
    enum Content { Missing, Directory, Empty, Junk, PngBytes } content;
    const char* says;
};

TEST(PictureLoader, RefusesWithAMessageNamingTheFile) {
    const Refusal cases[] = {
        {"drawing.emf", Refusal::Junk,
         "Le format EMF (métafichier amélioré) ne peut pas être lu sur ce système."},
        {"anim.gif", Refusal::PngBytes, "L'extension « .gif » n'est pas celle d'un format d'image connu."},
        {"noextension", Refusal::PngBytes, "n'a pas d'extension"},
        {"absent.jpg", Refusal::Missing, "Le fichier n'existe pas."},
        {"folder.png", Refusal::Directory, "C'est un dossier, pas une photo."},
        {"photos", Refusal::Directory, "C'est un dossier, pas une photo."},
        {"empty.png", Refusal::Empty, "Le fichier est vide."},
        // The extension decides, as the picture loader always has: a PNG
        // named otherwise is not read as a PNG.
        {"renamed.jpg", Refusal::PngBytes, "JPEG"},
        {"renamed.tif", Refusal::PngBytes, "TIFF"},
        {"renamed.tga", Refusal::PngBytes, "TGA"},
        {"renamed.bmp", Refusal::PngBytes, "BMP"},
        {"junk.pcx", Refusal::Junk, "PCX"},
    };
    // One folder serves all the cases, so each file name in the table must be different.
    QTemporaryDir dir;
    for (const Refusal& c : cases) {
        const QString path = dir.filePath(QString::fromUtf8(c.fileName));
        switch (c.content) {
        case Refusal::Missing:
            break;
        // "folder.png" and "photos" expect the same words: being a folder is reported whether or
        // not the name has an image extension.
        case Refusal::Directory:
            QDir(dir.path()).mkdir(c.fileName);
            break;
        case Refusal::Empty:
            writeFile(path, {});
            break;
        case Refusal::Junk:
            writeFile(path, QByteArray(300, '\x5a'));
            break;
        case Refusal::PngBytes:
            writeFile(path, smallPng());
            break;
        }
        const QString message = loadError(path);
        // The full path and the line break after it are part of the check, so the reason has to
        // start on its own line.
        EXPECT_TRUE(message.startsWith(QString::fromUtf8("Impossible de lire l'image « %1 ».\n").arg(path)))
            << c.fileName << ": " << message.toStdString();
        // The comparison is case-sensitive: "JPEG" has to come from the reason, as the
        // "renamed.jpg" in the path cannot match it.
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.says)))
            << c.fileName << ": " << message.toStdString();
    }
}

// Checks the whole registry for a codec name first, then a table of exact choices. A coder name
// that GraphicsMagick is given must also be in the adapter's own list, or the extension would be
// registered and still fail to open.
TEST(PictureLoader, EveryRegisteredExtensionHasAGroundedChoice) {
    for (const QString& ext : allImageExtensions()) {
        // Upper case here, and mixed case in the table below, check that the lookup ignores case.
        const DecoderChoice choice = decoderFor(ext.toUpper());
        EXPECT_FALSE(choice.codec.isEmpty()) << ext.toStdString();
        if (choice.decoder == Decoder::GraphicsMagick) {
            EXPECT_TRUE(graphicsMagickCoders().contains(choice.codec)) << ext.toStdString();
        }
    }
    // Two kinds of Decoder::None: "emf" is registered and keeps its codec name though nothing
    // reads it, while "gif" is unknown and has an empty one.
    const struct {
        const char* ext;
        Decoder decoder;
        const char* codec;
    } expected[] = {{"JPG", Decoder::LibJpeg, "jpeg"},
                    {"dib", Decoder::Qt, "bmp"},
                    {"rle", Decoder::Qt, "bmp"},
                    {"tiff", Decoder::Qt, "tiff"},
                    {"fax", Decoder::GraphicsMagick, "FAX"},
                    {"win", Decoder::GraphicsMagick, "TGA"},
                    {"rgb", Decoder::GraphicsMagick, "SGI"},
                    {"scr", Decoder::GraphicsMagick, "PCX"},
                    {"wmf", Decoder::GraphicsMagick, "WMF"},
                    {"emf", Decoder::None, "EMF"},
                    {"psd", Decoder::OwnReader, "psd"},
                    {"HEIC", Decoder::LibHeif, "heif"},
                    {"hif", Decoder::LibHeif, "heif"},
                    {"avif", Decoder::LibHeif, "avif"},
                    {"webp", Decoder::LibWebp, "webp"},
                    {"JXL", Decoder::LibJxl, "jxl"},
                    {"gif", Decoder::None, ""}};
    for (const auto& e : expected) {
        const DecoderChoice choice = decoderFor(e.ext);
        EXPECT_EQ(choice.decoder, e.decoder) << e.ext;
        EXPECT_EQ(choice.codec, QString(e.codec)) << e.ext;
    }
}

TEST(PictureLoader, FaxGoesToTheTiffReaderOnlyWithATiffMark) {
    // Gives the message of the Error thrown, or an empty string when the data decodes. Another
    // type of exception is not caught and fails the test.
    const auto errorOf = [](const QByteArray& data) {
        try {
            decodePicture(data, "fax", DecodeLimits{});
        } catch (const Error& e) {
            return e.message();
        }
        return QString();
    };
    const QByteArray junk(200, '\x33');
    // The length 4 is needed because the mark holds a NUL, which would otherwise end the string
    // after "MM". The junk behind it makes the TIFF reader fail, and its message shows which
    // reader was chosen.
    EXPECT_TRUE(errorOf(QByteArray("MM\0*", 4) + junk).contains("TIFF"));
    // Passes whether the lines decode or fail, as long as the TIFF reader is not the one
    // complaining.
    EXPECT_FALSE(errorOf("MM" + junk).contains("TIFF")); // bare Group 3 lines, whatever their first bytes
}

// Calls the adapter directly, without the registry's choice by extension, so the refusal has to
// come from the adapter itself.
TEST(GraphicsMagickAdapter, NamesNoOtherCoder) {
    // PostScript would go to Ghostscript: it is not a coder of ours.
    EXPECT_THROW(decodeWithGraphicsMagick("%!PS-Adobe-3.0 EPSF-3.0\n", "EPS", DecodeLimits{}), Error);
    EXPECT_THROW(decodeWithGraphicsMagick("%PDF-1.4\n", "PDF", DecodeLimits{}), Error);
}

TEST(PictureLoader, DamagedSamplesFailOrDecodeAsTheReferenceDecodersDo) {
    const QString folder = sharedTestData() + "/damaged/made";
    REQUIRE_SAMPLE(folder);
    const struct {
        const char* file;
        bool decodes;
    } cases[] = {{"canon_made_flower_app1-length-too-big.jpg", false},
                 {"canon_made_flower_bad-ifd0-offset.jpg", true},
                 {"canon_made_flower_cut-in-exif.jpg", false},
                 {"canon_made_flower_cut-in-scan.jpg", true}};
    for (const auto& c : cases) {
        const QString path = folder + "/" + c.file;
        // A sample that is not there is passed over alone, and the others are still checked.
        if (!optionalSample(path))
            continue;
        const QString message = loadError(path);
        // An empty message stands for a successful load, so each row checks both ways: a file that
        // should fail but opens is an error too.
        EXPECT_EQ(message.isEmpty(), c.decodes) << c.file << ": " << message.toStdString();
    }
}

// A DOS EPS: a 30-byte header giving where the PostScript and the preview lie.
QByteArray dosEps(const QByteArray& postscript, const QByteArray& tiff) {
    // Starting from zeros leaves bytes 12 to 19, the place of a WMF preview, saying that there is
    // none.
    QByteArray eps(30, '\0');
    auto put = [&eps](qsizetype at, quint32 v) {
        qToLittleEndian(v, reinterpret_cast<uchar*>(eps.data()) + at);
    };
    // Written low byte first, this gives the signature C5 D0 D3 C6.
    put(0, 0xC6D3D0C5u);
    put(4, 30);
    put(8, quint32(postscript.size()));
    // The preview follows the PostScript directly: with the 58 bytes of text used below, it starts
    // at 30 + 58 = 88. These offsets hold only if the parts are joined in the order of the return
    // line.
    put(20, quint32(30 + postscript.size()));
    put(24, quint32(tiff.size()));
    // FFFF in the checksum field means that there is no checksum to verify.
    qToLittleEndian<quint16>(0xFFFF, reinterpret_cast<uchar*>(eps.data()) + 28);
    return eps + postscript + tiff;
}

TEST(EpsPreview, TiffPreviewIsReadByTheTiffReader) {
    REQUIRE_TOOLS("gm");
    QTemporaryDir dir;
    const QString tiff = dir.filePath("preview.tif");
    runTool("gm", {"convert", makeSourcePicture(dir), "TIFF:" + tiff});
    const QImage expected = gmDecode("TIFF:" + tiff);
    // The preview is handed over already extracted, so this covers the choice of reader alone; the
    // search inside an EPS file is left to the next test.
    EXPECT_EQ(
        maxChannelDifference(decodeEpsPreview({EpsPreview::Tiff, readFile(tiff)}, DecodeLimits{}), expected),
        0);
}

TEST(EpsPreview, DosEpsOpensThroughItsPreview) {
    REQUIRE_TOOLS("gm");
    QTemporaryDir dir;
    const QString tiff = dir.filePath("preview.tif");
    runTool("gm", {"convert", makeSourcePicture(dir), "TIFF:" + tiff});
    const QImage expected = gmDecode("TIFF:" + tiff);
    const QString eps = dir.filePath("drawing.eps");
    // The PostScript draws nothing, so pixels equal to the expected ones can only come from the
    // TIFF preview.
    writeFile(eps, dosEps("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 41 29\nshowpage\n", readFile(tiff)));
    EXPECT_EQ(maxChannelDifference(loadPicture(eps).image(), expected), 0);
}

TEST(EpsPreview, WmfPreviewIsReadByGraphicsMagick) {
    const QString wmf = sharedTestData() + "/formats/wmf/gm_clock.wmf";
    REQUIRE_SAMPLE(wmf);
    // Compared with the same WMF opened as a file of its own: both ways in must give identical
    // pixels.
    const QImage preview = decodeEpsPreview({EpsPreview::Wmf, readFile(wmf)}, DecodeLimits{});
    EXPECT_EQ(preview, loadPicture(wmf).image());
}

TEST(FormatsCommand, PrintsTheRegistryThenTheDialogFilter) {
    const CliRun cli = runCli({"formats"});
    ASSERT_EQ(cli.status, 0) << cli.err.toStdString();
    // Dropping empty parts removes the one after the final line break, so that lines.last() is the
    // dialog filter.
    const QStringList lines = cli.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.contains("Images JPG\tjfif jpe jpeg jpg\tlibjpeg jpeg"));
    EXPECT_TRUE(lines.contains("Metafiles Windows\temf\taucun"));
    EXPECT_TRUE(lines.contains("Metafiles Windows\twmf\tGraphicsMagick WMF"));
    // Today's photos after the 17 kinds, each with its library (and for
    // HEIF, the decoders libheif found for its compression).
    const qsizetype last = lines.indexOf("Metafiles Windows\twmf\tGraphicsMagick WMF");
    // Stops the test before the four lines after the WMF one are indexed, as a shorter output
    // would be read past its end.
    ASSERT_GT(lines.size(), last + 4);
    // Only the start is compared here and for HEIF, since the rest lists the decoders that the
    // installed libheif offers.
    EXPECT_TRUE(lines[last + 1].startsWith("Images AVIF\tavif\tlibheif avif (AV1 : "))
        << lines[last + 1].toStdString();
    EXPECT_TRUE(lines[last + 2].startsWith("Images HEIF/HEIC\theic heif hif\tlibheif heif (HEVC : libde265"))
        << lines[last + 2].toStdString();
    EXPECT_EQ(lines[last + 3], "Images JPEG XL\tjxl\tlibjxl jxl");
    EXPECT_EQ(lines[last + 4], "Images WebP\twebp\tlibwebp webp");
    EXPECT_EQ(lines.last(), imageDialogFilter());
}

TEST(FormatsCommand, MimePrintsTheDeclaredTypesOneALine) {
    const CliRun cli = runCli({"formats", "--mime"});
    ASSERT_EQ(cli.status, 0) << cli.err.toStdString();
    // Compares the lists whole, so order and duplicates count as well as the names.
    EXPECT_EQ(cli.out.split('\n', Qt::SkipEmptyParts), imageMimeTypes());
}

} // namespace
