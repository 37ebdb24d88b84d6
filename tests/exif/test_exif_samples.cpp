// Real-world files of the shared sample folder, when it is present: each
// file's orientation as its index records it, and damaged files that must
// open without EXIF trouble.
#include "exif/exif_list.h"
#include "requirements.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace bordalys;

namespace {

const QString kSamples = bordalys::test::sharedTestData();

// The rows of the index's table for one folder: file name -> orientation
// column ("6 (rotate 90 CW)", or "—" when the file has none).
std::vector<std::pair<QString, int>> indexedOrientations(const QString& folder) {
    QFile index(kSamples + "/INDEX.md");
    if (!index.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QStringList lines = QString::fromUtf8(index.readAll()).split('\n');
    std::vector<std::pair<QString, int>> rows;
    bool inSection = false;
    int column = -1;
    for (const QString& line : lines) {
        if (line.startsWith("### ")) {
            inSection = line.startsWith("### `" + folder + "`");
            column = -1;
            continue;
        }
        if (!inSection || !line.startsWith('|'))
            continue;
        const QStringList cells = line.split('|');
        if (column < 0) {
            column = int(cells.indexOf(" orientation "));
            continue;
        }
        if (column >= cells.size() || !cells[1].trimmed().startsWith('`'))
            continue;
        const QString name = cells[1].trimmed().remove('`');
        const QRegularExpressionMatch m = QRegularExpression("^\\s*(\\d+)").match(cells[column]);
        rows.emplace_back(name, m.hasMatch() ? m.captured(1).toInt() : 0);
    }
    return rows;
}

} // namespace

TEST(ExifSamples, OrientationMarkersReadAsIndexed) {
    REQUIRE_SAMPLE(kSamples + "/INDEX.md");
    const auto rows = indexedOrientations("orientation/markers/");
    ASSERT_FALSE(rows.empty()) << "no orientation/markers/ rows in the index";
    for (const auto& [name, orientation] : rows) {
        SCOPED_TRACE(name.toStdString());
        ExifReader r;
        r.readFile(kSamples + "/orientation/markers/" + name);
        EXPECT_EQ(r.orientation(), orientation);
        EXPECT_EQ(r.orientationText(), orientation ? ExifReader::orientationText(orientation) : QString());
        EXPECT_EQ(r.hasExif(), orientation != 0);
    }
}

TEST(ExifSamples, DamagedFilesReadWithoutTrouble) {
    REQUIRE_SAMPLE(kSamples + "/damaged/made");
    const QDir dir(kSamples + "/damaged/made");
    const QStringList names = dir.entryList({"*.jpg"}, QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        ExifReader r;
        r.readFile(dir.filePath(name));
        EXPECT_TRUE(r.orientation() == 0 || r.orientation() == 1);
    }
    // The EXIF blocks that survived the damage are still read.
    ExifReader cutInScan;
    cutInScan.readFile(dir.filePath("canon_made_flower_cut-in-scan.jpg"));
    EXPECT_EQ(cutInScan.value("Exif.Image.Model"), "Canon PowerShot S40");
    EXPECT_EQ(cutInScan.orientationText(), "Normal");
}

// Camera files of several makers: each lists its maker's own tags, and the
// same list every time it is read.
TEST(ExifSamples, CameraFilesListTheirMakerNotesStably) {
    const struct {
        const char* file;
        QStringList makerLines; // found, in this order, in the maker section
    } cameras[] = {
        {"exif/canon_pillow_flower.jpg",
         {"Macro = Off", "Lens = 7.1 - 21.3 mm", "Owner Name = Andreas Huggel"}},
        {"exif/nikon_jhead_35mmequiv-tag.jpg", {"ISO Speed = 200", "Lens = 24-85mm F3.5-4.5"}},
        {"comment/jhead_gps-many-digits.jpg", {"ISO Speed = 250", "Color Mode = COLOR"}},
        {"formats/nef/exiftool_Nikon.nef", {"Quality = RAW", "Lens = 18-70mm F3.5-4.5"}},
        {"damaged/made/canon_made_flower_cut-in-scan.jpg", {"Owner Name = Andreas Huggel"}},
    };
    int read = 0;
    for (const auto& c : cameras) {
        SCOPED_TRACE(c.file);
        const QString path = kSamples + "/" + c.file;
        if (!bordalys::test::optionalSample(path))
            continue;
        ++read;
        ExifReader first, second;
        first.readFile(path);
        second.readFile(path);
        const QStringList list = litexif(first);
        EXPECT_EQ(litexif(second), list);
        EXPECT_EQ(list[2], "ErrStr = <none>");
        const qsizetype maker = list.indexOf(QString::fromUtf8(" -- Données Spécifiques ---- "));
        ASSERT_GT(maker, 0);
        qsizetype at = maker;
        for (const QString& line : c.makerLines) {
            const qsizetype found = list.indexOf(line, at);
            EXPECT_GT(found, at) << line.toStdString();
            at = std::max(at, found);
        }
        EXPECT_TRUE(list.contains(QString::fromUtf8(" -- Récapitulatif EXIFs -(long)---- ")));
    }
    if (read == 0)
        GTEST_SKIP() << "no shared samples";
}
