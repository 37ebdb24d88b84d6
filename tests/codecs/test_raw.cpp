// Camera raw files through LibRaw: DNG files written from a known picture
// open at the right size, turned by their own orientation, with the colours
// of LibRaw's own development (dcraw_emu); damaged and lying files are
// refused in French before LibRaw allocates their sensor.

#include "codecs/format_recognition.h"
#include "codecs/picture_loader.h"
#include "codecs/raw_decoder.h"
#include "raw_files.h"
#include "tool_support.h"
#include "util/error.h"

#include <QDir>
#include <QDirIterator>
#include <QtEndian>
#include <gtest/gtest.h>
#include <string_view>

using namespace bordalys;
using namespace bordalys::test;
using namespace std::string_view_literals;

namespace {

// dcraw_emu's development with the camera's white balance, as 8-bit TIFF.
QImage dcrawEmu(const QString& raw, bool half = false) {
    QStringList args{"-w", "-T"};
    if (half)
        args << "-h";
    runTool("dcraw_emu", args << raw);
    return QImage(raw + ".tiff").convertToFormat(QImage::Format_ARGB32);
}

bool dominant(QRgb p, int channel) {
    const int c[] = {qRed(p), qGreen(p), qBlue(p)};
    for (int i = 0; i < 3; ++i)
        if (i != channel && c[channel] < c[i] + 80)
            return false;
    return true;
}

struct Turn {
    int orientation;
    QSize size;
    QPoint red; // where the scene's red top-left corner ends up, as a fraction of the size
};

// clang-format off
const Turn kTurns[] = {
    {1, {96, 64}, {0, 0}},
    {3, {96, 64}, {1, 1}},
    {6, {64, 96}, {1, 0}},
    {8, {64, 96}, {0, 1}},
};
// clang-format on

TEST(RawFiles, DevelopAsLibRawsOwnToolTurnedByTheirOrientation) {
    REQUIRE_TOOLS("dcraw_emu");
    QTemporaryDir dir;
    for (const Turn& t : kTurns) {
        const QString path = dir.filePath(QString("turn%1.dng").arg(t.orientation));
        writeFile(path, makeDng(rawScene(), t.orientation));
        const QImage developed = loadPicture(path).image();
        ASSERT_EQ(developed.size(), t.size) << t.orientation;
        EXPECT_LE(maxChannelDifference(developed, dcrawEmu(path)), 1) << t.orientation;
        // Well inside each quadrant, away from the demosaicing of the edges.
        const int x = t.red.x() ? developed.width() - 8 : 8, y = t.red.y() ? developed.height() - 8 : 8;
        EXPECT_TRUE(dominant(developed.pixel(x, y), 0))
            << t.orientation << " " << std::hex << developed.pixel(x, y);
        const QRgb centreOpposite = developed.pixel(developed.width() - 1 - x, developed.height() - 1 - y);
        EXPECT_LT(std::abs(qRed(centreOpposite) - qBlue(centreOpposite)), 12)
            << "the grey quadrant stays grey";
    }
}

TEST(RawFiles, HalfSizeWhenTheNeededSizeFitsInIt) {
    REQUIRE_TOOLS("dcraw_emu");
    QTemporaryDir dir;
    const QString path = dir.filePath("half.dng");
    const QByteArray dng = makeDng(rawScene(), 6);
    writeFile(path, dng);
    const struct {
        QSize needed;
        QSize expected;
    } cases[] = {{{}, {64, 96}}, {{32, 48}, {32, 48}}, {{20, 10}, {32, 48}}, {{33, 20}, {64, 96}}};
    for (const auto& c : cases) {
        DecodeLimits limits;
        limits.neededSize = c.needed;
        const QImage image = decodeRaw(dng, limits);
        EXPECT_EQ(image.size(), c.expected) << c.needed.width() << "x" << c.needed.height();
        if (image.size() == QSize(32, 48)) {
            EXPECT_LE(maxChannelDifference(image, dcrawEmu(path, true)), 1);
        }
    }
}

// A DNG whose first directory says it is larger than it is, its strip too.
QByteArray claiming(QByteArray dng, quint32 width, quint32 height) {
    const auto entries = qFromLittleEndian<quint16>(dng.constData() + 8);
    for (int i = 0; i < entries; ++i) {
        char* e = dng.data() + 10 + 12 * i;
        const quint16 tag = qFromLittleEndian<quint16>(e);
        if (tag == 256)
            qToLittleEndian<quint32>(width, e + 8);
        if (tag == 257)
            qToLittleEndian<quint32>(height, e + 8);
        if (tag == 279)
            qToLittleEndian<quint32>(width * height * 2, e + 8);
    }
    return dng;
}

TEST(RawFiles, DamagedAndLyingFilesAreRefusedInFrench) {
    const QByteArray dng = makeDng(rawScene(), 1);
    DecodeLimits small;
    small.maxPixels = 1'000'000;
    const struct {
        const char* name;
        QByteArray data;
        const char* reason;
    } cases[] = {
        {"cut in its data", dng.left(dng.size() - 4000), "tronqué"},
        {"cut in its directory", dng.left(100), "illisible ou endommagé (LibRaw : "},
        {"a sensor beyond the budget", claiming(dng, 2000, 1000), "dépasse la limite de 1 mégapixels"},
        {"a sensor the file cannot hold", claiming(dng, 900, 900), "tronqué"},
        {"no raw at all", QByteArray(5000, 'x'), "illisible ou endommagé (LibRaw : "},
    };
    for (const auto& c : cases) {
        try {
            decodeRaw(c.data, small);
            ADD_FAILURE() << c.name << " opened";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.reason)))
                << c.name << ": " << e.message().toStdString();
        }
    }
}

TEST(RawFiles, RecognisedByContentWhereTheyTellAndByName) {
    QTemporaryDir dir;
    const QByteArray dng = makeDng(rawScene(), 1);
    EXPECT_TRUE(recognizeRawContent(dng));
    const QByteArray tiff = runTool("gm", {"convert", makeSourcePicture(dir), "TIFF:-"});
    EXPECT_FALSE(recognizeRawContent(tiff));
    // clang-format off
    const struct { std::string_view head; bool raw; } heads[] = {
        {"II*\0\x10\0\0\0CR\x02\0"sv, true},
        {"\0\0\0\x18" "ftypcrx \0\0\0\x01"sv, true},
        {"II\x1a\0\0\0HEAPCCDR"sv, true},
        {"FUJIFILMCCD-RAW 0201"sv, true},
        {"IIRO\x08\0\0\0"sv, true},
        {"IIU\0\x08\0\0\0"sv, true},
        {"FOVb"sv, true},
        {"\0MRM\0\0"sv, true},
        {"\0\0\0\x18" "ftypheic"sv, false},
        {"II*\0\x08\0\0\0\0\0"sv, false},
    };
    // clang-format on
    for (const auto& h : heads)
        EXPECT_EQ(recognizeRawContent(QByteArrayView(h.head.data(), qsizetype(h.head.size()))), h.raw)
            << h.head;

    // The pattern loader reads a raw by its content, not as the TIFF it also is.
    const QString renamed = dir.filePath("pattern.tif");
    writeFile(renamed, dng);
    EXPECT_EQ(loadPictureByContent(renamed).image().size(), QSize(96, 64));
    EXPECT_TRUE(isRawFile(renamed));
    writeFile(dir.filePath("plain.nef"), tiff);
    EXPECT_TRUE(isRawFile(dir.filePath("plain.nef")));
    writeFile(dir.filePath("plain.tif"), tiff);
    EXPECT_FALSE(isRawFile(dir.filePath("plain.tif")));
}

// The shared samples are metadata stubs whose raw data is a few bytes: each
// gets a clean answer.
TEST(RawFiles, SampleStubsGetACleanAnswer) {
    const QString formats = sharedTestData() + "/formats";
    REQUIRE_SAMPLE(formats);
    int seen = 0;
    for (const char* kind : {"cr2", "nef", "dng"}) {
        for (QDirIterator it(formats + "/" + kind, QDir::Files); it.hasNext();) {
            const QString file = it.next();
            ++seen;
            const QString error = loadError(file);
            if (!error.isEmpty()) {
                EXPECT_TRUE(error.contains("RAW")) << error.toStdString();
            }
        }
    }
    EXPECT_GE(seen, 3);

    // The NEF stub made long enough for the sensor it claims: LibRaw reads
    // corrupt data where the pixels should be, and the file is refused
    // rather than developed from it.
    const QString nef = formats + "/nef/exiftool_Nikon.nef";
    if (optionalSample(nef)) {
        QTemporaryDir dir;
        writeFile(dir.filePath("padded.nef"), readFile(nef) + QByteArray(60'000, '\0'));
        EXPECT_TRUE(loadError(dir.filePath("padded.nef")).contains(QString::fromUtf8("corrompues")))
            << loadError(dir.filePath("padded.nef")).toStdString();
    }
}

} // namespace
