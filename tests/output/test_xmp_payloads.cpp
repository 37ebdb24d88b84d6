// A phone's depth-effect photo keeps its unfocused original and its depth map
// in extended XMP: the framed copy keeps the main packet's metadata and
// carries neither, nor anything pointing at them.
#include "cli_run.h"
#include "exiftool_view.h"
#include "output/metadata_splice.h"
#include "output/xmp_payloads.h"
#include "output_fixtures.h"
#include "requirements.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>

using namespace bordalys;
using namespace bordalys::test;

namespace {

// The NUL is part of the signature. The length is given because a QByteArray made from the bare
// literal would stop before it.
const QByteArray kXmpSignature("http://ns.adobe.com/xap/1.0/\0", 29);
const QByteArray kExtendedSignature("http://ns.adobe.com/xmp/extension/\0", 35);
// The same value goes into the main packet's HasExtendedXMP and into each extended segment: that
// is how a reader links the two.
const QByteArray kGuid = "0123456789ABCDEF0123456789ABCDEF"; // the extended part's MD5, in hex

const char kRdfOpen[] = "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
                        "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>";
const char kRdfClose[] = "</rdf:RDF></x:xmpmeta>";

// Wraps a description as a complete packet: header, RDF, 512 spaces of padding and a trailer whose
// 'w' allows editing in place. The first piece is a QByteArray because two plain char arrays
// cannot be joined with +.
QByteArray packet(const QByteArray& description) {
    return QByteArray("<?xpacket begin='\xEF\xBB\xBF' id='W5M0MpCehiHzreSzNTczkc9d'?>\n") + kRdfOpen +
           description + kRdfClose + "\n" + QByteArray(512, ' ') + "\n<?xpacket end='w'?>";
}

// The photo's own metadata, as a photo manager leaves it.
const QByteArray kOwnProperties = "<dc:subject><rdf:Bag><rdf:li>calanques</rdf:li></rdf:Bag></dc:subject>"
                                  "<dc:rights><rdf:Alt><rdf:li xml:lang='x-default'>Marie &amp; Paul</rdf:li>"
                                  "</rdf:Alt></dc:rights>";
const QByteArray kOwnNamespaces = "xmlns:xmp='http://ns.adobe.com/xap/1.0/' "
                                  "xmlns:dc='http://purl.org/dc/elements/1.1/' ";

// The main packet a depth-effect phone writes: its own properties, the
// description of the original and the depth map, and the pointer.
QByteArray depthMainPacket() {
    // Rating, subject and rights must survive the copy. The GImage and GDepth properties and the
    // HasExtendedXMP pointer must go, since the data they describe is not copied.
    return packet("<rdf:Description rdf:about='' " + kOwnNamespaces +
                  "xmlns:xmpNote='http://ns.adobe.com/xmp/note/' "
                  "xmlns:GImage='http://ns.google.com/photos/1.0/image/' "
                  "xmlns:GDepth='http://ns.google.com/photos/1.0/depthmap/' "
                  "xmp:Rating='4' GImage:Mime='image/jpeg' GDepth:Format='RangeInverse' GDepth:Near='0.5' "
                  "GDepth:Far='4.2' GDepth:Mime='image/png' xmpNote:HasExtendedXMP='" +
                  kGuid + "'>" + kOwnProperties + "</rdf:Description>");
}

// Base64 text of noise, as an encoded picture reads.
QByteArray noiseBase64(qsizetype bytes, uint32_t seed) {
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 rng(seed);
    // Left uninitialised because the loop writes every byte.
    QByteArray raw(bytes, Qt::Uninitialized);
    for (char& c : raw)
        c = char(rng());
    return raw.toBase64();
}

// The extended part cut into APP1 segments: signature, GUID, full length,
// offset, chunk.
QByteArray extendedSegments(const QByteArray& extended) {
    QByteArray out;
    // Leaves room for the headers: 35 + 32 + 8 + 65000 bytes and the 2 of the length make 65077,
    // under the 65535 a segment can hold.
    constexpr qsizetype kChunk = 65000;
    for (qsizetype at = 0; at < extended.size(); at += kChunk) {
        QByteArray payload = kExtendedSignature + kGuid;
        // The full length is the same in each segment, while the offset tells where its chunk
        // belongs. Both are written high byte first: offset 65000 becomes 00 00 FD E8.
        for (const uint32_t v : {uint32_t(extended.size()), uint32_t(at)})
            for (int shift : {24, 16, 8, 0})
                payload += char(v >> shift & 0xFF);
        out += segment(0xE1, payload + extended.mid(at, kChunk));
    }
    return out;
}

QByteArray depthXmpSegments() {
    // In base64 the two pictures take 764588 and 273068 characters, over a million together, so
    // the extended part fills 16 segments.
    const QByteArray extended = QByteArray(kRdfOpen) +
                                "<rdf:Description rdf:about='' "
                                "xmlns:GImage='http://ns.google.com/photos/1.0/image/' "
                                "xmlns:GDepth='http://ns.google.com/photos/1.0/depthmap/' GImage:Data='" +
                                noiseBase64(560 * 1024, 1) + "' GDepth:Data='" + noiseBase64(200 * 1024, 2) +
                                "'/>" + kRdfClose;
    // The main packet comes first, followed by the extended part it points to.
    return segment(0xE1, kXmpSignature + depthMainPacket()) + extendedSegments(extended);
}

QByteArray copiedXmp(const QByteArray& segments) {
    return xmpSegmentsForCopy(segments);
}

} // namespace

TEST(XmpPayloads, PacketsKeepTheirOwnMetadataAndLoseThePayloads) {
    const QByteArray plain = packet("<rdf:Description rdf:about='' " + kOwnNamespaces + "xmp:Rating='4'>" +
                                    kOwnProperties + "</rdf:Description>");
    // The same payloads are named as attributes, as elements and in a directory of items. The
    // second row binds other prefixes to the same namespaces, so a search for the usual prefixes
    // would miss them. The last row leaves rdf:Description open, which makes it malformed XML.
    const struct {
        const char* name;
        QByteArray packet;
        bool kept; // some packet is copied
    } cases[] = {
        {"depth photo, properties as attributes", depthMainPacket(), true},
        {"properties as elements, another prefix",
         packet("<rdf:Description rdf:about='' " + kOwnNamespaces +
                "xmlns:gi='http://ns.google.com/photos/1.0/image/' xmlns:n='http://ns.adobe.com/xmp/note/'>"
                "<gi:Mime>image/jpeg</gi:Mime><gi:Data>/9j/4AAQSkZJRg==</gi:Data>"
                "<n:HasExtendedXMP>" +
                kGuid + "</n:HasExtendedXMP><xmp:Rating>4</xmp:Rating>" + kOwnProperties +
                "</rdf:Description>"),
         true},
        {"a container directory of appended items",
         packet("<rdf:Description rdf:about='' " + kOwnNamespaces +
                "xmlns:GContainer='http://ns.google.com/photos/1.0/container/' "
                "xmlns:Item='http://ns.google.com/photos/1.0/container/item/' xmp:Rating='4'>" +
                kOwnProperties +
                "<GContainer:Directory><rdf:Seq><rdf:li rdf:parseType='Resource'><GContainer:Item "
                "Item:Mime='image/jpeg' Item:Semantic='Primary'/></rdf:li><rdf:li rdf:parseType='Resource'>"
                "<GContainer:Item Item:Mime='image/png' Item:Semantic='Depth' Item:Length='1234'/></rdf:li>"
                "</rdf:Seq></GContainer:Directory></rdf:Description>"),
         true},
        {"names a payload but is no XML",
         packet("<rdf:Description xmlns:GImage='http://ns.google.com/photos/1.0/image/' GImage:Data='abc'>"),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray copied = copiedXmp(segment(0xE1, kXmpSignature + c.packet));
        if (!c.kept) {
            // A packet that names a payload but cannot be parsed is dropped whole, as the payload
            // cannot be cut out of it.
            EXPECT_TRUE(copied.isEmpty());
            continue;
        }
        ASSERT_FALSE(copied.isEmpty());
        // The length field plus the 2 marker bytes equals the whole result, which shows that
        // exactly one segment came out and that its length was updated after the cut.
        EXPECT_EQ((uint8_t(copied[2]) << 8 | uint8_t(copied[3])) + 2, copied.size());
        ASSERT_TRUE(copied.mid(4).startsWith(kXmpSignature));
        const QByteArray kept = copied.mid(4 + kXmpSignature.size());
        // Covers prefixes, namespace addresses and data, so a leftover declaration or an empty
        // element fails as well.
        for (const char* gone :
             {"GImage", "gi:", "GDepth", "GContainer", "Item:", "HasExtendedXMP", "ns.google.com", "/9j/"})
            EXPECT_FALSE(kept.contains(gone)) << gone;
        EXPECT_TRUE(kept.contains("calanques"));
        // The ampersand must still be escaped after rewriting, or the packet would no longer be
        // valid XML.
        EXPECT_TRUE(kept.contains("Marie &amp; Paul"));
        EXPECT_TRUE(kept.contains("Rating"));
        EXPECT_TRUE(kept.startsWith("<?xpacket begin=")) << kept.left(40).toStdString();
        // A rewritten packet may use either kind of quote in its trailer.
        EXPECT_TRUE(kept.endsWith("<?xpacket end=\"w\"?>") || kept.endsWith("<?xpacket end='w'?>"));
    }
    // A photo's plain packet and a photo manager's comments on it pass byte
    // for byte; extended parts never do.
    const QByteArray plainSegment = segment(0xE1, kXmpSignature + plain);
    EXPECT_EQ(copiedXmp(plainSegment), plainSegment);
    // The extended part is left out even though this main packet has no pointer to it.
    EXPECT_EQ(copiedXmp(plainSegment + extendedSegments("<x:xmpmeta/>")), plainSegment);
    const QByteArray copied = copiedXmp(depthXmpSegments());
    EXPECT_FALSE(copied.contains(kExtendedSignature));
    // From more than a million bytes, only the small main packet remains.
    EXPECT_LT(copied.size(), 2048);
}

TEST(XmpPayloads, ADepthPhotoFramedAtTheDefaultLimitStaysUnderItAtAGoodQuality) {
    QTemporaryDir dir;
    const QString photo = dir.filePath("PXL_20240601_depth.jpg"), out = dir.filePath("cadre.jpg");
    const QByteArray xmp = depthXmpSegments();
    // Guards the premise of the test: copied whole, this XMP alone would be several times the
    // 153600-byte limit.
    ASSERT_GT(xmp.size(), 1000 * 1000);
    {
        // The inner block closes the file, and so flushes it, before the tool opens it.
        QFile f(photo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(jpegWithSegments(segment(0xFE, "depth") + xmp, detailedPicture(600, 400)));
    }
    const CliRun r = runCli({"frame", photo, "-o", out});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // No limit is given on the command line, so this confirms that the default of 150 Ko applied.
    EXPECT_TRUE(r.out.contains("status3: Poids Maxi : 150 Ko ")) << r.out.toStdString();
    const QByteArray file = readAll(out);
    ASSERT_FALSE(file.isEmpty());
    EXPECT_LE(file.size(), 150 * 1024);
    // indexOf() gives -1 when the tool prints no quality, which the next line catches. The number
    // starts 9 characters on, after "quality: ".
    const qsizetype q = r.out.indexOf("quality: ");
    ASSERT_GE(q, 0);
    // Metadata counts towards the file's weight, so payload bytes left in would force the quality
    // down to stay under the limit.
    EXPECT_GE(r.out.mid(q + 9, 2).toInt(), 85);
    EXPECT_FALSE(file.contains(kExtendedSignature));
    // XMP is stored as uncompressed text, so a plain search through the file's bytes finds any
    // remnant.
    for (const char* gone : {"GImage", "GDepth", "HasExtendedXMP"})
        EXPECT_FALSE(file.contains(gone)) << gone;
    EXPECT_TRUE(file.contains("calanques"));

    // Asked for only here, because the checks above do not need exiftool.
    REQUIRE_TOOLS("exiftool");
    const QString exiftool = QStandardPaths::findExecutable("exiftool");
    // -a keeps duplicate tags, and -G1 with -s gives the group and short tag names that make up
    // the keys looked up below.
    const ExiftoolView v =
        parseExiftool(run(exiftool, {"-a", "-G1", "-s", "-all", "-validate", "-warning", out}).out);
    EXPECT_EQ(v.byName.at("XMP-xmp:Rating"), "4");
    EXPECT_EQ(v.byName.at("XMP-dc:Subject"), "calanques");
    // exiftool decodes the entity, so the value is compared with a bare ampersand.
    EXPECT_EQ(v.byName.at("XMP-dc:Rights"), "Marie & Paul");
    // The message is built only when the check fails, that is, when there is a first warning to
    // point at.
    EXPECT_TRUE(v.warnings.empty()) << v.warnings.begin()->toStdString();
}
