// Real camera files, framed and saved as the program does, read back by two
// independent metadata readers. The sample folder may be absent: skip then.

#include "codecs/picture_loader.h"
#include "exif/exif_reader.h"
#include "exiftool_view.h"
#include "output/metadata_splice.h"
#include "output/save_framed.h"
#include "render/dessine.h"
#include "requirements.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

using namespace bordalys;
using namespace bordalys::test;

namespace {

// Frames each sample with default settings, saves it to a temporary folder and compares the
// metadata of source and copy. The first comparison is made on the raw segments through
// readSourceMetadata; exiftool and exiv2 then give their own reading where they are installed.
// Orientation, picture size and thumbnail may change with the frame, so they are kept out of the
// general comparison.
const char* const kSamples[] = {"comment/jhead_gps-many-digits.jpg", "iptc/gm_sunrise.jpg",
                                "exif/canon_pillow_flower.jpg"};

// Returns a set, so the order of lines and their repeats do not count. An empty prefix list keeps
// every line that is not blank.
std::set<QString> lines(const QString& text, const QStringList& droppedPrefixes) {
    std::set<QString> out;
    for (const QString& l : text.split('\n', Qt::SkipEmptyParts)) {
        bool dropped = false;
        for (const QString& p : droppedPrefixes)
            dropped = dropped || l.startsWith(p);
        if (!dropped)
            out.insert(l);
    }
    return out;
}

// The parameter is a sample's path relative to the shared test data folder.
class CameraFiles : public ::testing::TestWithParam<const char*> {};

} // namespace

TEST_P(CameraFiles, SavedFramedTheMetadataReadsAsTheSourceSaveOrientationAndSize) {
    const QString source = QDir(bordalys::test::sharedTestData()).filePath(GetParam());
    REQUIRE_SAMPLE(source);
    QTemporaryDir dir;
    const QString out = dir.filePath("framed.jpg");

    FrameSettings s;
    RenderInputs in;
    in.photosource = loadPicture(source);
    in.photoorigSize = in.photosource.size();
    const RenderResult r = dessine(s, in);
    ASSERT_TRUE(r.rendered);
    const SaveOutcome saved = enregistrerfichier(r.result, s.tailleko, source, out);
    // The rendered result carries one spare row under the picture, which is not saved: a result
    // 601 high gives a file 600 high.
    const QSize size(r.result.width(), r.result.height() - 1);
    EXPECT_EQ(saved.size, size);

    // Every segment but EXIF identical; the EXIF segment the same length
    // (patched in place), but for a thumbnail, rewritten with the frame,
    // that ends it.
    const SourceMetadata before = readSourceMetadata(readAll(source)),
                         after = readSourceMetadata(readAll(out));
    // Without this, a sample with no metadata would pass the comparisons below, empty against
    // empty.
    EXPECT_TRUE(before.carriesMetadata());
    EXPECT_EQ(after.iptc, before.iptc);
    EXPECT_EQ(after.comment, before.comment);
    EXPECT_EQ(after.icc, before.icc);
    EXPECT_EQ(after.xmp, before.xmp);
    ExifReader thumbBefore, thumbAfter;
    thumbBefore.readFile(source);
    thumbAfter.readFile(out);
    // The marker (2 bytes), the length (2) and "Exif\0\0" (6) stand before the TIFF block from
    // which the thumbnail's offset counts. With offset 1000 and length 5000, a segment of 6010
    // bytes ends with its thumbnail, and its size may then differ from the source's.
    if (10 + thumbAfter.thumbnailOffset() + thumbAfter.thumbnailLength() == after.exif.size()) {
        EXPECT_EQ(after.exif.size(), 10 + thumbAfter.thumbnailOffset() + thumbAfter.thumbnailLength());
    } else {
        EXPECT_EQ(after.exif.size(), before.exif.size());
    }
    EXPECT_EQ(thumbAfter.hasThumbnail(), thumbBefore.hasThumbnail());

    const QString exiftool = QStandardPaths::findExecutable("exiftool");
    if (bordalys::test::optionalTool("exiftool")) {
        const auto [src, dst] = exiftoolPair(exiftool, source, out);
        // Warnings the camera's own file already gives are accepted.
        for (const QString& w : dst.warnings)
            EXPECT_TRUE(src.warnings.count(w)) << "new warning: " << w.toStdString();
        std::vector<QString> missing, added;
        // set_difference needs sorted input, which a multiset gives, and it counts repeats. A tag
        // whose value changed appears twice: the old line as lost, the new one as changed.
        std::set_difference(src.tags.begin(), src.tags.end(), dst.tags.begin(), dst.tags.end(),
                            std::back_inserter(missing));
        std::set_difference(dst.tags.begin(), dst.tags.end(), src.tags.begin(), src.tags.end(),
                            std::back_inserter(added));
        for (const QString& t : missing)
            ADD_FAILURE() << "lost: " << t.toStdString();
        for (const QString& t : added)
            ADD_FAILURE() << "changed: " << t.toStdString();
        // Guards against output that could not be parsed, where two empty views would agree.
        EXPECT_GT(dst.tags.size(), 20u);
        // parseExiftool leaves these tags out of the compared set, so their new values are checked
        // here by name.
        if (src.byName.count("IFD0:Orientation")) {
            EXPECT_EQ(dst.byName.at("IFD0:Orientation"), "Horizontal (normal)");
        }
        if (src.byName.count("ExifIFD:ExifImageWidth")) {
            EXPECT_EQ(dst.byName.at("ExifIFD:ExifImageWidth"), QString::number(size.width()));
            EXPECT_EQ(dst.byName.at("ExifIFD:ExifImageHeight"), QString::number(size.height()));
        }
    }

    const QString exiv2 = QStandardPaths::findExecutable("exiv2");
    if (bordalys::test::optionalTool("exiv2")) {
        const ToolRun a = run(exiv2, {"-pa", source}), b = run(exiv2, {"-pa", out});
        EXPECT_TRUE(b.ok) << b.err.toStdString();
        for (const QString& w : lines(b.err, {}))
            EXPECT_TRUE(lines(a.err, {}).count(w)) << "new warning: " << w.toStdString();
        // The blank at the end closes each key, so a longer key with the same beginning is still
        // compared. The thumbnail's offset is not listed and must stay the same.
        const QStringList changed{"Exif.Image.Orientation ", "Exif.Photo.PixelXDimension ",
                                  "Exif.Photo.PixelYDimension ",
                                  "Exif.Thumbnail.JPEGInterchangeFormatLength "};
        EXPECT_EQ(lines(b.out, changed), lines(a.out, changed));
    }
}

// Test names may hold only letters, digits and underscores: "jhead_gps-many-digits.jpg" becomes
// "jhead_gps_many_digits". The folder is dropped, so samples need distinct base names.
INSTANTIATE_TEST_SUITE_P(Samples, CameraFiles, ::testing::ValuesIn(kSamples), [](const auto& info) {
    return QFileInfo(info.param).baseName().replace(QRegularExpression("[^A-Za-z0-9]"), "_").toStdString();
});
