// HEIC, AVIF, WebP and JPEG XL made by their reference encoders from a
// camera JPEG open as the program opens photos: the right size, upright once
// (by the container where it says how, by the EXIF where nothing else does)
// and with the JPEG's colours within the codec's loss.

#include "codecs/format_recognition.h"
#include "codecs/picture_loader.h"
#include "exif/exif_reader.h"
#include "exif/orientation.h"
#include "modern_files.h"
#include "tool_support.h"
#include "util/error.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace bordalys;
using namespace bordalys::test;

namespace {

QImage turned(QImage picture, int orientation) {
    Bitmap32 b(picture);
    turnPhoto(b, turnForOrientation(orientation));
    return b.image();
}

struct OrientationCase {
    ModernEncoder encoder;
    int orientation; // 0: no EXIF at all
};

std::string caseName(const ::testing::TestParamInfo<OrientationCase>& info) {
    return std::string(info.param.encoder.name) + "_" +
           (info.param.orientation ? "orientation" + std::to_string(info.param.orientation) : "noexif");
}

std::vector<OrientationCase> orientationCases() {
    std::vector<OrientationCase> cases;
    for (const ModernEncoder& e : modernEncoders())
        for (int orientation : {0, 1, 6})
            cases.push_back({e, orientation});
    return cases;
}

class FromCameraJpeg : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(FromCameraJpeg, OpensAtItsSizeUprightOnceWithTheJpegsColours) {
    const ModernEncoder& encoder = GetParam().encoder;
    REQUIRE_TOOLS("gm", "cjpeg", "exiftool", encoder.tool, encoder.referenceDecoder);
    QTemporaryDir dir;
    const int orientation = GetParam().orientation;
    const QString jpeg = cameraJpeg(dir, orientation);
    const QString file = dir.filePath(QString("photo.") + encoder.extension);
    encodeFromJpeg(encoder, jpeg, file);

    const QImage stored = loadPicture(jpeg).image();
    const bool turnsUpright = encoder.exifTurns || encoder.orientationInContainer;
    const QImage expected = turnsUpright ? turned(stored, orientation) : stored;
    const QImage opened = openedPhoto(file);
    ASSERT_EQ(opened.size(), expected.size()) << "upright as the JPEG, never turned twice";
    EXPECT_TRUE(opened.format() == QImage::Format_ARGB32 && opened.hasAlphaChannel());
    // The library's own tool gives the same pixels (before the EXIF turn,
    // which is ours).
    const QImage reference = referenceDecoding(encoder, file, dir);
    EXPECT_LE(maxChannelDifference(opened, encoder.exifTurns ? turned(reference, orientation) : reference),
              1);
    // The JPEG's colours, less what 4:2:0 coding of saturated edges loses
    // (swapped channels or a wrong range would cost tens of levels).
    EXPECT_LT(meanChannelDifference(opened, expected), 6.0);
}

INSTANTIATE_TEST_SUITE_P(Encoders, FromCameraJpeg, ::testing::ValuesIn(orientationCases()), caseName);

// As a phone writes it: the pixels as the sensor gave them, the turn in
// irot/imir, and the EXIF Orientation still saying the same. libheif turns
// once; the EXIF must not turn again.
TEST(PhoneHeif, TurnedByItsContainerAloneWhateverTheExifSays) {
    REQUIRE_TOOLS("gm", "cjpeg", "exiftool");
    for (const bool avif : {false, true})
        for (const int orientation : {3, 5, 6, 8}) {
            QTemporaryDir dir;
            const QString jpeg = cameraJpeg(dir, orientation);
            const QString file = dir.filePath(avif ? "phone.avif" : "phone.heic");
            if (!writePhoneHeif(jpeg, orientation, avif, file))
                GTEST_SKIP() << "libheif has no encoder for " << (avif ? "AV1" : "HEVC");
            const QImage expected = turned(loadPicture(jpeg).image(), orientation);
            const QImage opened = openedPhoto(file);
            ASSERT_EQ(opened.size(), expected.size()) << avif << orientation;
            // Coded once more from the JPEG's decoded pixels, in 4:2:0.
            EXPECT_LT(meanChannelDifference(opened, expected), 5.0) << avif << orientation;

            ExifReader exif;
            exif.readFile(file);
            EXPECT_TRUE(exif.hasExif());
            EXPECT_EQ(exif.orientation(), 0) << "the container turned it";
            EXPECT_EQ(exif.value("Exif.Image.Orientation"), ExifReader::orientationText(orientation));
        }
}

// Lossless coding of a picture with an opacity ramp: the alpha comes out
// straight (not premultiplied), as a PNG's does.
TEST(ModernFormats, AlphaComesOutStraightAsAPngsDoes) {
    REQUIRE_TOOLS("gm", "cwebp", "cjxl", "heif-enc");
    QTemporaryDir dir;
    const QString png = dir.filePath("alpha.png");
    runTool("gm", {"convert", makeSourcePicture(dir, true), "PNG:" + png});
    const QImage expected = loadPicture(png).image();
    const struct {
        const char* file;
        const char* tool;
        QStringList args;
        int tolerance;
    } cases[] = {
        {"alpha.webp", "cwebp", {"-quiet", "-lossless", "-exact", png, "-o"}, 0},
        {"alpha.jxl", "cjxl", {"--quiet", "-d", "0", png}, 0},
        // Lossless in RGB, but libheif's conversions round by one level.
        {"alpha.heic", "heif-enc", {"-L", "-p", "chroma=444", "--matrix_coefficients=0", png, "-o"}, 1},
        {"alpha.avif", "heif-enc", {"-L", "-p", "chroma=444", "--matrix_coefficients=0", png, "-o"}, 1},
    };
    for (const auto& c : cases) {
        const QString out = dir.filePath(c.file);
        runTool(c.tool, QStringList(c.args) << out);
        const QImage opened = loadPicture(out).image();
        EXPECT_EQ(maxChannelDifference(opened, expected), c.tolerance) << c.file;
        EXPECT_EQ(qAlpha(opened.pixel(40, 10)), qAlpha(expected.pixel(40, 10))) << c.file;
    }
}

// 10 and 16 bits a channel come down to 8.
TEST(ModernFormats, DeepPicturesComeDownToEightBits) {
    REQUIRE_TOOLS("gm", "cjxl", "heif-enc");
    QTemporaryDir dir;
    const QString source = makeSourcePicture(dir);
    const QString deep = dir.filePath("deep.png");
    runTool("gm", {"convert", source, "-depth", "16", "PNG:" + deep});
    const QImage expected = loadPicture(source).image();
    const struct {
        const char* file;
        const char* tool;
        QStringList args;
        double mean;
    } cases[] = {
        // Without chroma subsampling, so that what remains is the bit depth.
        // (heif-enc cannot make a 10-bit AVIF here: libaom aborts.)
        {"deep.heic", "heif-enc", {"-b", "10", "-q", "95", "-p", "chroma=444", deep, "-o"}, 1.0},
        {"deep.jxl", "cjxl", {"--quiet", "-d", "0", deep}, 0.5},
    };
    for (const auto& c : cases) {
        const QString out = dir.filePath(c.file);
        runTool(c.tool, QStringList(c.args) << out);
        EXPECT_LT(meanChannelDifference(loadPicture(out).image(), expected), c.mean) << c.file;
    }
}

// Two frames of different colours: the first one is the photo.
TEST(ModernFormats, AnAnimationOpensOnItsFirstFrame) {
    REQUIRE_TOOLS("gm", "img2webp", "cjxl");
    QTemporaryDir dir;
    const QString first = dir.filePath("first.png"), second = dir.filePath("second.png");
    runTool("gm", {"convert", "-size", "24x16", "xc:#c02010", "-fill", "#10a0e0", "-draw",
                   "rectangle 2,2 9,7", "PNG:" + first});
    runTool("gm", {"convert", "-size", "24x16", "xc:#20e040", "PNG:" + second});
    const QImage expected = loadPicture(first).image();

    const QString webp = dir.filePath("animation.webp");
    runTool("img2webp", {"-lossless", first, "-d", "200", second, "-o", webp});
    EXPECT_EQ(maxChannelDifference(loadPicture(webp).image(), expected), 0);

    const QString gif = dir.filePath("animation.gif"), jxl = dir.filePath("animation.jxl");
    runTool("gm", {"convert", "-delay", "20", first, second, "GIF:" + gif});
    runTool("cjxl", {"--quiet", "-d", "0", gif, jxl});
    EXPECT_EQ(maxChannelDifference(loadPicture(jxl).image(), expected), 0);
}

TEST(ModernFormats, RecognisedByContentAndReadWhateverTheirName) {
    REQUIRE_TOOLS("gm", "cjpeg", "exiftool", "heif-enc", "cwebp", "cjxl");
    QTemporaryDir dir;
    const QString jpeg = cameraJpeg(dir, 1);
    const ContainerFormat kinds[] = {ContainerFormat::Heif, ContainerFormat::Avif, ContainerFormat::WebP,
                                     ContainerFormat::JpegXl};
    for (size_t i = 0; i < modernEncoders().size(); ++i) {
        const ModernEncoder& e = modernEncoders()[i];
        const QString file = dir.filePath(QString("photo.") + e.extension);
        encodeFromJpeg(e, jpeg, file);
        const QByteArray bytes = readFile(file);
        EXPECT_EQ(recognizeContainerFormat(bytes), kinds[i]) << e.name;
        // Not an extra format: its metadata goes into the saved copy.
        EXPECT_EQ(recognizeExtraFormat(bytes), ExtraFormat::None) << e.name;
        // A pattern picture is read by the reader its content names.
        const QString misnamed = dir.filePath(QString("pattern-%1.png").arg(e.name));
        QFile::copy(file, misnamed);
        EXPECT_EQ(loadPictureByContent(misnamed).image(), loadPicture(file).image()) << e.name;
    }
    // The JPEG XL codestream without its container.
    const QString bare = dir.filePath("bare.jxl");
    runTool("cjxl", {"--quiet", "-d", "1", "--container=0", makeSourcePicture(dir), bare});
    EXPECT_EQ(recognizeContainerFormat(readFile(bare)), ContainerFormat::JpegXl);
    EXPECT_EQ(loadPicture(bare).size(), QSize(41, 29));

    // Other ISO boxes files (an MP4 film, a Canon CR3 raw) and other RIFF files are not these.
    const auto ftyp = [](const char* brand, const char* compatible) {
        return QByteArray("\0\0\0\x14"
                          "ftyp",
                          8) +
               brand + QByteArray(4, '\0') + compatible;
    };
    for (const QByteArray& other :
         {ftyp("isom", "mp42"), ftyp("crx ", "isom"), QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16),
          QByteArray("\0\0\0\x0CJXL ", 8)})
        EXPECT_EQ(recognizeContainerFormat(other), ContainerFormat::None) << other.toHex().toStdString();
    EXPECT_EQ(recognizeContainerFormat(ftyp("mif1", "avif")), ContainerFormat::Avif);
    EXPECT_EQ(recognizeContainerFormat(ftyp("mif1", "heic")), ContainerFormat::Heif);
}

// Cut short anywhere, or a right signature over garbage: refused with the
// loader's message naming the kind, for next to no memory.
TEST(ModernFormats, CutOrDamagedFilesAreRefusedWithTheLoadersMessage) {
    REQUIRE_TOOLS("gm", "cjpeg", "exiftool", "heif-enc", "cwebp", "cjxl");
    QTemporaryDir dir;
    const QString jpeg = cameraJpeg(dir, 6);
    const char* shown[] = {"HEIF", "AVIF", "WebP", "JPEG XL"};
    const long before = peakResidentKilobytes();
    for (size_t i = 0; i < modernEncoders().size(); ++i) {
        const ModernEncoder& e = modernEncoders()[i];
        const QString file = dir.filePath(QString("photo.") + e.extension);
        encodeFromJpeg(e, jpeg, file);
        const QByteArray whole = readFile(file);
        QByteArray garbage = whole.left(16);
        for (int k = 0; garbage.size() < whole.size(); ++k)
            garbage.append(char((k * 151 + 17) & 0xFF));
        for (const QByteArray& damaged :
             {whole.left(12), whole.left(40), whole.left(whole.size() / 2), garbage}) {
            const QString path = dir.filePath(QString("damaged.") + e.extension);
            writeFile(path, damaged);
            const QString message = loadError(path);
            EXPECT_TRUE(message.startsWith(QString::fromUtf8("Impossible de lire l'image « %1 ».").arg(path)))
                << message.toStdString();
            EXPECT_TRUE(message.contains(QString("Le fichier %1 est illisible").arg(shown[i])))
                << e.name << " " << damaged.size() << ": " << message.toStdString();
        }
    }
    EXPECT_LT(peakResidentKilobytes() - before, 64 * 1024) << "the refusals touched memory";
}

} // namespace

namespace {

// The open dialog's glance at the kinds Qt cannot read: a HEIF file's own
// thumbnail, or a picture small enough to decode at once; nothing for the
// rest, whatever happens.
TEST(ModernFormats, APreviewIsTheThumbnailOrASmallPictureOrNothing) {
    REQUIRE_TOOLS("gm", "heif-enc", "cjxl");
    QTemporaryDir dir;
    const QString large = dir.filePath("large.png"), small = dir.filePath("small.png");
    runTool("gm", {"convert", "-size", "2200x2000", "gradient:#204080-#e0c040", "PNG:" + large});
    runTool("gm", {"convert", makeSourcePicture(dir), "PNG:" + small});
    const QString withThumbnail = dir.filePath("phone.heic"), without = dir.filePath("camera.heic");
    runTool("heif-enc", {"-q", "50", "-t", "96", large, "-o", withThumbnail});
    runTool("heif-enc", {"-q", "50", large, "-o", without});
    const QString jxl = dir.filePath("small.jxl");
    runTool("cjxl", {"--quiet", small, jxl});

    EXPECT_EQ(loadPreviewPicture(withThumbnail).size(), QSize(96, 86)); // heif-enc rounds the height down
    EXPECT_TRUE(loadPreviewPicture(without).isNull()) << "4.4 megapixels of HEVC: too slow for a glance";
    EXPECT_EQ(loadPreviewPicture(jxl).size(), QSize(41, 29));
    EXPECT_TRUE(loadPreviewPicture(small).isNull()) << "Qt's readers preview it";
    writeFile(dir.filePath("cut.jxl"), readFile(jxl).left(30));
    EXPECT_TRUE(loadPreviewPicture(dir.filePath("cut.jxl")).isNull());
    EXPECT_TRUE(loadPreviewPicture(dir.filePath("none.heic")).isNull());
}

} // namespace
