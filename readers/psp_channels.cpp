/*
 * Turns the stored channels of one bitmap into an ARGB32 image. findChannels validates the depth,
 * picks the colour channels and optional mask, and checks that each could fill its size;
 * decodePspPixels then has decompressPspChannel unpack each into tightly packed rows and merges
 * them pixel by pixel. checkPspPixels runs only the first stage, so a caller can reject a bitmap
 * before any decompression. Errors are thrown as Error, with no partial image returned.
 */
#include "readers/psp_channels.h"

#include "util/byte_cursor.h"

#include <algorithm>
#include <cstring>
#include <zlib.h>

namespace bordalys {
namespace {

[[noreturn]] void fail(const char* text) {
    throw Error(QString::fromUtf8(text));
}

// Paint Shop Pro's RLE: a count above 128 repeats the next byte count - 128
// times, any other count copies that many bytes.
int64_t unpackRle(QByteArrayView src, uint8_t* dst, int64_t capacity) {
    // Both the output room and the remaining input are checked before bytes move. For example 131,
    // 7 writes 7 three times, while 2, 9, 8 copies 9 and 8. A count of 128 is still a literal
    // copy, and a count of 0 writes nothing.
    int64_t in = 0, out = 0;
    const int64_t n = src.size();
    while (in < n) {
        int64_t count = uint8_t(src[in++]);
        const bool run = count > 128;
        if (run)
            count -= 128;
        if (count > capacity - out)
            fail("Image Paint Shop Pro : une séquence RLE dépasse la fin des données.");
        if (run) {
            if (in >= n)
                fail("Image Paint Shop Pro : données RLE tronquées.");
            std::memset(dst + out, uint8_t(src[in++]), size_t(count));
        } else {
            if (count > n - in)
                fail("Image Paint Shop Pro : données RLE tronquées.");
            std::memcpy(dst + out, src.data() + in, size_t(count));
            in += count;
        }
        out += count;
    }
    return out;
}

// LZ77 channels are zlib streams; inflating stops when the output is full.
int64_t inflateInto(QByteArrayView src, uint8_t* dst, int64_t capacity) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        fail("Mémoire insuffisante pour décompresser l'image Paint Shop Pro.");
    // Ties inflateEnd to scope exit, so zlib's state is released on the normal return and also
    // when fail throws inside the loop.
    struct End {
        z_stream* z;
        ~End() { inflateEnd(z); }
    } end{&z};
    // zlib counts in 32 bits: feed it in slices.
    constexpr int64_t kSlice = int64_t(1) << 30;
    int64_t inOffset = 0, outOffset = 0;
    for (;;) {
        if (z.avail_in == 0 && inOffset < src.size()) {
            const int64_t slice = std::min<int64_t>(kSlice, src.size() - inOffset);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(src.data() + inOffset));
            z.avail_in = uInt(slice);
            inOffset += slice;
        }
        if (z.avail_out == 0) {
            if (outOffset >= capacity)
                break;
            const int64_t slice = std::min<int64_t>(kSlice, capacity - outOffset);
            z.next_out = dst + outOffset;
            z.avail_out = uInt(slice);
            outOffset += slice;
        }
        const int status = inflate(&z, Z_NO_FLUSH);
        if (status == Z_STREAM_END)
            break;
        if (status == Z_OK)
            continue;
        // No progress was possible on this call. If a slice ran out while more input or output
        // room remains, the top of the loop refills it; otherwise another pass would change
        // nothing.
        if (status == Z_BUF_ERROR) {
            const bool moreIn = z.avail_in == 0 && inOffset < src.size();
            const bool moreOut = z.avail_out == 0 && outOffset < capacity;
            if (moreIn || moreOut)
                continue;
            break; // the stream stops short: the length check below reports it
        }
        fail("Image Paint Shop Pro : données compressées endommagées.");
    }
    // outOffset counts the room handed to zlib, so the unused part of the last slice is subtracted
    // to get the bytes really written.
    return outOffset - z.avail_out;
}

// The most output one stored byte can give, to refuse before allocating a
// channel that the data cannot possibly fill.
int64_t maxRatio(int compression) {
    switch (compression) {
    case 0:
        return 1;
    case 1:
        // The best RLE case is a two-byte run giving 255 - 128 = 127 bytes, or 63.5 per stored
        // byte, rounded up.
        return 64;
    case 2:
        return 1100; // deflate peaks a little above 1000:1
    default:
        fail("Compression d'image Paint Shop Pro non prise en charge.");
    }
}

// The first match wins if a channel is duplicated. The pointer refers into the caller's vector,
// and null means not found.
const PspChannel* findChannel(const std::vector<PspChannel>& channels, int bitmapType, int channelType) {
    for (const PspChannel& c : channels)
        if (c.bitmapType == bitmapType && c.channelType == channelType)
            return &c;
    return nullptr;
}

// Throws unless data could fill rowBytes x height bytes: the check that keeps
// a lying size from costing memory.
void checkChannelSize(QByteArrayView data, int compression, int64_t rowBytes, int64_t height) {
    int64_t tight = 0, reachable = 0;
    if (!checkedMulAdd(rowBytes, height, 0, tight) ||
        !checkedMulAdd(int64_t(data.size()), maxRatio(compression), 0, reachable))
        fail("Image Paint Shop Pro : dimensions trop grandes.");
    // For 100 rows of 100 bytes in RLE, 10000 bytes are needed: 157 stored bytes pass (157 x 64 =
    // 10048), 156 do not (9984). Passing is only an upper bound, so the real length is checked
    // again after decompression.
    if (reachable < tight)
        fail("Image Paint Shop Pro : données d'image tronquées.");
}

} // namespace

std::vector<uint8_t> decompressPspChannel(QByteArrayView data, int compression, int64_t rowBytes,
                                          int64_t height) {
    checkChannelSize(data, compression, rowBytes, height);
    // Uncompressed rows are padded to four bytes; compressed ones usually are
    // not. The length that comes out tells which layout the writer used.
    const int64_t padded = (rowBytes + 3) / 4 * 4;
    const int64_t tight = rowBytes * height, paddedTotal = padded * height;

    std::vector<uint8_t> out;
    int64_t produced = 0;
    if (compression == 0) {
        produced = std::min<int64_t>(data.size(), paddedTotal);
        out.assign(data.begin(), data.begin() + produced);
    } else {
        out.resize(size_t(paddedTotal));
        produced = compression == 1 ? unpackRle(data, out.data(), paddedTotal)
                                    : inflateInto(data, out.data(), paddedTotal);
    }
    if (produced < tight)
        fail("Image Paint Shop Pro : données d'image tronquées.");
    // Only a completely filled padded size counts as the padded layout; any shorter length is read
    // as tight rows. With rowBytes 5 and height 3, padded is 8, and the rows at 8 and 16 move to 5
    // and 10. Going top down keeps unread rows intact, and memmove is needed because source and
    // destination can overlap.
    if (produced == paddedTotal && padded != rowBytes)
        for (int64_t y = 1; y < height; ++y)
            std::memmove(out.data() + y * rowBytes, out.data() + y * padded, size_t(rowBytes));
    out.resize(size_t(tight));
    return out;
}

namespace {

// Channels chosen for one bitmap. The pointers borrow from PspPixels::channels, so that vector
// must outlive the set and stay unmodified.
struct ChannelSet {
    int bits = 8;
    int64_t rowBytes = 0;
    std::vector<const PspChannel*> picture; // red, green, blue, or the one index channel
    const PspChannel* mask = nullptr;
};

ChannelSet findChannels(const PspPixels& p, const DecodeLimits& limits) {
    checkImageSize(p.width, p.height, limits);
    const bool rgb = p.bitDepth == 24;
    if (!rgb && p.bitDepth != 1 && p.bitDepth != 4 && p.bitDepth != 8)
        fail("Profondeur de couleur Paint Shop Pro non prise en charge.");
    ChannelSet set;
    set.bits = rgb ? 8 : p.bitDepth;
    // Rounds up to whole bytes: 10 pixels at 1 bit take (10 + 7) / 8 = 2 bytes.
    set.rowBytes = (p.width * set.bits + 7) / 8;
    // This order fixes the plane indexes used later: planes[0] is red, planes[1] green, planes[2]
    // blue.
    for (int type : rgb ? std::vector<int>{1, 2, 3} : std::vector<int>{0}) {
        const PspChannel* c = findChannel(p.channels, p.pictureType, type);
        if (!c)
            fail("Image Paint Shop Pro : canal de couleur manquant.");
        checkChannelSize(c->data, p.compression, set.rowBytes, p.height);
        set.picture.push_back(c);
    }
    // A missing mask is not an error; the pixels are then opaque. A mask holds one byte per pixel
    // whatever the picture's depth, hence p.width as its row size.
    set.mask = findChannel(p.channels, p.maskType, 0);
    if (set.mask)
        checkChannelSize(set.mask->data, p.compression, p.width, p.height);
    return set;
}

} // namespace

void checkPspPixels(const PspPixels& p, const DecodeLimits& limits) {
    // The result is dropped; only the exceptions matter. Data that decompresses to too few bytes
    // is still found only by decodePspPixels.
    findChannels(p, limits);
}

QImage decodePspPixels(const PspPixels& p, const DecodeLimits& limits) {
    const ChannelSet set = findChannels(p, limits);
    const bool rgb = p.bitDepth == 24;
    const int bits = set.bits;
    const int64_t rowBytes = set.rowBytes;
    std::vector<std::vector<uint8_t>> planes;
    for (const PspChannel* c : set.picture)
        planes.push_back(decompressPspChannel(c->data, p.compression, rowBytes, p.height));
    std::vector<uint8_t> alpha;
    if (set.mask)
        alpha = decompressPspChannel(set.mask->data, p.compression, p.width, p.height);

    std::vector<QRgb> palette = p.palette;
    // A supplied palette takes precedence even for greyscale images. Otherwise a grey ramp is
    // built over the full range: at 4 bits top is 15, so index 5 becomes 5 * 255 / 15 = 85.
    if (!rgb && palette.empty()) {
        if (!p.greyscale)
            fail("Image Paint Shop Pro : palette manquante.");
        const int top = (1 << bits) - 1;
        for (int i = 0; i <= top; ++i)
            palette.push_back(qRgb(i * 255 / top, i * 255 / top, i * 255 / top));
    }

    QImage out = allocateImage(p.width, p.height, QImage::Format_ARGB32, limits);
    for (int64_t y = 0; y < p.height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(int(y)));
        const int64_t row = y * rowBytes;
        for (int64_t x = 0; x < p.width; ++x) {
            const int a = alpha.empty() ? 255 : alpha[size_t(y * p.width + x)];
            if (rgb) {
                line[x] = qRgba(planes[0][size_t(row + x)], planes[1][size_t(row + x)],
                                planes[2][size_t(row + x)], a);
                continue;
            }
            // Pixels are packed from the high bits down. At 4 bits, x = 3 gives bit 12: byte 1,
            // shift 8 - 4 - 4 = 0, so the low nibble.
            const int64_t bit = x * bits;
            const int byte = planes[0][size_t(row + bit / 8)];
            const int index = (byte >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
            // A palette may hold fewer than 1 << bits entries, so each index is checked before
            // use.
            if (index >= int(palette.size()))
                fail("Image Paint Shop Pro : indice de couleur hors de la palette.");
            const QRgb c = palette[size_t(index)];
            // Opacity comes from the mask alone; any alpha in the palette entry is ignored.
            line[x] = qRgba(qRed(c), qGreen(c), qBlue(c), a);
        }
    }
    return out;
}

} // namespace bordalys
