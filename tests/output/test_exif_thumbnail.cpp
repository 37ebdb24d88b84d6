// The saved copy's EXIF thumbnail shows the framed picture: rewritten in
// place of the camera's, fitted to its size, or dropped where it cannot be.

#include "cli_run.h"
#include "codecs/modern_files.h"
#include "codecs/tiff_directory.h"
#include "codecs/tool_support.h"
#include "exif/exif_reader.h"
#include "exiftool_view.h"
#include "output/exif_thumbnail.h"
#include "output/metadata_splice.h"
#include "output/save_framed.h"
#include "output_fixtures.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace bordalys;
using namespace bordalys::test;

namespace {

constexpr qsizetype kExifHeader = 10;

// A 640 x 480 camera JPEG whose EXIF carries a 160 x 120 thumbnail, put
// there by exiftool.
QString jpegWithThumbnail(const QTemporaryDir& dir) {
    const QString photo = dir.filePath("camera.jpg"), thumb = dir.filePath("thumb.jpg");
    runTool("gm",
            {"convert", "-size", "640x480", "gradient:#c04020-#2040c0", "-quality", "92", "JPEG:" + photo});
    runTool("exiftool", {"-q", "-overwrite_original", QString("-Make=") + CameraExif::make,
                         QString("-Model=") + CameraExif::model, "-ISO=400", photo});
    runTool("gm", {"convert", photo, "-resize", "160x120!", "JPEG:" + thumb});
    runTool("exiftool", {"-q", "-overwrite_original", "-ThumbnailImage<=" + thumb, photo});
    return photo;
}

// Where IFD1 keeps the thumbnail: the value fields of its offset and length,
// and where IFD0 links to IFD1, as offsets into the segment.
struct Ifd1Fields {
    qsizetype offsetField = -1, lengthField = -1, link = -1;
    uint32_t offset = 0, length = 0;
};

Ifd1Fields ifd1Fields(const QByteArray& app1) {
    const auto t = TiffStructure::open(QByteArrayView(app1).sliced(kExifHeader));
    Ifd1Fields f;
    const auto ifd0 = t->directory(t->firstDirectory());
    f.link = kExifHeader + ifd0->offset + 2 + 12 * qsizetype(ifd0->declared);
    const auto ifd1 = t->directory(*ifd0->next);
    for (const bordalys::TiffEntry& e : ifd1->entries) {
        if (e.tag == 0x0201) {
            f.offsetField = kExifHeader + e.valueField();
            f.offset = uint32_t(*t->singleInteger(e));
        }
        if (e.tag == 0x0202) {
            f.lengthField = kExifHeader + e.valueField();
            f.length = uint32_t(*t->singleInteger(e));
        }
    }
    return f;
}

QByteArray withLength(QByteArray app1) {
    putAt(app1, 2, uint32_t(app1.size() - 2), 2, ByteOrder::BigEndian);
    return app1;
}

ExifReader readerOf(const QByteArray& app1) {
    ExifReader r;
    r.readExifBlock(QByteArrayView(app1).sliced(kExifHeader));
    return r;
}

TEST(ExifThumbnail, IsRewrittenInPlaceOrDropped) {
    REQUIRE_TOOLS("gm", "cjpeg", "exiftool");
    QTemporaryDir dir;
    const QByteArray camera = readSourceMetadata(readFile(jpegWithThumbnail(dir))).exif;
    const Ifd1Fields f = ifd1Fields(camera);
    ASSERT_GT(f.offsetField, 0);
    ASSERT_GE(kExifHeader + f.offset + f.length + 1, camera.size()) << "exiftool puts it last";
    const Bitmap32 framed = detailedPicture(900, 601); // the spare row below
    const ByteOrder order =
        camera.startsWith("\xFF\xE1\0\0Exif\0\0MM") ? ByteOrder::BigEndian : ByteOrder::LittleEndian;

    const auto patched = [&](QByteArray app1, qsizetype field, uint32_t value) {
        putAt(app1, field, value, 4, order);
        return app1;
    };
    // Zeros after the thumbnail, which then no longer ends the segment.
    const auto followed = [&](qsizetype zeros) { return withLength(camera + QByteArray(zeros, '\0')); };
    const qsizetype full = 0xFFFF + 2 - camera.size();
    QByteArray notJpeg = camera;
    notJpeg[kExifHeader + f.offset] = 'x';
    const struct {
        const char* name;
        QByteArray app1;
        bool kept, sameSize, sameOffset;
    } cases[] = {
        {"last in the segment", camera, true, false, true},
        {"with room of its own", patched(followed(20'002), f.lengthField, f.length + 20'000), true, true,
         true},
        {"too little room of its own", patched(followed(20'000), f.lengthField, 300), true, false, false},
        {"no room anywhere", patched(followed(full), f.lengthField, 300), false, true, true},
        {"its offset outside the segment", patched(camera, f.offsetField, 0x00FFFFF0), false, true, true},
        {"not a JPEG", notJpeg, false, true, true},
    };
    for (const auto& c : cases) {
        QByteArray app1 = c.app1;
        rewriteExifThumbnail(app1, framed, 600);
        EXPECT_EQ(app1.size() == c.app1.size(), c.sameSize) << c.name;
        EXPECT_EQ(uint8_t(app1[2]) << 8 | uint8_t(app1[3]), app1.size() - 2) << c.name;
        const ExifReader r = readerOf(app1);
        EXPECT_EQ(r.status(), ExifReader::kStatusRead) << c.name;
        EXPECT_EQ(r.value("Exif.Image.Make"), CameraExif::make) << c.name;
        ASSERT_EQ(r.hasThumbnail(), c.kept) << c.name;
        if (!c.kept) {
            EXPECT_EQ(app1.mid(f.link, 4), QByteArray(4, '\0')) << c.name << ": the chain ends at IFD0";
            continue;
        }
        const QImage thumbnail =
            QImage::fromData(app1.mid(kExifHeader + r.thumbnailOffset(), r.thumbnailLength()), "JPEG");
        EXPECT_EQ(thumbnail.size(), QSize(160, 107)) << c.name << ": 900 x 600 fitted into 160 x 120";
        EXPECT_EQ(r.thumbnailOffset() == f.offset, c.sameOffset) << c.name;
        EXPECT_EQ(r.thumbnailOffset() % 2, 0) << c.name;
    }

    // A segment without IFD1 is left as it was.
    QByteArray single = camera;
    putAt(single, f.link, 0, 4, order);
    const QByteArray before = single;
    rewriteExifThumbnail(single, framed, 600);
    EXPECT_EQ(single, before);
}

// What a file manager shows: the saved copy's thumbnail, as exiftool takes
// it out, has the frame around the photo, and the copy is as valid as its
// source.
TEST(ExifThumbnail, TheSavedCopysThumbnailShowsTheFrame) {
    REQUIRE_TOOLS("gm", "cjpeg", "exiftool");
    QTemporaryDir dir;
    const QString photo = jpegWithThumbnail(dir), out = dir.filePath("framed.jpg");
    const CliRun r = runCli({"frame", photo, "-o", out});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QImage framed(out);
    ASSERT_FALSE(framed.isNull());
    const QImage thumbnail = QImage::fromData(runTool("exiftool", {"-b", "-ThumbnailImage", out}), "JPEG");
    ASSERT_FALSE(thumbnail.isNull());
    const QSize box = framed.width() >= framed.height() ? QSize(160, 120) : QSize(120, 160);
    EXPECT_TRUE(thumbnail.width() == box.width() || thumbnail.height() == box.height()) << "fitted";
    EXPECT_TRUE(thumbnail.width() <= box.width() && thumbnail.height() <= box.height()) << "fitted";
    EXPECT_NEAR(double(thumbnail.width()) / thumbnail.height(), double(framed.width()) / framed.height(),
                0.02);
    // The frame's colour along the thumbnail's edges, where the camera's
    // thumbnail had the photo.
    const QRgb frame = framed.pixel(2, framed.height() / 2);
    for (const QPoint p : {QPoint(1, thumbnail.height() / 2), QPoint(thumbnail.width() / 2, 1),
                           QPoint(thumbnail.width() - 2, thumbnail.height() / 2)}) {
        const QRgb seen = thumbnail.pixel(p);
        EXPECT_LE(std::abs(qRed(seen) - qRed(frame)) + std::abs(qGreen(seen) - qGreen(frame)) +
                      std::abs(qBlue(seen) - qBlue(frame)),
                  24)
            << p.x() << "," << p.y();
    }
    const auto [src, dst] = exiftoolPair("exiftool", photo, out);
    for (const QString& w : dst.warnings)
        EXPECT_TRUE(src.warnings.count(w)) << "new warning: " << w.toStdString();
}

// The weight search measures the file with the new thumbnail in it: a
// limit the photo alone would just meet is met with the thumbnail too.
TEST(ExifThumbnail, TheWeightLimitCountsIt) {
    REQUIRE_TOOLS("gm", "cjpeg", "exiftool");
    QTemporaryDir dir;
    const QString photo = jpegWithThumbnail(dir);
    const Bitmap32 framed = detailedPicture(1200, 801);
    const QString plain = dir.filePath("plain.jpg"), out = dir.filePath("framed.jpg");
    const SaveOutcome alone = saveFramed(framed, 0, photo, plain, SaveMode::Plain);
    const int limit = int(alone.bytes / 1024) + 1; // the photo fits at 95, barely
    const SaveOutcome withThumbnail = saveFramed(framed, limit, photo, out, SaveMode::WithMetadata);
    EXPECT_LE(withThumbnail.bytes, qint64(limit) * 1024);
    EXPECT_EQ(withThumbnail.bytes, readFile(out).size());
    ExifReader r;
    r.readFile(out);
    EXPECT_TRUE(r.hasThumbnail());
    EXPECT_LT(withThumbnail.quality, alone.quality) << "the thumbnail's bytes took a step of quality";
}

} // namespace
