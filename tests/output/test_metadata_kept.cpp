// A source carrying every kind of metadata a photo manager leaves, in the
// shapes real writers use: IPTC split over two APP13 segments (as Photoshop
// writes it past 64 KB), three comments, a colour profile in two chunks and
// an XMP packet. The saved copy keeps them all, byte for byte, in order.

#include "byte_order.h"
#include "exiftool_view.h"
#include "output/exif_patch.h"
#include "output/metadata_splice.h"
#include "output/quality_search.h"
#include "output/save_framed.h"
#include "output_fixtures.h"
#include "requirements.h"

#include <QColorSpace>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bordalys;
using namespace bordalys::test;

namespace {

QByteArray iptcDataset(int dataset, const QByteArray& value) {
    return QByteArray("\x1c\x02", 2) + char(dataset) + be16(int(value.size())) + value;
}

// One Photoshop image resource (8BIM, id, empty name, size, data padded to even).
QByteArray photoshopResource(int id, const QByteArray& data) {
    QByteArray r = QByteArray("8BIM") + be16(id) + QByteArray(2, '\0') + be32(uint32_t(data.size())) + data;
    if (data.size() % 2)
        r += '\0';
    return r;
}

// The IPTC resource cut in the middle, each part in an APP13 of its own.
std::pair<QByteArray, QByteArray> splitIptc() {
    const QByteArray iptc =
        iptcDataset(0, be16(4)) + iptcDataset(25, "Bordalys") + iptcDataset(25, "cadre") +
        iptcDataset(120, QByteArray("Une legende assez longue pour etre coupee en deux."));
    const QByteArray resources = photoshopResource(0x0404, iptc);
    const qsizetype half = resources.size() / 2;
    const QByteArray head("Photoshop 3.0\0", 14);
    return {segment(0xED, head + resources.left(half)), segment(0xED, head + resources.mid(half))};
}

// A real profile, cut into two chunks numbered 1 and 2 of 2.
std::pair<QByteArray, QByteArray> twoChunkProfile() {
    const QByteArray icc = QColorSpace(QColorSpace::AdobeRgb).iccProfile();
    const qsizetype half = icc.size() / 2;
    const QByteArray sig("ICC_PROFILE\0", 12);
    return {segment(0xE2, sig + "\x01\x02" + icc.left(half)),
            segment(0xE2, sig + "\x02\x02" + icc.mid(half))};
}

QByteArray xmpPacket() {
    return segment(0xE1, QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) +
                             "<?xpacket begin='\xEF\xBB\xBF' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
                             "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
                             "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
                             "<rdf:Description rdf:about='' xmlns:xmp='http://ns.adobe.com/xap/1.0/' "
                             "xmlns:dc='http://purl.org/dc/elements/1.1/' xmp:Rating='4'>"
                             "<dc:subject><rdf:Bag><rdf:li>vacances</rdf:li></rdf:Bag></dc:subject>"
                             "</rdf:Description></rdf:RDF></x:xmpmeta>\n" +
                             QByteArray(2048, ' ') + "\n<?xpacket end='w'?>");
}

} // namespace

TEST(MetadataKept, EverySegmentOfAPhotoManagerIsCopiedInOrderAndCounted) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ExifBuilder exifBuilder(true);
    exifBuilder.ifd0 = {{0x0112, kShort, 1, 6}};
    exifBuilder.exif = {{0xA002, kLong, 1, 3000}, {0xA003, kLong, 1, 2000}};
    const QByteArray exif = exifBuilder.app1();
    const auto [icc1, icc2] = twoChunkProfile();
    const QByteArray xmp = xmpPacket();
    const auto [iptc1, iptc2] = splitIptc();
    const QByteArray com1 = segment(0xFE, "premier"), com2 = segment(0xFE, "deuxième"),
                     com3 = segment(0xFE, "troisième");
    const QString source = dir.filePath("source.jpg");
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(jpegWithSegments(exif + icc1 + icc2 + xmp + iptc1 + iptc2 + com1 + com2 + com3,
                                 detailedPicture(64, 48)));
    }

    const Bitmap32 result = withSpareRow(detailedPicture(320, 240, 5));
    const QSize saved(320, 240);
    QByteArray patchedExif = exif;
    patchExifForSave(patchedExif, saved);
    const QByteArray head =
        QByteArray("\xFF\xD8", 2) + patchedExif + icc1 + icc2 + xmp + iptc1 + iptc2 + com1 + com2 + com3;

    // A limit that the picture alone meets at a higher quality than the
    // whole file does: the metadata must be counted for the step rule.
    std::vector<QByteArray> streams;
    for (const int q : kQualitySteps)
        streams.push_back(encodeJpeg(result, q, 240));
    const qint64 metadata = head.size() - 2 - 18; // what the copy adds to the encoder's file
    const auto firstFit = [&](qint64 extra, qint64 limit) {
        for (size_t i = 0; i < kQualitySteps.size(); ++i)
            if (streams[i].size() + extra <= limit)
                return i;
        return kQualitySteps.size() - 1;
    };
    const int tailleko = int((streams[8].size() + metadata / 2 + 1023) / 1024);
    const size_t expected = firstFit(metadata, qint64(tailleko) * 1024);
    ASSERT_NE(expected, firstFit(0, qint64(tailleko) * 1024));

    const QString out = dir.filePath("source_cadre.jpg");
    const SaveOutcome o = saveFramed(result, tailleko, source, out, SaveMode::WithMetadata);
    EXPECT_EQ(o.quality, kQualitySteps[expected]);
    const QByteArray file = readAll(out);
    ASSERT_TRUE(file.startsWith(head)) << "segments not copied whole and in order";
    EXPECT_EQ(file.mid(head.size()), streams[expected].mid(2 + 18));
    EXPECT_EQ(file.size(), o.bytes);

    REQUIRE_TOOLS("exiftool");
    const QString exiftool = QStandardPaths::findExecutable("exiftool");
    auto [src, dst] = exiftoolPair(exiftool, source, out);
    for (const QString& w : dst.warnings)
        EXPECT_TRUE(src.warnings.count(w)) << "new warning: " << w.toStdString();
    EXPECT_EQ(dst.tags, src.tags);
    // What the photo managers read back: the whole IPTC, the profile, the XMP.
    EXPECT_EQ(dst.byName["IPTC:Caption-Abstract"], "Une legende assez longue pour etre coupee en deux.");
    EXPECT_EQ(dst.byName["XMP-xmp:Rating"], "4");
    EXPECT_EQ(dst.byName["XMP-dc:Subject"], "vacances");
    EXPECT_EQ(dst.byName["ICC_Profile:ProfileDescription"], src.byName["ICC_Profile:ProfileDescription"]);
    EXPECT_FALSE(dst.byName["ICC_Profile:ProfileDescription"].isEmpty());
}
