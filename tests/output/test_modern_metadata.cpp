// The EXIF, colour profile and XMP of HEIC, AVIF, WebP and JPEG XL photos:
// read by the EXIF reader as a JPEG's, and carried into the framed JPEG with
// the same patching, as exiftool reads it back.

#include "cli_run.h"
#include "codecs/container_metadata.h"
#include "codecs/modern_files.h"
#include "codecs/tool_support.h"
#include "exif/exif_reader.h"
#include "exiftool_values.h"
#include "output/container_segments.h"
#include "output/metadata_splice.h"

#include <QColorSpace>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace bordalys;
using namespace bordalys::test;

namespace {

// Frames the photo with the tool, as the program opens and saves it; the size saved.
QSize framed(const QString& photo, const QString& out) {
    // The arguments are the ones a user would type, so the command-line parsing and the save path
    // run along with the metadata code.
    const CliRun r = runCli({"frame", photo, "-o", out});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // The tool prints a line such as "size: 640x480", and the two captures give QSize(640, 480).
    // Being static, the pattern is compiled once for all calls.
    static const QRegularExpression size(R"(size: (\d+)x(\d+))");
    const auto m = size.match(r.out);
    // Without a size line the result is an invalid QSize, -1 by -1. The EXPECT above does not stop
    // the test, but the callers' size comparisons then fail too: -1 is not less than -1.
    return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
}

// Each of these must be present in the container and equal to the JPEG's. Orientation is among
// them because the tag stays listed even where it no longer turns the picture.
const QStringList kExifKeys{
    "Exif.Image.Make",          "Exif.Image.Model",          "Exif.Photo.DateTimeOriginal",
    "Exif.Photo.ExposureTime",  "Exif.Photo.FNumber",        "Exif.Photo.ISOSpeedRatings",
    "Exif.GPSInfo.GPSLatitude", "Exif.GPSInfo.GPSLongitude", "Exif.Image.Orientation"};

// Holds no state; it only carries the encoder as parameter. The parameterised runs are registered
// under the "Encoders/" prefix, so the plain TESTs below can use the same suite name without
// sharing this fixture.
class ModernMetadata : public ::testing::TestWithParam<ModernEncoder> {};

TEST_P(ModernMetadata, ExifIsReadAsTheJpegsAndReachesTheFramedCopy) {
    const ModernEncoder& encoder = GetParam();
    // The encoder's own program is part of the list, so each run depends only on the tool it uses.
    REQUIRE_TOOLS("gm", "cjpeg", "exiftool", encoder.tool);
    QTemporaryDir dir;
    const QString jpeg = cameraJpeg(dir, 6);
    const QString photo = dir.filePath(QString("photo.") + encoder.extension);
    encodeFromJpeg(encoder, jpeg, photo);

    // The JPEG that the container was encoded from serves as the reference, read by the same
    // class, so any difference comes from the container.
    ExifReader fromJpeg, fromContainer;
    fromJpeg.readFile(jpeg);
    fromContainer.readFile(photo);
    ASSERT_TRUE(fromContainer.hasExif());
    for (const QString& key : kExifKeys) {
        // Checked before the comparison: a key missing from both files would give two empty
        // strings, which compare equal.
        EXPECT_FALSE(fromContainer.value(key).isEmpty()) << key.toStdString();
        EXPECT_EQ(fromContainer.value(key), fromJpeg.value(key)) << key.toStdString();
    }
    // The container's own orientation, where it has one, turned the photo.
    EXPECT_EQ(fromContainer.orientation(), encoder.exifTurns ? 6 : 0);

    const QString out = dir.filePath("framed.jpg");
    // The size comes from the tool's own output and is compared below with the EXIF size tags in
    // the file it wrote.
    const QSize saved = framed(photo, out);
    const auto values =
        exiftoolValues(out, {"Make", "Model", "DateTimeOriginal", "ExposureTime", "FNumber", "ISO",
                             "GPSLatitude", "Orientation", "ExifImageWidth", "ExifImageHeight"});
    EXPECT_EQ(values.at("Make"), CameraExif::make);
    EXPECT_EQ(values.at("Model"), CameraExif::model);
    EXPECT_EQ(values.at("DateTimeOriginal"), CameraExif::date);
    // 1/250 s, as a plain number.
    EXPECT_EQ(values.at("ExposureTime"), "0.004");
    EXPECT_EQ(values.at("FNumber"), "5.6");
    EXPECT_EQ(values.at("ISO"), "400");
    // EXIF keeps a latitude as fractions of degrees, minutes and seconds, so the value may not
    // come back exactly. 1e-4 degree is about 11 metres.
    EXPECT_NEAR(values.at("GPSLatitude").toDouble(), CameraExif::latitude, 1e-4);
    EXPECT_EQ(values.at("Orientation"), "1") << "the pixels are upright";
    EXPECT_EQ(values.at("ExifImageWidth"), QString::number(saved.width()));
    EXPECT_EQ(values.at("ExifImageHeight"), QString::number(saved.height()));
}

// The last argument names each run after its encoder instead of a number. GoogleTest accepts only
// letters, digits and underscores there, and no two runs may share a name, so new encoder names
// must follow that.
INSTANTIATE_TEST_SUITE_P(Encoders, ModernMetadata, ::testing::ValuesIn(modernEncoders()),
                         [](const auto& info) { return std::string(info.param.name); });

// Straight from a phone: irot and the EXIF Orientation together; framed
// once upright, saved with the camera's tags and Orientation 1.
TEST(ModernMetadata, APhoneHeicKeepsItsCameraTagsWhenFramed) {
    REQUIRE_TOOLS("gm", "cjpeg", "exiftool");
    QTemporaryDir dir;
    const QString jpeg = cameraJpeg(dir, 6), photo = dir.filePath("IMG_0001.HEIC");
    // The 6 goes in twice, once in the JPEG's EXIF and once here for the container, so a reader
    // that obeyed both would turn the photo twice. The file cannot be made without an HEVC
    // encoder, hence a skip and not a failure.
    if (!writePhoneHeif(jpeg, 6, false, photo))
        GTEST_SKIP() << "libheif has no HEVC encoder";
    const QString out = dir.filePath("IMG_0001_cadre.jpg");
    const QSize saved = framed(photo, out);
    // Orientation 6 is a quarter turn. One turn makes the landscape picture a portrait; none or
    // two would leave it wider than high.
    EXPECT_LT(saved.width(), saved.height()) << "a portrait, turned once";
    const auto values = exiftoolValues(
        out, {"Make", "Model", "DateTimeOriginal", "ExposureTime", "GPSLatitude", "Orientation"});
    EXPECT_EQ(values.at("Make"), CameraExif::make);
    EXPECT_EQ(values.at("Model"), CameraExif::model);
    EXPECT_EQ(values.at("DateTimeOriginal"), CameraExif::date);
    EXPECT_EQ(values.at("ExposureTime"), "0.004");
    EXPECT_NEAR(values.at("GPSLatitude").toDouble(), CameraExif::latitude, 1e-4);
    EXPECT_EQ(values.at("Orientation"), "1");
}

// The colour profile and the XMP packet the encoders carried over from the
// JPEG come out in the framed copy, the profile byte for byte.
TEST(ModernMetadata, ColourProfileAndXmpReachTheFramedCopy) {
    // The loop below goes through the encoders in a single test, so their tools are asked for
    // together at the start.
    REQUIRE_TOOLS("gm", "cjpeg", "exiftool", "heif-enc", "cwebp", "cjxl");
    QTemporaryDir dir;
    const QString jpeg = cameraJpeg(dir, 1), icc = dir.filePath("adobe.icc");
    // Adobe RGB and not sRGB, so that a default sRGB profile put in by some step could not pass
    // for the one carried over.
    const QByteArray profile = QColorSpace(QColorSpace::AdobeRgb).iccProfile();
    writeFile(icc, profile);
    // "<=" makes exiftool take the profile from the file's content. -overwrite_original changes
    // the JPEG in place, without a backup copy beside it.
    runTool("exiftool",
            {"-q", "-overwrite_original", "-ICC_Profile<=" + icc, "-XMP-dc:Title=Sur le port", jpeg});
    for (const ModernEncoder& e : modernEncoders()) {
        const QString photo = dir.filePath(QString("photo.") + e.extension), out = dir.filePath("framed.jpg");
        encodeFromJpeg(e, jpeg, photo);
        framed(photo, out);
        const SourceMetadata kept = readSourceMetadata(readFile(out));
        QByteArray reassembled;
        // kept.icc holds whole APP2 segments back to back, so the profile has to be joined again
        // from their data before it can be compared.
        for (qsizetype at = 0; at < kept.icc.size();) {
            // The length is big-endian and counts its own two bytes but not the marker. For 0x02
            // 0x40 it is 576: 576 - 2 - 14 = 560 profile bytes, and the next segment starts 578
            // bytes on. Without the casts, a signed char of 0x80 or more would spoil the sum.
            const int length = uint8_t(kept.icc[at + 2]) << 8 | uint8_t(kept.icc[at + 3]);
            // Skips 4 bytes of marker and length, then 14 of "ICC_PROFILE", its NUL, the chunk
            // number and the chunk count.
            reassembled += kept.icc.mid(at + 4 + 14, length - 2 - 14);
            at += 2 + length;
        }
        EXPECT_EQ(reassembled, profile) << e.name;
        EXPECT_EQ(exiftoolValues(out, {"XMP-dc:Title"}).at("Title"), "Sur le port") << e.name;
    }
}

TEST(ContainerMetadata, TheTiffStructureIsFoundWhereverWritersPutIt) {
    // The smallest little-endian TIFF: byte order and magic number, the first directory at offset
    // 8, no entries, no next directory. 4 + 4 + 2 + 4 = 14 bytes, given explicitly because the
    // literal holds NULs.
    const QByteArray tiff("II*\0\x08\0\0\0\0\0\0\0\0\0", 14);
    const QByteArray exif("Exif\0\0", 6);
    // The four big-endian bytes before the EXIF in HEIF, AVIF and JPEG XL: how far past this field
    // the TIFF header lies. offset(6) therefore steps over "Exif" and its two NULs.
    const auto offset = [](quint32 v) {
        const char bytes[] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(bytes, 4);
    };
    // Each row gives a block and the TIFF structure expected from it; an empty one means the block
    // is refused. Offset 400 points beyond an 18-byte block, two bytes are too few for the offset
    // field, and the last row is 14 bytes longer than kMaxContainerExifBytes.
    const struct {
        const char* name;
        ContainerFormat format;
        QByteArray block;
        QByteArray tiff;
    } cases[] = {
        {"HEIF, offset 0", ContainerFormat::Heif, offset(0) + tiff, tiff},
        {"HEIF, offset past Exif", ContainerFormat::Heif, offset(6) + exif + tiff, tiff},
        {"AVIF, offset 0 before Exif", ContainerFormat::Avif, offset(0) + exif + tiff, tiff},
        {"JPEG XL, big-endian TIFF", ContainerFormat::JpegXl, offset(0) + QByteArray("MM\0*\0\0\0\x08", 8),
         QByteArray("MM\0*\0\0\0\x08", 8)},
        {"WebP, bare", ContainerFormat::WebP, tiff, tiff},
        {"WebP, after Exif", ContainerFormat::WebP, exif + tiff, tiff},
        {"offset past the end", ContainerFormat::Heif, offset(400) + tiff, {}},
        {"no TIFF header", ContainerFormat::Heif, offset(0) + QByteArray("garbage!"), {}},
        {"offset cut short", ContainerFormat::JpegXl, QByteArray("\0\0", 2), {}},
        {"too large for one APP1",
         ContainerFormat::WebP,
         tiff + QByteArray(kMaxContainerExifBytes, '\0'),
         {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tiffStructureOf(c.format, c.block), c.tiff) << c.name;
}

TEST(ContainerMetadata, EachBlockBecomesTheSegmentsAJpegCarriesItIn) {
    ContainerMetadata m;
    m.exif = QByteArray("MM\0*\0\0\0\x08", 8);
    // A segment holds 65519 profile bytes, so 150,000 split into 65519 + 65519 + 18962.
    m.icc = QByteArray(150'000, 'p'); // three chunks
    m.xmp = "<x:xmpmeta/>";
    const SourceMetadata s = jpegSegmentsOf(m);
    // Length 0x10 is 16: 2 for itself, 6 for the signature, 8 of TIFF. The literal is split
    // because the E of "Exif" is a hex digit and would be read as part of \x10.
    EXPECT_EQ(s.exif, QByteArray("\xFF\xE1\0\x10"
                                 "Exif\0\0",
                                 10) +
                          m.exif);
    // Length 0x2B is 43: 2 for itself, 29 for the signature with its NUL, 12 for the packet.
    EXPECT_EQ(s.xmp, QByteArray("\xFF\xE1\0\x2B"
                                "http://ns.adobe.com/xap/1.0/\0",
                                33) +
                         m.xmp);
    ASSERT_EQ(s.icc.size(), m.icc.size() + 3 * (4 + 14));
    // A full chunk has the largest length, 0xFFFF: 2 + 14 + 65519 = 65535. The last two bytes say
    // chunk 1 of 3, counted from 1.
    EXPECT_EQ(s.icc.left(18), QByteArray("\xFF\xE2\xFF\xFF"
                                         "ICC_PROFILE\0\x01\x03",
                                         18));
    // The second header follows directly on the first chunk: 18 bytes of header, then 65519 of
    // data.
    EXPECT_EQ(s.icc.mid(18 + 65519, 18), QByteArray("\xFF\xE2\xFF\xFF"
                                                    "ICC_PROFILE\0\x02\x03",
                                                    18));
    EXPECT_TRUE(s.jfif.isEmpty() && s.iptc.isEmpty() && s.comment.isEmpty());

    // What one segment (or 255 chunks) cannot hold is left out, not cut.
    m.xmp = QByteArray(70'000, 'x');
    // One chunk more than the one-byte count can number.
    m.icc = QByteArray(256 * 65519, 'p');
    EXPECT_TRUE(jpegSegmentsOf(m).xmp.isEmpty());
    EXPECT_TRUE(jpegSegmentsOf(m).icc.isEmpty());
    EXPECT_TRUE(jpegSegmentsOf(ContainerMetadata{}).carriesMetadata() == false);
}

} // namespace
