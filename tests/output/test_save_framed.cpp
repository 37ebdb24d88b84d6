/*
 * Saves generated pictures into a temporary folder and compares the files byte for byte with what
 * encodeJpeg gives for the expected quality. The tests follow a save from the choice between plain
 * and metadata mode, through the search for the highest quality whose file fits the limit, to the
 * advice drawn from the measured file. Limits are given to the save functions in KB of 1024 bytes
 * but to chooseQuality in bytes, and 0 means no limit. The last tests check the naming and advice
 * helpers by themselves.
 */
#include "codecs/format_recognition.h"
#include "file_bytes.h"
#include "output/metadata_splice.h"
#include "output/quality_search.h"
#include "output/save_framed.h"
#include "output_fixtures.h"
#include "util/error.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bordalys;
using namespace bordalys::test;

namespace {

// Compared character for character, so a change to the text that resultAdvice returns has to be
// repeated here.
const QString kVerifier =
    QString::fromUtf8("Vérifier la qualité du fichier enregistré. En effet la compression est élevée "
                      "pour atteindre le poids souhaité. Il est préferable de dimininuer la taille "
                      "Maxi de la photo et d'enregistrer à nouveau.");
const QString kNotReached =
    QString::fromUtf8("Le poids souhaité n'a pas pu être atteind.En effet la compression est élevée "
                      "pour atteindre le poids souhaité. Il est préferable de dimininuer la "
                      "taille Maxi de la photo et d'enregistrer à nouveau.");

// Each test gets its own folder, which QTemporaryDir removes with the fixture, and the same
// detailed picture to save.
class SaveFramed : public ::testing::Test {
protected:
    // A fatal failure here keeps gtest from running the test body without a folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return dir.filePath(name); }
    // A source that lends nothing: the plain JPEG bytes are the whole file.
    QString plainSource() {
        const QString p = path("source.jpg");
        EXPECT_TRUE(writeAll(p, encodeJpeg(detailedPicture(16, 16), 90)));
        return p;
    }
    QTemporaryDir dir;
    // 400 by 301 in memory: the save drops the last row, so the files hold 400 by 300.
    const Bitmap32 result = withSpareRow(detailedPicture(400, 300));
};

} // namespace

TEST_F(SaveFramed, NoLimitWritesQuality95Once) {
    const SaveOutcome o = enregistrerfichier(result, 0, plainSource(), path("out.jpg"));
    EXPECT_EQ(o.quality, 95);
    EXPECT_EQ(o.size, QSize(400, 300));
    // The third argument is the number of rows to encode, which leaves the spare row out of the
    // expected bytes too.
    EXPECT_EQ(readAll(path("out.jpg")), encodeJpeg(result, 95, 300));
    EXPECT_EQ(o.bytes, taillefichier(path("out.jpg")));
    EXPECT_EQ(resultAdvice(o.quality, o.bytes, 0).infos, QString());
}

TEST_F(SaveFramed, ALimitMetAt55GivesTheCheckQualityAdvice) {
    std::map<int, qint64> size;
    for (const int q : kQualitySteps)
        size[q] = encodeJpeg(result, q, 300).size();
    // Rounded up to whole KB so that quality 55 fits: 50000 bytes give 51023 / 1024 = 49, and 49 *
    // 1024 = 50176.
    const int tailleko = int((size[55] + 1023) / 1024);
    // The rounding adds up to 1023 bytes. Were a higher quality to fit into them, the search would
    // rightly stop there and the test would prove nothing about 55.
    for (const int q : {95, 90, 85, 80, 75, 70, 65, 60})
        ASSERT_GT(size[q], tailleko * 1024) << "fixture too smooth";

    const SaveOutcome o = enregistrerfichier(result, tailleko, plainSource(), path("out.jpg"));
    EXPECT_EQ(o.quality, 55);
    EXPECT_EQ(readAll(path("out.jpg")), encodeJpeg(result, 55, 300));
    const ResultAdvice a = resultAdvice(o.quality, taillefichier(path("out.jpg")), tailleko);
    EXPECT_EQ(a.barColorFrom, QColor(0xFF, 0x00, 0xFF));
    EXPECT_EQ(a.barColorTo, QColor(0xFF, 0x00, 0x00));
    EXPECT_EQ(a.infos, kVerifier);
}

TEST_F(SaveFramed, ALimitNeverMetStopsAt15WithTheNotReachedAdvice) {
    // 1 KB is too little even for the lowest step, whose file is written all the same.
    const SaveOutcome o = enregistrerfichier(result, 1, plainSource(), path("out.jpg"));
    EXPECT_EQ(o.quality, 15);
    EXPECT_EQ(readAll(path("out.jpg")), encodeJpeg(result, 15, 300));
    EXPECT_EQ(resultAdvice(o.quality, taillefichier(path("out.jpg")), 1).infos, kNotReached);
}

TEST_F(SaveFramed, TheSpareLastRowIsNotSaved) {
    const Bitmap32 r800 = withSpareRow(detailedPicture(800, 599));
    ASSERT_EQ(r800.size(), QSize(800, 600));
    const SaveOutcome o = enregistrerfichier(r800, 0, plainSource(), path("out.jpg"));
    EXPECT_EQ(o.size, QSize(800, 599));
    EXPECT_EQ(QImageReader(path("out.jpg")).size(), QSize(800, 599));
}

// The weight compared is the whole file's: a large comment pushes a picture
// that alone fits at 95 down the steps.
TEST_F(SaveFramed, TheWeightComparedIncludesTheMetadata) {
    // At 95 the limit below leaves at most 1023 bytes over the bare picture, far less than this
    // comment of 60000 needs.
    const QByteArray comment = segment(0xFE, QByteArray(60000, 'c'));
    const QString source = path("commented.jpg");
    EXPECT_TRUE(writeAll(source, jpegWithSegments(comment, detailedPicture(16, 16))));
    const qint64 plain95 = encodeJpeg(result, 95, 300).size();
    const int tailleko = int((plain95 + 1023) / 1024);

    // The same limit without metadata serves as the control: here 95 fits.
    EXPECT_EQ(saveFramed(result, tailleko, source, path("plain.jpg"), SaveMode::Plain).quality, 95);
    const SaveOutcome o = saveFramed(result, tailleko, source, path("meta.jpg"), SaveMode::WithMetadata);
    EXPECT_LT(o.quality, 95);
    EXPECT_LE(o.bytes, qint64(tailleko) * 1024);
    EXPECT_TRUE(readAll(path("meta.jpg")).contains(comment));
}

TEST_F(SaveFramed, PlainModeCopiesNoMetadata) {
    ExifBuilder exif(false);
    exif.ifd0 = {{0x0112, kShort, 1, 6}};
    const QString source = path("exif.jpg");
    EXPECT_TRUE(
        writeAll(source, jpegWithSegments(exif.app1() + segment(0xFE, "note"), detailedPicture(16, 16))));
    saveFramed(result, 0, source, path("plain.jpg"), SaveMode::Plain);
    EXPECT_EQ(readAll(path("plain.jpg")), encodeJpeg(result, 95, 300));
    saveFramed(result, 0, source, path("meta.jpg"), SaveMode::WithMetadata);
    // Shows that the source did have something to copy, without which the equality above would
    // hold in any mode.
    EXPECT_NE(readAll(path("meta.jpg")), readAll(path("plain.jpg")));
}

// The source is read only up to its first scan, however far that lies.
TEST_F(SaveFramed, MetadataBehindLargeSegmentsIsStillFound) {
    QByteArray icc;
    // A JPEG segment states its length in 16 bits, so the bulk has to be spread over six segments.
    // Each has its own letter, which lets the check below recognise the first one.
    for (int i = 0; i < 6; ++i)
        icc += segment(0xE2, QByteArray(65000, char('a' + i)));
    const QByteArray comment = segment(0xFE, "behind 390 KB of ICC");
    const QString source = path("large.jpg");
    EXPECT_TRUE(writeAll(source, jpegWithSegments(icc + comment, detailedPicture(600, 400))));
    saveFramed(result, 0, source, path("out.jpg"), SaveMode::WithMetadata);
    const QByteArray out = readAll(path("out.jpg"));
    EXPECT_TRUE(out.contains(comment));
    // The search passes over the profile segments but does not carry the first one into the saved
    // file.
    EXPECT_FALSE(out.contains(QByteArray(1000, 'a')));
}

TEST_F(SaveFramed, ThePlainOrMetadataDecisionFollowsRecognition) {
    EXPECT_EQ(saveModeFor(path("gone.png")), SaveMode::WithMetadata); // the check fails
    EXPECT_EQ(saveModeFor(plainSource()), SaveMode::WithMetadata);    // JPEG: not an extra format

    const QString png = path("source.png");
    ASSERT_TRUE(detailedPicture(16, 16).image().save(png, "PNG"));
    // Confirms the premise first: the plain mode below has to come from the file being recognised
    // as PNG.
    ASSERT_EQ(recognizeFile(png), ExtraFormat::Png);
    EXPECT_EQ(saveModeFor(png), SaveMode::Plain);
    enregistrerfichier(result, 0, png, path("out.jpg"));
    EXPECT_EQ(readAll(path("out.jpg")), encodeJpeg(result, 95, 300));
}

TEST_F(SaveFramed, AFailedSaveLeavesTheTargetUntouched) {
    const QString source = plainSource();
    // A folder that does not exist, and a "folder" that is a file (which
    // refuses even a superuser).
    const QString blocker = path("blocker");
    ASSERT_TRUE(writeAll(blocker, "file"));
    for (const QString& target : {path("missing/out.jpg"), blocker + "/out.jpg"}) {
        EXPECT_THROW(enregistrerfichier(result, 0, source, target), Error) << target.toStdString();
        EXPECT_FALSE(QFile::exists(target));
    }

    // A target that exists keeps its bytes when the picture cannot be encoded.
    const QString target = path("kept.jpg");
    ASSERT_TRUE(writeAll(target, "previous save"));
    // JPEG stores the width in 16 bits, at most 65535, so 70000 columns cannot be encoded. The
    // picture keeps one real row beside the spare one, so the width is what makes it fail.
    EXPECT_THROW(enregistrerfichier(withSpareRow(Bitmap32(70000, 1)), 150, source, target), Error);
    EXPECT_THROW(enregistrerfichier(Bitmap32(10, 1), 0, source, target), Error); // nothing but the spare row
    EXPECT_EQ(readAll(target), "previous save");
    // The three are source.jpg, blocker and kept.jpg. Hidden files are listed too, so that a
    // temporary file with a leading dot would be counted.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3)
        << "temporary file left behind";
}

TEST_F(SaveFramed, ASuccessfulSaveReplacesAnExistingTarget) {
    const QString target = path("out.jpg");
    // Made large so that bytes left over from the old file would show up as a size other than the
    // one reported.
    ASSERT_TRUE(writeAll(target, QByteArray(500000, 'x')));
    const SaveOutcome o = enregistrerfichier(result, 0, plainSource(), target);
    EXPECT_EQ(taillefichier(target), o.bytes);
}

// Over limits around every step's weight, with and without metadata and on
// 1 to 17 threads, the search gives the walk's quality and bytes. The image is
// large enough for the search to give steps up part-way through their encode.
TEST_F(SaveFramed, TheInMemorySearchReturnsWhatTheLinearWalkReturns) {
    ExifBuilder exif(true);
    exif.ifd0 = {{0x0112, kShort, 1, 8}};
    exif.exif = {{0xA002, kShort, 1, 4000}};
    const QByteArray bigComment = segment(0xFE, QByteArray(20000, 'c'));
    const Bitmap32 image = withSpareRow(detailedPicture(320, 240, 3));
    const MetadataSplice splices[] = {
        MetadataSplice(),
        MetadataSplice(readSourceMetadata(jpegWithSegments(exif.app1() + bigComment, detailedPicture(8, 8))),
                       QSize(320, 240))};
    for (const MetadataSplice& splice : splices) {
        // No limit, one that no file can meet, and one that the first step meets at once.
        std::vector<qint64> limits{0, 1, 1 << 30};
        std::vector<QByteArray> files;
        for (const int q : kQualitySteps) {
            // The reference is the complete file of each step, with the metadata already in it,
            // since that is the weight the search has to compare.
            files.push_back(splice.apply(encodeJpeg(image, q, 240)));
            const qint64 s = files.back().size();
            // One byte too little for this step, an exact fit, and the next whole KB above it:
            // 5000 bytes give limits of 4999, 5000 and 5120.
            limits.insert(limits.end(), {s - 1, s, (s / 1024 + 1) * 1024});
        }
        for (const qint64 limit : limits) {
            // The walk: the first step whose complete file fits, else the last.
            size_t want = 0;
            // Without a limit the walk stays on the first step, and it never leaves the last one,
            // even if that is too heavy.
            while (limit > 0 && want + 1 < files.size() && files[want].size() > limit)
                ++want;
            // The result must not depend on which thread finishes first, so each limit is tried
            // with several counts.
            for (const int threads : {1, 3, 17}) {
                const QualityChoice got = chooseQuality(image, 240, limit, splice, threads);
                ASSERT_EQ(got.quality, kQualitySteps[want]) << "limit " << limit << ", threads " << threads;
                ASSERT_EQ(got.file, files[want]) << "limit " << limit << ", threads " << threads;
            }
        }
    }
}

TEST(SaveNaming, FileSizeOrMinusOne) {
    QTemporaryDir dir;
    const QString p = dir.filePath("f.bin");
    ASSERT_TRUE(writeAll(p, QByteArray(1234, 'a')));
    EXPECT_EQ(taillefichier(p), 1234);
    EXPECT_EQ(taillefichier(dir.filePath("none")), -1);
    // A folder exists but is not a file to weigh, so it gives -1 as well.
    EXPECT_EQ(taillefichier(dir.path()), -1);
}

TEST(SaveNaming, ProposedNameAndJpgRule) {
    // The extension is cut at the last dot of the name itself: a.b.tif keeps its inner dot, and
    // the dot in the folder photos.d is left alone.
    const std::pair<const char*, const char*> proposed[] = {
        {"D:\\img\\IMG_0001.JPG", "D:\\img\\IMG_0001_cadre.jpg"},
        {"/photos/a.b.tif", "/photos/a.b_cadre.jpg"},
        {"/photos/noext", "/photos/noext_cadre.jpg"},
        {"/photos.d/noext", "/photos.d/noext_cadre.jpg"},
    };
    for (const auto& [in, out] : proposed)
        EXPECT_EQ(proposedOutputName(in), out) << in;
    // A name ending in .jpg in either case is kept as typed. Any other ending, .jpeg included, is
    // kept too and gets .jpg added behind it.
    const std::pair<const char*, const char*> chosen[] = {
        {"/a/b.jpg", "/a/b.jpg"}, {"/a/b.JPG", "/a/b.JPG"}, {"/a/b.jpeg", "/a/b.jpeg.jpg"},
        {"/a/b", "/a/b.jpg"},     {"/a.d/b", "/a.d/b.jpg"}, {"/a/b.png", "/a/b.png.jpg"},
    };
    for (const auto& [in, out] : chosen)
        EXPECT_EQ(withJpgExtension(in), out) << in;
}

TEST(SaveAdvice, GreenFrom60RedBelowWithTheTextOfTheMeasuredWeight) {
    // 60 is the lowest quality that is still green. The weight is far over the 1 KB limit, which
    // shows that it plays no part from there up.
    for (const int q : {95, 60}) {
        const ResultAdvice a = resultAdvice(q, 999999, 1);
        EXPECT_EQ(a.barColorFrom, QColor(0x00, 0xFF, 0x00)) << q;
        EXPECT_EQ(a.barColorTo, QColor(0x00, 0x80, 0x00)) << q;
        EXPECT_TRUE(a.infos.isEmpty()) << q;
    }
    // With a limit of 1 KB, 1024 bytes still meet it and 1025 do not.
    EXPECT_EQ(resultAdvice(55, 1024, 1).infos, kVerifier);
    EXPECT_EQ(resultAdvice(55, 1025, 1).infos, kNotReached);
    EXPECT_EQ(resultAdvice(15, -1, 1).infos, kVerifier); // a file that cannot be measured never exceeds
}
