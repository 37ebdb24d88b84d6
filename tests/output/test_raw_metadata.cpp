// A camera raw file's EXIF: listed as a JPEG's, its Orientation turning
// nothing more (LibRaw turned the picture), and carried into the framed JPEG
// with the orientation and sizes of the saved picture, as exiftool reads it.

#include "cli_run.h"
#include "codecs/raw_files.h"
#include "codecs/tool_support.h"
#include "exif/exif_list.h"
#include "exif/exif_reader.h"
#include "exiftool_values.h"
#include "output/metadata_splice.h"
#include "output/save_framed.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace bordalys;
using namespace bordalys::test;

namespace {

TEST(RawMetadata, TheExifListShowsTheCamerasTags) {
    QTemporaryDir dir;
    const QString dng = dir.filePath("IMG_0001.DNG");
    // The 6 asks for a quarter turn, as a camera held upright records it.
    writeFile(dng, makeDng(rawScene(), 6));
    ExifReader reader;
    reader.readFile(dng);
    ASSERT_TRUE(reader.hasExif()) << reader.status().toStdString();
    EXPECT_EQ(reader.status(), ExifReader::kStatusRead);
    EXPECT_EQ(reader.value("Exif.Image.Make"), RawCamera::make);
    EXPECT_EQ(reader.value("Exif.Image.Model"), RawCamera::model);
    // The reader gives the aperture as it is displayed, with the F; exiftool gives the bare number
    // in the next test.
    EXPECT_EQ(reader.value("Exif.Photo.FNumber"), "F2.8");
    EXPECT_EQ(reader.value("Exif.Photo.ISOSpeedRatings"), QString::number(RawCamera::iso));
    EXPECT_EQ(reader.value("Exif.Photo.DateTimeOriginal"), RawCamera::date);
    EXPECT_FALSE(reader.value("Exif.Image.Orientation").isEmpty()) << "listed";
    // The tag is listed, yet orientation() reports 0, so that code which turns by it leaves the
    // upright picture alone.
    EXPECT_EQ(reader.orientation(), 0) << "LibRaw turned the picture already";
    // The raw's image structure is not the photo's.
    EXPECT_TRUE(reader.value("Exif.Image.StripOffsets").isEmpty());
    // Such tags describe how the raw file stores its data. They would be false in a JPEG, so the
    // reader does not list them.
    EXPECT_TRUE(reader.value("Exif.Image.DNGVersion").isEmpty());
    const QString list = litexif(reader).join('\n');
    for (const char* shown : {RawCamera::model, "F2.8", "800"})
        EXPECT_TRUE(list.contains(shown)) << shown;
}

TEST(RawMetadata, TheFramedJpegCarriesThem) {
    REQUIRE_TOOLS("exiftool");
    QTemporaryDir dir;
    const QString dng = dir.filePath("portrait.dng"), out = dir.filePath("portrait_cadre.jpg");
    writeFile(dng, makeDng(rawScene(), 6));
    // The XMP is added to the finished DNG, so the title has to travel from the raw file itself to
    // the JPEG.
    runTool("exiftool", {"-q", "-overwrite_original", "-XMP-dc:Title=Sur le port", dng});
    // A DNG is built as a TIFF, so a choice made on the structure alone could take it for one.
    EXPECT_EQ(saveModeFor(dng), SaveMode::WithMetadata) << "a raw is no plain TIFF";
    const CliRun r = runCli({"frame", dng, "-o", out});
    // Fatal, since the checks below would have no file to read.
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QImage saved(out);
    ASSERT_FALSE(saved.isNull());
    // Fails if the turn was left out or done twice, as either leaves the picture wider than high.
    EXPECT_LT(saved.width(), saved.height()) << "a portrait, turned once";
    const auto values =
        exiftoolValues(out, {"Make", "Model", "FNumber", "ISO", "ExposureTime", "DateTimeOriginal",
                             "Orientation", "XMP-dc:Title", "ImageWidth", "ExifImageWidth", "Validate"});
    EXPECT_EQ(values.at("Make"), RawCamera::make);
    EXPECT_EQ(values.at("Model"), RawCamera::model);
    EXPECT_EQ(values.at("FNumber"), "2.8");
    EXPECT_EQ(values.at("ISO"), QString::number(RawCamera::iso));
    EXPECT_EQ(values.at("ExposureTime"), "0.004");
    EXPECT_EQ(values.at("DateTimeOriginal"), RawCamera::date);
    EXPECT_EQ(values.at("Orientation"), "1");
    EXPECT_EQ(values.at("Title"), "Sur le port");
    // ImageWidth is also a tag in a raw's EXIF. Had it been carried over, it would give the sensor
    // image's width instead of the framed picture's, so both widths are compared with the decoded
    // file.
    EXPECT_EQ(values.at("ImageWidth"), QString::number(saved.width())) << "the JPEG's own, not the raw's";
    EXPECT_EQ(values.at("ExifImageWidth"), QString::number(saved.width()));
    // The tags a JPEG's EXIF needs and a raw's lacks are there.
    EXPECT_EQ(values.at("Validate"), "0 0 0") << "errors, warnings, minor warnings";
}

} // namespace
