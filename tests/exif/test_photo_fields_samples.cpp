// The caption fields of real camera photos of the shared sample folder, as
// exiftool reads them: several makers, with and without a lens name, GPS, an
// artist or a copyright, tags in the EXIF directory or in IFD0.
#include "exif/exif_reader.h"
#include "exif/text_fields.h"
#include "process_run.h"
#include "requirements.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace bordalys;

namespace {

// Reads real camera photos through ExifReader and readPhotoFields and compares the resulting
// caption fields with a table of expected texts. When exiftool is installed, its JSON output for
// the same file is then compared with those fields, numbers within a tolerance and texts directly.
// A row whose file is absent is skipped, and a machine without exiftool still checks the table.
struct Row {
    const char* file;
    const char* make;
    const char* model;
    // An empty text here, as in the other columns, means that the field itself must come out
    // empty.
    const char* lens;
    const char* focal;
    const char* focal35;
    const char* aperture;
    const char* exposure;
    const char* iso;
    const char* bias;
    const char* captured; // exiftool's DateTimeOriginal
    const char* artist;
    const char* copyright;
    // exiftool reads what the list does not: a Casio maker note in a TIFF
    // and the 35 mm focal length kept in IFD0.
    bool listReadsLess = false;
};

// clang-format off
const Row kRows[] = {
    {"exif/canon_pillow_flower.jpg", "Canon", "PowerShot S40", "", "21.3 mm", "", "f/4.9", "1/500 s", "100", "0 EV",
     "2003:12:14 12:01:44", "", ""},
    {"exif/nikon_jhead_35mmequiv-tag.jpg", "Nikon", "D100", "AF-S Zoom-Nikkor 24-85mm f/3.5-4.5G IF-ED", "58 mm",
     "87 mm", "f/4.5", "1/60 s", "200", "0 EV", "2003:12:26 09:12:21", "", ""},
    {"comment/jhead_gps-many-digits.jpg", "Nikon", "Mod NIKON D1X", "", "70 mm", "", "f/7.6", "1/500 s", "250",
     "0 EV", "2002:09:30 16:17:13", "", "Copyright,"},
    {"iptc/gm_sunrise.jpg", "Canon", "EOS 10D", "", "17 mm", "", "f/4.5", "1/45 s", "100", "0 EV",
     "2009:01:19 07:46:00", "David Friesenhahn", ""},
    {"formats/tiff/exiv2_Reagan.tiff", "Nikon", "D1X", "", "42 mm", "63 mm", "f/5", "1/125 s", "", "+1/3 EV",
     "2004:06:21 23:37:53", "Photographer\u00EDs Mate 3rd Class (A", ""},
    {"formats/tiff/piexif_01.tif", "Casio", "QV-R51", "", "14.2 mm", "", "f/6.2", "1/160 s", "", "0 EV",
     "2006:02:14 22:00:58", "", "", true},
    {"formats/nef/exiftool_Nikon.nef", "Nikon", "D70", "AF-S DX Zoom-Nikkor 18-70mm f/3.5-4.5G IF-ED", "18 mm", "",
     "f/3.5", "1/20 s", "200", "0 EV", "2004:06:09 16:02:35", "", ""},
};
// clang-format on

QJsonObject exiftoolValues(const QString& path) {
    // A tag name ending in # asks exiftool for the plain number instead of its formatted text,
    // which suits the numeric comparisons.
    const ProgramRun r =
        runProgram("exiftool",
                   {"-j", "-FNumber#", "-FocalLength#", "-FocalLengthIn35mmFormat#", "-ExposureTime#", "-ISO",
                    "-ExposureCompensation#", "-LensID", "-DateTimeOriginal", "-Artist", "-Model", path});
    // With -j exiftool prints an array with one object per file, and a single path is passed.
    // Output that is not JSON ends as an empty object, whose numbers read as 0 and whose texts are
    // empty.
    return QJsonDocument::fromJson(r.out).array().at(0).toObject();
}

// The number a field shows: "f/4.5" -> 4.5, "1/60 s" -> 1/60.
double shown(const QString& text) {
    QString t = text;
    // "f/" has to go before the split, or "f/4.5" would be taken for a fraction. "+1/3 EV" becomes
    // "+1/3" and gives 0.333, "87 mm" gives 87.
    t.remove("f/").remove(" mm").remove(" s").remove(" EV");
    const QStringList fraction = t.split('/');
    return fraction.size() == 2 ? fraction[0].toDouble() / fraction[1].toDouble() : t.toDouble();
}

TEST(PhotoFieldsSamples, EachFieldAsExiftoolReadsIt) {
    REQUIRE_SAMPLE(test::sharedTestData() + "/INDEX.md");
    // Asked once before the loop, since the answer holds for every row.
    const bool exiftool = test::optionalTool("exiftool");
    for (const Row& row : kRows) {
        const QString path = test::sharedTestData() + "/" + row.file;
        SCOPED_TRACE(row.file);
        if (!test::optionalSample(path))
            continue;
        ExifReader reader;
        reader.readFile(path);
        const PhotoFields f = readPhotoFields(reader, path);
        EXPECT_EQ(f.make, QString::fromUtf8(row.make));
        EXPECT_EQ(f.model, QString::fromUtf8(row.model));
        EXPECT_EQ(f.lens, QString::fromUtf8(row.lens));
        EXPECT_EQ(f.focalLength, QString::fromUtf8(row.focal));
        EXPECT_EQ(f.focalLength35, QString::fromUtf8(row.focal35));
        EXPECT_EQ(f.fNumber, QString::fromUtf8(row.aperture));
        EXPECT_EQ(f.exposureTime, QString::fromUtf8(row.exposure));
        EXPECT_EQ(f.iso, QString::fromUtf8(row.iso));
        EXPECT_EQ(f.exposureBias, QString::fromUtf8(row.bias));
        // The date is written back in exiftool's own layout, with colons between year, month and
        // day, so one text serves both the table and the exiftool comparison.
        EXPECT_EQ(f.captured.toString("yyyy:MM:dd HH:mm:ss"), QString::fromUtf8(row.captured));
        EXPECT_EQ(f.artist, QString::fromUtf8(row.artist));
        EXPECT_EQ(f.copyright, QString::fromUtf8(row.copyright));
        EXPECT_EQ(f.fileName, QString::fromUtf8(row.file).section('/', -1));
        // The settings line joins its parts with a middle dot and leaves ISO out when there is
        // none: the first row gives "21.3 mm · f/4.9 · 1/500 s · ISO 100", the Reagan row "42 mm ·
        // f/5 · 1/125 s".
        EXPECT_EQ(fieldText(f, "Settings", {}),
                  QStringList({row.focal, row.aperture, row.exposure}).join(QString::fromUtf8(" \u00B7 ")) +
                      (*row.iso ? QString::fromUtf8(" \u00B7 ISO ") + row.iso : ""));
        if (!exiftool)
            continue;
        // The table itself is exiftool's reading.
        const QJsonObject e = exiftoolValues(path);
        // The fields show rounded values, so each comparison allows for the rounding: 0.05 is half
        // a step of one decimal.
        EXPECT_NEAR(shown(f.fNumber), e["FNumber"].toDouble(), 0.05);
        EXPECT_NEAR(shown(f.focalLength), e["FocalLength"].toDouble(), 0.05);
        EXPECT_NEAR(shown(f.exposureTime), e["ExposureTime"].toDouble(), 1e-4);
        // A bias shown as 1/3 is 0.3333, which still matches a reading of 0.33.
        EXPECT_NEAR(shown(f.exposureBias), e["ExposureCompensation"].toDouble(), 0.01);
        // A flagged row skips both the ISO and the 35 mm comparisons. Elsewhere an ISO that
        // exiftool does not report reads as an empty text, which matches an empty field.
        if (!row.listReadsLess) {
            // A Nikon's ISO is its maker note's pair ("0 250"): the second is the speed.
            EXPECT_EQ(f.iso, e["ISO"].toVariant().toString().section(' ', -1));
            // An empty field counts as 0, the number a key missing from the JSON also gives.
            EXPECT_EQ(f.focalLength35.isEmpty() ? 0.0 : shown(f.focalLength35),
                      e["FocalLengthIn35mmFormat"].toDouble());
        }
        EXPECT_EQ(f.captured.toString("yyyy:MM:dd HH:mm:ss"), e["DateTimeOriginal"].toString());
        // The field can lack the maker's name that the tag carries, as "PowerShot S40" does for
        // "Canon PowerShot S40", so only the end of the tag is compared.
        EXPECT_TRUE(e["Model"].toString().trimmed().endsWith(f.model)) << e["Model"].toString().toStdString();
        if (!f.lens.isEmpty()) {
            EXPECT_TRUE(e["LensID"].toString().endsWith(f.lens)) << e["LensID"].toString().toStdString();
        }
        if (!f.artist.isEmpty()) {
            // Runs of spaces in exiftool's text are collapsed and its ends trimmed before the
            // comparison, so the field is expected in that tidied form.
            EXPECT_EQ(f.artist, e["Artist"].toString().simplified());
        }
    }
}

} // namespace
