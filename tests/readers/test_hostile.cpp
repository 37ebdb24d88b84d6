// Damaged and lying files: every one must end in a bordalys::Error, never a
// crash, another exception, a hang or a large allocation.

#include "codecs/format_recognition.h"
#include "fixture_builders.h"
#include "reader_support.h"
#include "readers/own_readers.h"
#include "util/error.h"

#include <QDirIterator>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

using namespace bordalys;
using namespace bordalys::test;

namespace {

using Reader = std::function<void(QByteArrayView)>;

// The wrappers drop the differing return types, so one table can hold any reader and expectError
// can call it.
const Reader kPsd = [](QByteArrayView d) { decodePsd(d, smallLimits()); };
const Reader kPsp = [](QByteArrayView d) { decodePsp(d, smallLimits()); };
const Reader kCel = [](QByteArrayView d) { decodeAutodesk(d, smallLimits()); };
const Reader kEps = [](QByteArrayView d) { extractEpsPreview(d); };

// The layer count of -1 marks the fourth plane as the merged image's transparency, so a file from
// here exercises the alpha path too.
QByteArray smallPsd(int compression, int depth) {
    PsdLayout s;
    s.width = 7;
    s.height = 5;
    s.depth = depth;
    s.compression = compression;
    s.layerCount = -1;
    s.planes = psdPlanes(testPattern(7, 5, true), 3, depth, true);
    return buildPsd(s);
}

// Only versions from 4 on get a composite; a version 3 file has its single layer as its only
// picture.
QByteArray smallPsp(int major, int compression) {
    PspLayout s;
    s.major = major;
    s.width = 6;
    s.height = 5;
    s.compression = compression;
    if (major >= 4)
        s.composite = pspChannels(testPattern(6, 5, false), false);
    PspLayerData l;
    l.width = 6;
    l.height = 5;
    l.channels = pspChannels(testPattern(6, 5, true), true);
    s.layers.push_back(l);
    return buildPsp(s);
}

// The signature followed by filler is enough here, because extractEpsPreview must accept the
// section without the TIFF being decoded.
QByteArray smallEps() {
    QByteArray tiff("II*\0", 4);
    tiff.append(40, '\x11');
    return buildDosEps("%!PS-Adobe-3.0 EPSF-3.0\n", {}, tiff);
}

TEST(HostileInput, EveryTruncationIsAnError) {
    const struct {
        const char* name;
        Reader read;
        QByteArray file;
        bool layersLast = false;
    } files[] = {
        {"psd_rle_16", kPsd, smallPsd(1, 16)},
        {"psd_raw_8", kPsd, smallPsd(0, 8)},
        {"psp_v6_lz77", kPsp, smallPsp(6, 2), true},
        {"psp_v6_rle", kPsp, smallPsp(6, 1), true},
        {"psp_v6_none", kPsp, smallPsp(6, 0), true},
        {"psp_v3_lz77", kPsp, smallPsp(3, 2), true},
        {"cel", kCel, buildCel(5, 3, Bytes(768, 7), Bytes(15, 3))},
        {"eps", kEps, smallEps()},
    };
    for (const auto& f : files) {
        // The uncut file must be accepted first, otherwise every cut could fail for a reason
        // unrelated to its length.
        ASSERT_NO_THROW(f.read(f.file)) << f.name;
        // A Paint Shop Pro file cut right after its composite is a whole file
        // without layers: only the cuts before that point must fail.
        const qsizetype end = f.layersLast ? f.file.indexOf(QByteArrayView("~BK\0\x03\0", 6)) : f.file.size();
        // indexOf gives -1 when the block is not found; without this check the loop below would
        // run zero times and pass.
        ASSERT_GT(end, 0) << f.name;
        for (qsizetype n = 0; n < end; ++n)
            expectError(f.read, f.file.first(n), std::string(f.name) + " cut at " + std::to_string(n));
    }
}

// Highest byte first, for PSD fields: 20000 is 0x4E20 and becomes 00 00 4E 20.
void setBe32(QByteArray& b, int at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (24 - 8 * i));
}
// Lowest byte first, for the CEL and Paint Shop Pro fields: 20000 over two bytes becomes 20 4E.
void setLe(QByteArray& b, int at, uint32_t v, int size) {
    for (int i = 0; i < size; ++i)
        b[at + i] = char(v >> (8 * i));
}

TEST(HostileInput, LyingDimensionsCostNothing) {
    // Within the default budget of 400 megapixels, the data must still be
    // there before anything is allocated.
    const DecodeLimits& budget = pictureLimits();
    for (int compression : {0, 1}) {
        QByteArray psd = smallPsd(compression, 8);
        // Bytes 14 and 18 hold the height and width. 20000 x 20000 is exactly 400,000,000 pixels,
        // so the budget lets it through and the missing data has to cause the refusal. A failed
        // allocation would throw something other than Error and fail the test.
        setBe32(psd, 14, 20000);
        setBe32(psd, 18, 20000);
        EXPECT_THROW(decodePsd(psd, budget), Error);
        // 100000 x 100000 is 10^10 pixels: over the budget, and too large for a 32-bit product.
        setBe32(psd, 14, 100000);
        setBe32(psd, 18, 100000);
        EXPECT_THROW(decodePsd(psd, budget), Error);
    }
    QByteArray cel = buildCel(5, 3, Bytes(768, 7), Bytes(15, 3));
    setLe(cel, 2, 20000, 2);
    setLe(cel, 4, 20000, 2);
    // The declared size is raised to agree with the new width and height, so the file is not
    // refused merely for a mismatch between them.
    setLe(cel, 12, 400'000'000, 4);
    EXPECT_THROW(decodeAutodesk(cel, budget), Error);

    // A layer claiming 20000 x 20000 pixels from a few compressed bytes.
    for (int compression : {0, 1, 2}) {
        PspLayout s;
        s.width = 20000;
        s.height = 20000;
        s.compression = compression;
        PspLayerData l;
        l.width = 20000;
        l.height = 20000;
        // Each channel stores 64 bytes for a claimed 400,000,000 samples.
        l.channels = {{0, 1, {}, QByteArray(64, '\0')},
                      {0, 2, {}, QByteArray(64, '\0')},
                      {0, 3, {}, QByteArray(64, '\0')}};
        s.layers.push_back(l);
        EXPECT_THROW(decodePsp(buildPsp(s), budget), Error) << compression;
        // The layer was copied into the layout above and keeps its 20000 x 20000; only the image's
        // own size goes over the budget here.
        s.width = s.height = 100000;
        EXPECT_THROW(decodePsp(buildPsp(s), budget), Error) << compression;
    }
}

// A one-channel 4 x 1 grey PSD whose single RLE row is `row`.
QByteArray psdWithRow(const QByteArray& row) {
    PsdLayout s;
    s.width = 4;
    s.height = 1;
    s.mode = 1;
    s.planes = {{1, 2, 3, 4}};
    const QByteArray file = buildPsd(s);
    const qsizetype packed = packBits(s.planes[0].data(), 4).size();
    // With one row in one channel, the file ends with a two-byte row length and then the packed
    // row. Both are cut off and replaced, so the length always agrees with `row` and only the
    // packed content can be at fault.
    QByteArray out = file.left(file.size() - packed - 2);
    out.append(char(row.size() >> 8)).append(char(row.size()));
    return out + row;
}

TEST(HostileInput, RleThatDoesNotFitItsRow) {
    // Control byte 3 means four literal bytes, which fill the row exactly.
    ASSERT_NO_THROW(decodePsd(psdWithRow(QByteArray("\x03\x01\x02\x03\x04", 5)), smallLimits()));
    // A control byte n below 128 copies n + 1 bytes, one above 128 repeats the next byte 257 - n
    // times, and 128 does nothing. So 0x05 writes 6 samples and 0xFC writes 5 into a row of 4, and
    // 0x02 followed by 0xFE writes 3 + 3. The last three rows run out of input or never fill the
    // row.
    const struct {
        const char* name;
        QByteArray row;
    } rows[] = {
        {"literal_past_row", QByteArray("\x05\x01\x02\x03\x04\x05\x06", 7)},
        {"run_past_row", QByteArray("\xFC\x07", 2)},
        {"run_after_full_literal", QByteArray("\x02\x01\x02\x03\xFE\x09", 6)},
        {"literal_past_data", QByteArray("\x03\x01\x02", 3)},
        {"run_without_value", QByteArray("\x01\x01\x02\xFF", 4)},
        {"only_no_ops", QByteArray("\x80\x80\x80", 3)},
    };
    for (const auto& r : rows)
        expectError(kPsd, psdWithRow(r.row), r.name);

    // Paint Shop Pro runs are checked against the whole channel.
    const auto pspWith = [](const QByteArray& stored) {
        PspLayout s;
        s.width = 4;
        s.height = 2;
        s.compression = 1;
        PspLayerData l;
        l.width = 4;
        l.height = 2;
        l.channels = pspChannels(testPattern(4, 2, false), false);
        // Only the third channel is replaced, so the reader must get through two good ones first.
        l.channels[2].stored = stored;
        s.layers.push_back(l);
        return buildPsp(s);
    };
    // Here a byte above 128 means a run of n - 128, and a smaller one n literals. 0x88 gives 8
    // samples, exactly 4 x 2; 0x8D and 0x0D both give 13, which is too many. 0x84 gives 4, and the
    // second one has no value to repeat.
    ASSERT_NO_THROW(decodePsp(pspWith(QByteArray("\x88\x05", 2)), smallLimits()));
    expectError(kPsp, pspWith(QByteArray("\x8D\x05", 2)), "psp_run_past_channel");
    expectError(kPsp, pspWith(QByteArray("\x0D", 1) + QByteArray(13, '\x01')), "psp_literal_past_channel");
    expectError(kPsp, pspWith(QByteArray("\x08\x01\x02", 3)), "psp_literal_past_data");
    expectError(kPsp, pspWith(QByteArray("\x84\x05\x84", 3)), "psp_short_channel");
}

TEST(HostileInput, OversizedOrBrokenZlibStreams) {
    const auto pspWith = [](const QByteArray& stored) {
        PspLayout s;
        s.width = 3;
        s.height = 3;
        PspLayerData l;
        l.width = 3;
        l.height = 3;
        l.channels = pspChannels(testPattern(3, 3, false), false);
        l.channels[0].stored = stored;
        s.layers.push_back(l);
        return buildPsp(s);
    };
    // A megabyte of zeros where 9 bytes are due: inflating stops at the channel's size.
    const QByteArray bomb = zlibStream(QByteArray(1 << 20, '\0'));
    const QImage img = decodePsp(pspWith(bomb), smallLimits());
    // The pattern has red 255 in this last column, so 0 shows that the samples came from the
    // replaced stream.
    EXPECT_EQ(qRed(img.pixel(2, 2)), 0);

    QByteArray corrupt = bomb;
    // Bytes 0 and 1 are the zlib header, so this damages the first byte of the deflate data and
    // leaves the header valid.
    corrupt[2] = char(~corrupt[2]);
    expectError(kPsp, pspWith(corrupt), "corrupt_stream");
    expectError(kPsp, pspWith(QByteArray("\x78\x9C\x63\x60", 4)), "stream_cut_short");
    expectError(kPsp, pspWith(QByteArray("not zlib at all", 15)), "not_zlib");
}

TEST(HostileInput, BlockLengthsThatLie) {
    QByteArray psp = smallPsp(6, 2);
    // The image attributes block claims to run past the end of the file.
    QByteArray longBlock = psp;
    // The file header takes 36 bytes and the block length sits 6 bytes into the block. Adding even
    // the 46 bytes before the content to this value exceeds the largest signed 32-bit number.
    setLe(longBlock, 36 + 6, 0x7FFFFFF0u, 4);
    expectError(kPsp, longBlock, "block_past_end");
    // Its fixed fields claim more than the block.
    QByteArray longChunk = psp;
    // Read as a signed number this length would be -1, which a plain "too large" comparison would
    // let through.
    setLe(longChunk, 36 + 10, 0xFFFFFFFFu, 4);
    expectError(kPsp, longChunk, "chunk_past_block");
    QByteArray shortChunk = psp;
    // The length counts its own four bytes, so 2 cannot be true.
    setLe(shortChunk, 36 + 10, 2, 4);
    expectError(kPsp, shortChunk, "chunk_shorter_than_its_length");

    QByteArray psd = smallPsd(1, 8);
    QByteArray longColorData = psd;
    // The 26-byte PSD header is followed directly by the length of the colour data.
    setBe32(longColorData, 26, 0xFFFFFFFFu);
    expectError(kPsd, longColorData, "colour_data_past_end");
}

// Files the fuzzers found, kept small and named by what they hold: each
// must be refused cleanly by the reader its content calls for.
TEST(HostileInput, FuzzerFindingsStayFixed) {
    const QString folder = fixture("");
    int files = 0;
    for (QDirIterator it(folder, QDir::Files); it.hasNext();) {
        const QString path = it.next();
        const QByteArray data = readAll(path);
        const QString ext = QFileInfo(path).suffix();
        // Called outside expectError, so an exception thrown by recognition itself fails the test.
        // The result does not matter; the suffix picks the reader, and a new file needs one of the
        // four lower-case suffixes below to be run.
        recognizeExtraFormat(data);
        if (ext == "psd")
            expectError(kPsd, data, path.toStdString());
        else if (ext == "psp")
            expectError(kPsp, data, path.toStdString());
        else if (ext == "cel")
            expectError(kCel, data, path.toStdString());
        else if (ext == "eps")
            expectError(kEps, data, path.toStdString());
        else
            continue;
        ++files;
    }
    SUCCEED() << files << " files";
}

} // namespace
