// Caption templates: parsing and filling, with every field the photo lacks
// leaving no separator or blank behind.
#include "exif/exif_reader.h"
#include "exif/text_fields.h"
#include "exif_fixtures.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace bordalys;

namespace {

PhotoFields nikon() {
    PhotoFields f;
    f.make = "Nikon";
    f.model = "D750";
    f.lens = "AF-S Nikkor 50mm f/1.8G";
    f.focalLength = "50 mm";
    f.fNumber = "f/1.8";
    f.exposureTime = "1/1000 s";
    f.iso = "100";
    f.captured = QDateTime(QDate(2024, 7, 14), QTime(18, 5, 9));
    f.fileName = "DSC_0042.NEF";
    f.width = 1080;
    f.height = 1350;
    return f;
}

struct Case {
    const char* text;
    const char* filled;
};

TEST(TextFields, FillsAndDropsWhatThePhotoLacks) {
    // No artist, no copyright, no 35 mm focal length, no bias.
    const PhotoFields f = nikon();
    // clang-format off
    const Case cases[] = {
        {"{Make} {Model}", "Nikon D750"},
        {"{Settings}", "50 mm \u00B7 f/1.8 \u00B7 1/1000 s \u00B7 ISO 100"},
        {"{FocalLength}, {FNumber}, {ExposureTime}", "50 mm, f/1.8, 1/1000 s"},
        {"{Width} x {Height}", "1080 x 1350"},
        {"{fnumber} {iso}", "f/1.8 100"},                           // names in any case
        {"{Date:dd/MM/yyyy} {Date:HH:mm}", "14/07/2024 18:05"},      // the pattern runs to the brace
        // a missing field takes the separator after it, or else the one before
        {"{Artist} \u00B7 {Model}", "D750"},
        {"{Model} \u00B7 {Artist}", "D750"},
        {"{Model} \u00B7 {Artist} \u00B7 {Lens}", "D750 \u00B7 AF-S Nikkor 50mm f/1.8G"},
        {"{Model} - {Artist} - {Copyright} - {ISO}", "D750 - 100"},
        {"{Model}, {Artist}, {Copyright}", "D750"},
        {"{Model} \u00B7 {Artist} \u00B7 {Copyright}", "D750"},
        {"{Model} \u00B7 {Artist}{Copyright} \u00B7 {ISO}", "D750 \u00B7 100"},
        {"{Artist} \u00B7 {Copyright} \u00B7 {Model} \u00B7 {Lens}", "D750 \u00B7 AF-S Nikkor 50mm f/1.8G"},
        {"{Artist}, {Copyright} - {Model}", "D750"},
        {"{Artist} {Copyright} {Model}", "D750"},
        {"\u00A9 {Artist}", "\u00A9"},                               // not a separator: kept, no blank after
        {"Photo : {Artist} \u00B7 {Model} | {FocalLength35}", "Photo : D750"},
        {"{Artist}{Model}", "D750"},
        {"  {Artist}  ", ""},
        {"{Copyright}", ""},
        // literal braces and unknown names
        {"{{Model}}", "{Model}"},
        {"{{{Model}}}", "{D750}"},
        {"{Modele} {Model}", "{Modele} D750"},
        {"{Model", "{Model"},
        {"a } b { c", "a } b { c"},
        {"{Date:}", "14/07/2024"},
    };
    // clang-format on
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // The row "{Date:}" relies on the French default set just above: an empty pattern counts as
    // none, and the date then follows the locale.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(expandFields(QString::fromUtf8(c.text), f), QString::fromUtf8(c.filled));
    }
    // EXPECT checks do not leave the test early, so a failed row still reaches this reset.
    QLocale::setDefault(QLocale::c());
}

TEST(TextFields, ALongRunOfMissingFieldsLeavesNothing) {
    // A settings file may hold any length of text: one pass, no blank left.
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += "{Artist} \u00B7 ";
    // Each of the 20000 missing artists takes the dot after it, so the model stands alone with no
    // blank in front.
    EXPECT_EQ(expandFields(text + "{Model}", nikon()), "D750");
    EXPECT_EQ(expandFields(text, nikon()), "");
    // Patterns that never close: each brace is looked past once.
    const QString open = QString("{Date:").repeated(100000);
    // With no closing brace the whole text is literal and comes back as it was. No time is
    // measured: a search to the end of these 600,000 characters from each of the 100,000 braces
    // would show only as a test that hardly finishes.
    EXPECT_EQ(expandFields(open, nikon()), open);
}

TEST(TextFields, TextsWithoutFieldsComeBackUnchanged) {
    // A photo with no fields at all: blanks and separators may go only along with a missing field,
    // never because the photo is empty.
    const PhotoFields none;
    for (const char* text :
         {"", "  Les Calanques  ", "a  b", "\u00B7 - , \u00B7", "a } b", "{", "{Foo}", "{Model:x", "x{}"}) {
        const QString t = QString::fromUtf8(text);
        SCOPED_TRACE(text);
        EXPECT_EQ(expandFields(t, nikon()), t);
        EXPECT_EQ(expandFields(t, none), t);
        EXPECT_FALSE(hasFields(t));
    }
    // A doubled brace is an escape that expansion shortens, as "{{Model}}" becomes "{Model}", so
    // it counts even without a field name.
    EXPECT_TRUE(hasFields("{{"));
    EXPECT_TRUE(hasFields("{Model}"));
    EXPECT_TRUE(hasFields("{iso}"));
}

TEST(TextFields, ADateFollowsTheUsersLocaleWithoutAPattern) {
    const PhotoFields f = nikon();
    for (const QLocale& locale : {QLocale(QLocale::French, QLocale::France), QLocale::c()}) {
        QLocale::setDefault(locale);
        // The expected text is asked of QLocale instead of written out, so the test does not
        // depend on the locale data Qt ships.
        EXPECT_EQ(expandFields("{Date}", f), locale.toString(f.captured.date(), QLocale::ShortFormat));
        EXPECT_EQ(expandFields("{DateTime}", f), locale.toString(f.captured, QLocale::ShortFormat));
    }
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // A pattern fixes the layout, but the month's name still comes from the default locale.
    EXPECT_EQ(expandFields("{Date:d MMMM yyyy}", f), QString::fromUtf8("14 juillet 2024"));
    QLocale::setDefault(QLocale::c());
    // Default fields hold no capture time, and the date is then dropped like any other missing
    // field.
    EXPECT_EQ(expandFields("{Date}", PhotoFields()), "");
}

TEST(TextFields, ParsesIntoLiteralsAndFields) {
    // The doubled braces join the text around them in one literal, "f {x} ", and "model" comes
    // back under the field's own spelling, "Model". Two fields side by side leave no empty literal
    // between them.
    const std::vector<TemplatePiece> pieces = parseTemplate("f {{x}} {Date:yyyy}{model}!");
    const std::vector<TemplatePiece> expected{
        {false, "f {x} ", {}}, {true, "Date", "yyyy"}, {true, "Model", {}}, {false, "!", {}}};
    EXPECT_EQ(pieces, expected);
}

// The model loses a leading make even where the make is shown differently: "KODAK EASYSHARE C330"
// from "EASTMAN KODAK COMPANY", or "Acme Z1" although the make shown is "Acme Optical". An empty
// make leaves the model whole.
TEST(TextFields, MakesAndModelsAsPhotographersWriteThem) {
    // clang-format off
    const struct { const char* make; const char* model; const char* shownMake; const char* shownModel; } cases[] = {
        {"NIKON CORPORATION", "NIKON D750", "Nikon", "D750"},
        {"Canon", "Canon EOS 5D Mark IV", "Canon", "EOS 5D Mark IV"},
        {"SONY", "ILCE-7M3", "Sony", "ILCE-7M3"},
        {"FUJIFILM", "X-T4", "Fujifilm", "X-T4"},
        {"OLYMPUS IMAGING CORP.  ", "E-M5", "Olympus", "E-M5"},
        {"CASIO COMPUTER CO.,LTD ", "QV-R51 ", "Casio", "QV-R51"},
        {"EASTMAN KODAK COMPANY", "KODAK EASYSHARE C330", "Kodak", "EASYSHARE C330"},
        {"Acme Optical Co., Ltd.", "Acme Z1", "Acme Optical", "Z1"},
        {"PENTAX Corporation", "PENTAX K-1", "Pentax", "K-1"},
        {"", "Mystery", "", "Mystery"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.make);
        EXPECT_EQ(cameraMake(c.make), c.shownMake);
        // The make goes in as the camera wrote it, not as cameraMake shortened it.
        EXPECT_EQ(cameraModel(c.model, c.make), c.shownModel);
    }
}

} // namespace

namespace {

// IFD0 holding ExposureTime, FNumber, ExposureBiasValue and FocalLength as
// the camera wrote them (numerator, denominator), as some TIFF writers keep them.
QByteArray settingsBlock(std::pair<uint32_t, uint32_t> time, std::pair<uint32_t, uint32_t> aperture,
                         std::pair<int32_t, int32_t> bias, std::pair<uint32_t, uint32_t> focal) {
    exif_test::TiffBytes t(false);
    // The values start after the 8-byte header, the 2-byte count, four 12-byte entries and the
    // 4-byte link to the next directory: 8 + 2 + 48 + 4 = 62. Each fraction takes 8 bytes, so they
    // sit at 62, 70, 78 and 86.
    const uint32_t count = 4, data = 8 + 2 + count * 12 + 4;
    t.header(8).u16(count);
    // TIFF wants the entries of a directory in ascending tag order.
    t.entry(0x829A, exif_test::type::Rational, 1, data);
    t.entry(0x829D, exif_test::type::Rational, 1, data + 8);
    t.entry(0x9204, 10, 1, data + 16); // SRATIONAL
    t.entry(0x920A, exif_test::type::Rational, 1, data + 24);
    t.u32(0);
    // The fractions must follow in the order of the offsets given above, or a tag would read its
    // neighbour's value.
    t.u32(time.first).u32(time.second).u32(aperture.first).u32(aperture.second);
    // The cast keeps the bits of a negative number: -2 is written as 0xFFFFFFFE and read back as
    // signed through the entry's type.
    t.u32(uint32_t(bias.first)).u32(uint32_t(bias.second)).u32(focal.first).u32(focal.second);
    return t.bytes();
}

// Fractions are reduced before they are shown: 10/4000 s becomes "1/400 s" and a bias of 3/3
// becomes "+1 EV". An exposure of 8/10 s reads "0.8 s", while 1/3 s stays a fraction. A zero
// denominator, or an aperture of 0/1, gives empty text, which a template then treats as missing.
TEST(PhotoFields, SettingsAsPhotographersWriteThem) {
    // clang-format off
    const struct {
        std::pair<uint32_t, uint32_t> time, aperture; std::pair<int32_t, int32_t> bias; std::pair<uint32_t, uint32_t> focal;
        const char *exposure, *fNumber, *exposureBias, *focalLength;
    } cases[] = {
        {{1, 1000}, {18, 10}, {0, 1}, {500, 10}, "1/1000 s", "f/1.8", "0 EV", "50 mm"},
        {{2, 1}, {8, 1}, {-2, 3}, {213, 10}, "2 s", "f/8", "-2/3 EV", "21.3 mm"},
        {{8, 10}, {56, 10}, {1, 2}, {35, 1}, "0.8 s", "f/5.6", "+1/2 EV", "35 mm"},
        {{10, 4000}, {110, 10}, {3, 3}, {2000, 10}, "1/400 s", "f/11", "+1 EV", "200 mm"},
        {{1, 3}, {14, 10}, {7, 10}, {0, 0}, "1/3 s", "f/1.4", "+0.7 EV", ""},
        {{0, 0}, {0, 1}, {-4, 3}, {45, 1}, "", "", "-4/3 EV", "45 mm"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exposure);
        ExifReader r;
        r.readExifBlock(settingsBlock(c.time, c.aperture, c.bias, c.focal));
        // The tags come from the block already read; the path supplies the file name.
        const PhotoFields f = readPhotoFields(r, "/photos/x.tif");
        EXPECT_EQ(f.exposureTime, c.exposure);
        EXPECT_EQ(f.fNumber, c.fNumber);
        EXPECT_EQ(f.exposureBias, c.exposureBias);
        EXPECT_EQ(f.focalLength, c.focalLength);
        EXPECT_EQ(f.fileName, "x.tif");
        // The block has no Make entry, so the field must stay empty.
        EXPECT_TRUE(f.make.isEmpty());
    }
}

} // namespace
