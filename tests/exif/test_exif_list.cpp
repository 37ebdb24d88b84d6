// The EXIF list as the main window shows it, built from JPEGs made in the test.
#include "camera_block.h"
#include "exif/exif_list.h"
#include "exif_fixtures.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <libintl.h>

#include <clocale>
#include <string>

using namespace bordalys;
using namespace exif_test;

namespace {

// The literals hold accented French as UTF-8, so they are decoded explicitly before being compared
// with the QString lines of a list.
QString u8(const char* s) {
    return QString::fromUtf8(s);
}

const QString kMakerHeading = u8(" -- Données Spécifiques ---- ");
const QString kCommentHeading = " Commentaires";
const QString kThumbnailHeading = u8(" -- Données Miniature ---- ");
const QString kShortHeading = u8(" -- Récapitulatif EXIFs -(court)--- ");
const QString kLongHeading = u8(" -- Récapitulatif EXIFs -(long)---- ");
// The two lines a list opens with, whether the file has EXIF, has none or is gone. The blank line
// takes index 0, so a heading that is present has an index above 0, which the tests below rely on.
const QStringList kOpening = {" ", u8("-- Données-EXIF --------------- ")};

// Encoded on first use, then shared by the tests. jpegWith edits a copy, so these bytes stay as
// they are.
const QByteArray& smallJpeg() {
    static const QByteArray jpeg = encodeJpeg(cornerPicture(64, 48));
    return jpeg;
}

// The JPEG with `segments` placed after its EXIF (or its APP0).
QByteArray jpegWith(const QByteArray& tiff, const QByteArray& segments = {}) {
    // A null `tiff`, as in jpegWith({}), means no EXIF segment at all, not an empty one.
    QByteArray jpeg = tiff.isNull() ? smallJpeg() : withExif(smallJpeg(), tiff);
    // APP0 follows the two-byte SOI, with its marker at 2 and its big-endian length at 4. The
    // length counts its own two bytes but not the marker, so the segment ends at 4 + length: a
    // JFIF length of 16 gives 20.
    const qsizetype app0End = 4 + ((uint8_t(jpeg[4]) << 8) | uint8_t(jpeg[5]));
    // The EXIF segment starts at app0End and has its length at app0End + 2. The 4 skips marker and
    // length field, and the 2 is taken off because the length already counts its own field.
    const qsizetype at =
        tiff.isNull() ? app0End
                      : app0End + 4 + ((uint8_t(jpeg[app0End + 2]) << 8) | uint8_t(jpeg[app0End + 3])) - 2;
    jpeg.insert(at, segments);
    return jpeg;
}

// The record is the bytes 1C 02 78, a two-byte length of 9 and the text. The text is a literal of
// its own because its C is a hex digit and would be taken into the escape \x09.
QByteArray iptcSegment() {
    // A Photoshop resource block holding an IPTC record: the caption "Calanques".
    const QByteArray record = QByteArray("\x1C\x02\x78\x00\x09", 5) + "Calanques";
    // Resource 0x0404 with an empty name padded to two bytes. The size is given explicitly because
    // a plain char pointer would stop at the first NUL.
    QByteArray resource = QByteArray("8BIM\x04\x04\0\0", 8);
    // The record's size as four big-endian bytes, 00 00 00 0E for the 14 bytes here. The
    // QByteArray in second place makes + join bytes, where two chars would be added as integers.
    // Just the last byte is computed, so a record must stay below 256 bytes.
    resource += char(0) + QByteArray(1, '\0') + char(0) + char(record.size());
    resource += record;
    // Resource data is padded to an even length, and the pad is not counted in the size. With this
    // caption the total is 8 + 4 + 14 = 26, so nothing is added.
    if (resource.size() % 2)
        resource += '\0';
    return segment(0xED, QByteArray("Photoshop 3.0\0", 14) + resource);
}

// One file written, read and listed. The temporary directory belongs to the object, so cases can
// reuse a file name, and the reader is kept so that a test can also ask it for the status and
// summaries of the file just listed.
struct Listed {
    QTemporaryDir dir;
    ExifReader reader;
    QStringList list;
    QStringList of(const QString& name, const QByteArray& bytes) {
        reader.readFile(writeFile(dir.filePath(name), bytes));
        list = litexif(reader);
        return list;
    }
    // Matches a whole line, and gives -1 when the list has none.
    qsizetype at(const QString& line) const { return list.indexOf(line); }
};

} // namespace

TEST(ExifList, ACameraPhotoListsItsSectionsInOrder) {
    for (bool be : {false, true}) {
        SCOPED_TRACE(be ? "Motorola" : "Intel");
        CameraBlock block;
        block.bigEndian = be;
        Listed l;
        l.of("IMG_0001.JPG", jpegWith(block.build(), segment(0xFE, u8("Pris au Vieux-Port").toUtf8())));
        const QStringList& list = l.list;
        // Stops the test on a short list before the lines below index into it.
        ASSERT_GT(list.size(), 40);
        const QString order = be ? "Motorola Byte Order" : "Intel Byte Order";
        EXPECT_EQ(list.mid(0, 4), kOpening + QStringList({"ErrStr = <none>", order}));
        // The 30 bytes of the maker note are its directory: a count of 2, two entries of 12 and a
        // link of 4.
        for (const char* line : {"Manufacturer = Canon", "Orientation = Normal", "Exposure Time = 1/125 s",
                                 "Max Aperture Value = F2.8", "Maker Note = (30 bytes)"})
            EXPECT_TRUE(list.contains(line)) << line;

        const qsizetype maker = l.at(kMakerHeading), comment = l.at(kCommentHeading),
                        thumb = l.at(kThumbnailHeading), brief = l.at(kShortHeading),
                        full = l.at(kLongHeading);
        // The first comparison rules out a missing maker heading (-1), and the chain then rules
        // out the others, so the subtractions and offsets below stay inside the list.
        ASSERT_TRUE(0 < maker && maker < comment && comment < thumb && thumb < brief && brief < full);
        for (qsizetype heading : {maker, comment, thumb, brief, full})
            EXPECT_EQ(list[heading - 1], " ");
        // These come from the note built in makerNote: 1171771 is shown split as 117-1771, and
        // 0x01580000 is 22544384 in decimal.
        EXPECT_EQ(list.mid(maker + 1, 2), (QStringList{"File Number = 117-1771", "ModelID = (22544384)"}));
        EXPECT_EQ(list[comment + 1], u8("Pris au Vieux-Port"));
        EXPECT_EQ(list.mid(thumb + 1, 3), (QStringList{u8("Début Miniature = 512"), "Taille Miniature = 5000",
                                                       "Compression = JPEG (old-style)"}));
        EXPECT_EQ(list[brief + 1],
                  QString("IMG_0001.JPG %1k 2021:06:05 4000w 3000h").arg(l.reader.fileSize() / 1024));
        EXPECT_EQ(list.mid(full + 1, 2),
                  (QStringList{"File Name: IMG_0001.JPG",
                               QString("File Size: %1k").arg(l.reader.fileSize() / 1024)}));
        // The line at full + 3 is not compared. The photo date is the one of tag 0x9003, 14:29:59,
        // and not IFD0's 14:30:00. The empty ninth line closes the summary, so the extra lines
        // start at full + 13.
        EXPECT_EQ(list.mid(full + 4, 9),
                  (QStringList{"Photo Date: 2021:06:05 14:29:59", "Make (Model): Canon (Test Camera 1)",
                               "Dimensions: 4000 x 3000", "Exposure Time: 1/125 s", "Focal Length: 50.0 mm",
                               "FNumber: F5.6", "ISO: 200", "Flash: No", ""}));
        // Without a length, mid runs to the end of the list, so nothing may follow these three.
        // Both values are stored as powers of two: aperture 3 is the square root of 2^3, about
        // 2.8, and speed 7 is 1/2^7 s.
        EXPECT_EQ(list.mid(full + 13), (QStringList{" ** Ouverture Maxi F2.8", " ** Vitesse 1/128 s",
                                                    " ** Mode de Mesure Multi-segment"}));
    }
}

TEST(ExifList, TheThumbnailIsListedPastOffset21WhenLongerThan256Bytes) {
    // The pairs sit on both sides of each limit: length 256 against 257, offset 21 against 22.
    // Offsets 21 and 22 fall inside IFD0, where build() writes no JPEG start and end bytes, so the
    // listing there depends on the two numbers and not on a picture being present.
    const struct {
        uint32_t offset, length;
        bool listed;
    } cases[] = {{512, 5000, true}, {512, 256, false}, {512, 257, true}, {21, 5000, false}, {22, 5000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << " " << c.length);
        CameraBlock block;
        block.thumbnail = std::pair(c.offset, c.length);
        Listed l;
        l.of("t.jpg", jpegWith(block.build()));
        EXPECT_EQ(l.at(kThumbnailHeading) > 0, c.listed);
        EXPECT_EQ(l.list.contains("Pas de Miniature"), !c.listed);
        if (c.listed) {
            EXPECT_EQ(l.list[l.at(kThumbnailHeading) + 1],
                      u8("Début Miniature = ") + QString::number(c.offset));
        }
    }
    // With no thumbnail directory at all, the list has the same line as for a thumbnail outside
    // the limits.
    CameraBlock none;
    none.thumbnail.reset();
    Listed l;
    l.of("none.jpg", jpegWith(none.build()));
    EXPECT_TRUE(l.list.contains("Pas de Miniature"));
}

TEST(ExifList, TheThreeExtraLinesAreEachTheirOwn) {
    // One bit for each optional tag, so each line is checked with and without the other two: mask
    // 5 gives aperture and metering but no speed.
    for (int mask = 0; mask < 8; ++mask) {
        CameraBlock block;
        block.maxAperture = mask & 1;
        block.shutterSpeed = mask & 2;
        block.meteringMode = mask & 4;
        block.maker = Maker::None; // the Canon notes have no tag of these names
        Listed l;
        l.of("x.jpg", jpegWith(block.build()));
        EXPECT_EQ(l.list.contains(" ** Ouverture Maxi F2.8"), bool(mask & 1)) << mask;
        EXPECT_EQ(l.list.contains(" ** Vitesse 1/128 s"), bool(mask & 2)) << mask;
        EXPECT_EQ(l.list.contains(" ** Mode de Mesure Multi-segment"), bool(mask & 4)) << mask;
        // The long summary closes with an empty line and the extra lines come after it, so the
        // list ends in an empty line just when none of the three is there.
        EXPECT_EQ(l.list.last().isEmpty(), mask == 0);
    }
}

TEST(ExifList, MakerNotesOfSeveralMakersHaveTheirSection) {
    // The expected lines are the two entries makerNote writes for that maker, in their order. An
    // empty list stands for no maker section.
    const struct {
        Maker maker;
        bool bigEndian;
        QStringList lines;
    } cases[] = {
        {Maker::Canon, true, {"File Number = 117-1771", "ModelID = (22544384)"}},
        {Maker::Fujifilm, false, {"Sharpness = Normal", "White Balance = Auto"}},
        {Maker::Olympus, false, {"Quality = High Quality (HQ)", "Macro = Off"}},
        {Maker::Sony, true, {"Exposure Mode = Auto", "JPEG Quality = Fine"}},
        {Maker::None, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(makeOf(c.maker).toStdString());
        CameraBlock block;
        block.maker = c.maker;
        block.bigEndian = c.bigEndian;
        Listed l;
        l.of("m.jpg", jpegWith(block.build()));
        EXPECT_EQ(l.reader.makerNotePresent(), !c.lines.isEmpty());
        const qsizetype maker = l.at(kMakerHeading);
        if (c.lines.isEmpty()) {
            EXPECT_EQ(maker, -1);
            continue;
        }
        ASSERT_GT(maker, 0);
        // Together with the blank line checked next, this shows that the section holds these lines
        // and no others.
        EXPECT_EQ(l.list.mid(maker + 1, c.lines.size()), c.lines);
        EXPECT_EQ(l.list[maker + 1 + c.lines.size()], " "); // the thumbnail section follows
    }
}

TEST(ExifList, FilesWithoutUsableExifListWhatTheyHave) {
    const QStringList notExif = kOpening + QStringList{"ErrStr = Not an EXIF file"};
    // The lists are compared whole. Without a caption or comment the list stops at the error line;
    // with either one it goes on to the thumbnail line. The IPTC caption itself is not listed.
    const struct {
        const char* name;
        QByteArray bytes;
        QStringList expected;
    } cases[] = {
        {"plain.jpg", jpegWith({}), notExif},
        {"picture.png", QByteArray("\x89PNG\r\n\x1a\n", 8), notExif},
        {"legend.jpg", jpegWith({}, iptcSegment()), notExif + QStringList{"Pas de Miniature"}},
        {"remark.jpg", jpegWith({}, segment(0xFE, "Ciel d'orage\0")),
         notExif + QStringList{" ", " Commentaires", "Ciel d'orage", "Pas de Miniature"}},
    };
    for (const auto& c : cases) {
        Listed l;
        EXPECT_EQ(l.of(c.name, c.bytes), c.expected) << c.name;
    }
    // A file that cannot be opened leaves the status text empty, unlike one that was read and has
    // no EXIF.
    Listed missing;
    missing.reader.readFile(missing.dir.filePath("gone.jpg"));
    EXPECT_EQ(litexif(missing.reader), kOpening + QStringList{"ErrStr = "});
}

TEST(ExifList, ADamagedBlockShowsWhatWasGathered) {
    CameraBlock block;
    const QByteArray sound = jpegWith(block.build());
    // The TIFF data starts after the six bytes "Exif\0\0", and its offsets count from there.
    const qsizetype tiffAt = sound.indexOf("Exif") + 6;

    QByteArray badDirectory = sound; // IFD0 far past the end of the block
    // Bytes 4 to 7 of the TIFF header hold the offset of IFD0. The block is in Intel order, so
    // these bytes read as 0x00FFFFF0.
    badDirectory.replace(tiffAt + 4, 4, QByteArray("\xF0\xFF\xFF\x00", 4));
    Listed bad;
    bad.of("bad.jpg", badDirectory);
    EXPECT_EQ(bad.list.mid(0, 4),
              kOpening + QStringList({"ErrStr = Illegal Exif construction", "Intel Byte Order"}));
    EXPECT_TRUE(bad.list.contains("bad.jpg Exif Error: Illegal Exif construction"));
    EXPECT_TRUE(bad.list.contains("Pas de Miniature"));

    Listed cut; // the file ends inside the EXIF segment, after IFD0
    // IFD0 and its values fill the block up to byte 114 and the EXIF directory runs on to 264, so
    // a cut at 160 keeps the make and breaks the second directory.
    cut.of("cut.jpg", sound.left(tiffAt + 160));
    EXPECT_EQ(cut.list[2], "ErrStr = Illegal Exif construction");
    EXPECT_TRUE(cut.list.contains("Manufacturer = Canon"));
    EXPECT_TRUE(cut.list.contains(kShortHeading));
}

TEST(ExifList, FlashFiredIsInBothSummaries) {
    CameraBlock block;
    // Bit 0 tells that the flash fired; the default 0x10 has it clear.
    block.flash = 0x19; // fired, auto
    Listed l;
    l.of("f.jpg", jpegWith(block.build()));
    EXPECT_TRUE(l.reader.shortSummary().endsWith("3000h Flash"));
    EXPECT_TRUE(l.reader.longSummary().endsWith("\r\nFlash: Yes"));
}

TEST(ExifList, LineNamesAreTheTrimmedTextBeforeTheFirstEquals) {
    const struct {
        const char* line;
        const char* name;
    } cases[] = {
        {"ErrStr = <none>", "ErrStr"},
        {" ** Vitesse 1/125 s", ""},
        {"Exposure Time = 1/125 s", "Exposure Time"},
        {"  a b  = c = d", "a b"},
        {" -- Données-EXIF --- ", ""},
        {"", ""},
        {"= starts with equals", ""},
    };
    // A line without an equals sign has no name, and neither has one that starts with it. Later
    // equals signs belong to the value: "  a b  = c = d" gives "a b".
    for (const auto& c : cases)
        EXPECT_EQ(lineName(u8(c.line)), u8(c.name)) << c.line;
}

TEST(ExifReader, TagValuesByNameIgnoreCaseAndPreferTheImagesOwnTags) {
    ExifReader r;
    // The bare TIFF block is read here, with no JPEG or file around it.
    r.readExifBlock(CameraBlock().build());
    EXPECT_EQ(r.tagValue("maxaperturevalue"), "F2.8");
    EXPECT_EQ(r.tagValue("METERINGMODE"), "Multi-segment");
    EXPECT_EQ(r.tagValue("Compression"), "JPEG (old-style)"); // only the thumbnail has one
    EXPECT_EQ(r.tagValue("NoSuchTag"), "");
}

TEST(ExifReader, TextsStayEnglishWhateverTheLanguage) {
    // Copied, because the string setlocale returns may be overwritten by the next call.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no French locale";
    // The start-up bound exiv2's texts away from its catalogue; whether there
    // is a French one to keep away from is asked where an installed exiv2
    // keeps it, and the binding put back.
    const std::string bound = bindtextdomain("exiv2", nullptr);
    bindtextdomain("exiv2", "/usr/share/locale");
    // dgettext gives the text back unchanged when it finds no translation, so a different result
    // means that a French catalogue is there.
    const bool translated = std::string(dgettext("exiv2", "inch")) != "inch";
    // Put back before the reader runs, so that it is tested under the start-up binding and not the
    // one used for the question.
    bindtextdomain("exiv2", bound.c_str());
    ExifReader r;
    r.readExifBlock(CameraBlock().build());
    // Restored before the skip and the checks, so that no way out of the test leaves the French
    // locale to the tests after it.
    std::setlocale(LC_ALL, before.c_str());
    if (!translated)
        GTEST_SKIP() << "exiv2's French catalogue is not installed";
    EXPECT_EQ(r.entries().front().description, "Manufacturer");
    EXPECT_EQ(r.tagValue("MeteringMode"), "Multi-segment");
}

// Phones write degrees and decimal minutes; the position is read from the
// three rationals whatever part holds the fraction.
TEST(ExifList, GpsPositionsCarryFractionsIntoSeconds) {
    using R = CameraBlock::Rationals;
    // Fractions move down a part: 53.10 minutes are 53' 6", and 43.51 degrees are 43° 30.6', so
    // 30' 36". Seconds round to two places and then carry up: 59.9999 minutes leave 59.994", shown
    // as 59.99, but 59.99999 leave 59.9994", which rounds to 60.00 and turns 43° 59' into 44° 0'.
    const struct {
        R rationals;
        const char* text;
    } cases[] = {
        {{{37, 1}, {5310, 100}, {0, 1}}, "37deg 53' 6.00\""},   // degrees and decimal minutes
        {{{37, 1}, {53, 1}, {6, 1}}, "37deg 53' 6.00\""},       // whole seconds
        {{{48, 1}, {51, 1}, {2934, 100}}, "48deg 51' 29.34\""}, // decimal seconds
        {{{4351, 100}, {0, 1}, {0, 1}}, "43deg 30' 36.00\""},   // decimal degrees
        {{{43, 1}, {599999, 10000}, {0, 1}}, "43deg 59' 59.99\""},
        {{{43, 1}, {5999999, 100000}, {0, 1}}, "44deg 0' 0.00\""}, // rounds up through every part
        {{{0, 1}, {0, 1}, {0, 1}}, "0deg 0' 0.00\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CameraBlock block;
        block.gps = std::pair(c.rationals, R{{5, 1}, {2160, 100}, {0, 1}});
        Listed l;
        l.of("g.jpg", jpegWith(block.build()));
        EXPECT_EQ(l.reader.status(), ExifReader::kStatusRead);
        EXPECT_TRUE(l.list.contains(QString("GPS Latitude = ") + c.text)) << l.list.join(u'\n').toStdString();
        EXPECT_TRUE(l.list.contains("GPS Longitude = 5deg 21' 36.00\""));
    }
}

// A maker note the reader cannot decode (moved by a program that did not fix
// its offsets) leaves the photo's own directories whole: it is listed by its
// size, as an unknown maker's is, and the status and summaries stand.
TEST(ExifList, UndecodableMakerNoteIsNotADamagedFile) {
    // The moved and the sound Canon note are both 30 bytes long, so the main line is the same and
    // the section tells them apart. With IFD0 damaged too, the status reports it and the maker
    // section is expected even for the moved note.
    const struct {
        const char* name;
        Maker maker;
        bool moved;
        bool bigEndian;
        bool modelDamaged; // IFD0's Model points past the end
        const char* status;
        const char* makerNoteLine; // in the main section; nullptr: none
        bool makerSection;
    } cases[] = {
        {"moved Canon note", Maker::Canon, true, false, false, "<none>", "Maker Note = (30 bytes)", false},
        {"moved Canon note, Motorola", Maker::Canon, true, true, false, "<none>", "Maker Note = (30 bytes)",
         false},
        {"sound Canon note", Maker::Canon, false, false, false, "<none>", "Maker Note = (30 bytes)", true},
        {"no maker note", Maker::None, false, false, false, "<none>", nullptr, false},
        {"moved note, damaged IFD0", Maker::Canon, true, false, true, "Illegal Exif construction",
         "Maker Note = (30 bytes)", true},
        {"sound note, damaged IFD0", Maker::Canon, false, true, true, "Illegal Exif construction",
         "Maker Note = (30 bytes)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CameraBlock block;
        block.maker = c.maker;
        block.makerNoteMoved = c.moved;
        block.bigEndian = c.bigEndian;
        QByteArray tiff = block.build();
        // Past the 8-byte header, the 2-byte count, the 12-byte Make entry and the 8 bytes of tag,
        // type and count lies Model's value field. The model text is 14 bytes long, so the field
        // holds an offset, replaced here in the block's own byte order.
        if (c.modelDamaged) // the second entry of IFD0 at 8, its value field
            tiff.replace(8 + 2 + 12 + 8, 4, TiffBytes(c.bigEndian).u32(0x00FFFF00).bytes());
        Listed l;
        l.of("IMG_0002.JPG", jpegWith(tiff));
        EXPECT_EQ(l.reader.status(), c.status);
        EXPECT_TRUE(l.list.contains(QString("ErrStr = ") + c.status));
        // The pattern takes any value, so the row without a note also fails on a line with another
        // size or text.
        const qsizetype makerNote = l.list.indexOf(QRegularExpression("^Maker Note = .*"));
        if (c.makerNoteLine) {
            ASSERT_GT(makerNote, 0);
            EXPECT_EQ(l.list[makerNote], c.makerNoteLine);
        } else {
            EXPECT_EQ(makerNote, -1);
        }
        EXPECT_EQ(l.at(kMakerHeading) > 0, c.makerSection);
        EXPECT_EQ(l.reader.makerNotePresent(), c.makerSection);
        // The photo's own tags after the note are all there, and so are the summaries.
        EXPECT_TRUE(l.list.contains("Focal Length = 50.0 mm"));
        EXPECT_TRUE(l.list.contains(" ** Mode de Mesure Multi-segment"));
        EXPECT_EQ(l.reader.shortSummary().contains("Exif Error"), c.modelDamaged);
        // The same directories as a TIFF file are read the same way.
        Listed asTiff;
        asTiff.of("IMG_0002.TIF", tiff);
        EXPECT_EQ(asTiff.reader.status(), c.status);
        EXPECT_EQ(asTiff.reader.makerNotePresent(), c.makerSection);
    }
}
