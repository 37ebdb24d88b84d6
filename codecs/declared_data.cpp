#include "codecs/declared_data.h"

#include "codecs/tiff_directory.h"
#include "util/error.h"

#include <QLocale>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace bordalys {
namespace {

// Sizes are products of header fields in 64 bits: one can wrap only for a
// picture far over the pixel budget, which check() leaves to the decoder.
uint64_t ceilDiv(uint64_t a, uint64_t b) {
    return b == 0 ? 0 : (a + b - 1) / b;
}

uint16_t le16(QByteArrayView d, qsizetype at) {
    return uint16_t(uint8_t(d[at]) | uint8_t(d[at + 1]) << 8);
}
uint32_t le32(QByteArrayView d, qsizetype at) {
    return uint32_t(le16(d, at)) | uint32_t(le16(d, at + 2)) << 16;
}
uint16_t be16(QByteArrayView d, qsizetype at) {
    return uint16_t(uint8_t(d[at]) << 8 | uint8_t(d[at + 1]));
}
uint32_t be32(QByteArrayView d, qsizetype at) {
    return uint32_t(be16(d, at)) << 16 | be16(d, at + 2);
}

struct Claim {
    int64_t width = 0, height = 0;
    uint64_t needed = 0; // the least the pixel data takes
    int64_t held = 0;    // what the file holds where the pixel data lies (less than 0: not even the headers)
};

void check(const std::optional<Claim>& c, const DecodeLimits& limits) {
    if (c && c->width > 0 && c->height > 0 && c->width <= limits.maxPixels / c->height &&
        uint64_t(std::max<int64_t>(c->held, 0)) < c->needed)
        throw Error(truncatedMessage(c->width, c->height, c->needed, c->held));
}

// Windows and OS/2 bitmaps, with their 14-byte file header or without it
// (".dib"). Uncompressed rows are padded to four bytes, the last one may
// lack its padding; a run-length row takes at least a two-byte run for each
// 255 pixels and its two-byte end of line.
std::optional<Claim> bitmapClaim(QByteArrayView d) {
    const qsizetype info = d.startsWith("BM") ? 14 : 0;
    if (d.size() < info + 16)
        return std::nullopt;
    const uint32_t headerSize = le32(d, info);
    if (headerSize < 12 || headerSize > 124 || d.size() < info + qsizetype(headerSize))
        return std::nullopt;
    Claim c;
    uint32_t bits = 0, compression = 0;
    if (headerSize == 12) {
        c.width = le16(d, info + 4);
        c.height = le16(d, info + 6);
        bits = le16(d, info + 10);
    } else {
        c.width = int32_t(le32(d, info + 4));
        c.height = std::abs(int64_t(int32_t(le32(d, info + 8))));
        bits = le16(d, info + 14);
        compression = headerSize >= 20 ? le32(d, info + 16) : 0;
    }
    const bool os2 = headerSize != 12 && headerSize != 40 && headerSize != 52 && headerSize != 56 &&
                     headerSize != 108 && headerSize != 124;
    c.held = d.size() - info - headerSize;
    const uint64_t w = uint64_t(std::max<int64_t>(c.width, 0)), h = uint64_t(c.height);
    const bool plain = compression == 0 || (!os2 && (compression == 3 || compression == 6));
    const bool runs = compression == 1 || compression == 2 || (os2 && compression == 4);
    if (plain && bits > 0 && bits <= 64) {
        const uint64_t row = ceilDiv(w * bits, 8), stride = ceilDiv(w * bits, 32) * 4;
        c.needed = h == 0 ? 0 : stride * (h - 1) + row;
    } else if (runs) {
        c.needed = h * (2 * ceilDiv(w, 255) + 2);
    } else {
        return std::nullopt; // JPEG, PNG or Huffman inside: their own coders decide
    }
    return c;
}

// Truevision Targa: after the header, the identifier and the colour map;
// a run-length packet (one count byte, one pixel) gives at most 128 pixels.
std::optional<Claim> targaClaim(QByteArrayView d) {
    if (d.size() < 18)
        return std::nullopt;
    const int type = uint8_t(d[2]);
    const uint64_t mapEntries = d[1] ? le16(d, 5) : 0, mapBytes = mapEntries * ceilDiv(uint8_t(d[7]), 8);
    const uint64_t pixelBytes = ceilDiv(uint8_t(d[16]), 8);
    Claim c;
    c.width = le16(d, 12);
    c.height = le16(d, 14);
    c.held = d.size() - 18 - int64_t(uint8_t(d[0])) - int64_t(mapBytes);
    const uint64_t pixels = uint64_t(c.width) * uint64_t(c.height);
    if (pixelBytes == 0)
        return std::nullopt;
    if (type == 1 || type == 2 || type == 3)
        c.needed = pixels * pixelBytes;
    else if (type == 9 || type == 10 || type == 11)
        c.needed = ceilDiv(pixels, 128) * (1 + pixelBytes);
    else
        return std::nullopt;
    return c;
}

// ZSoft PCX: 128-byte header; a run (count byte, value) gives at most 63 bytes.
std::optional<Claim> pcxClaim(QByteArrayView d) {
    if (d.size() < 128 || uint8_t(d[0]) != 0x0A)
        return std::nullopt;
    Claim c;
    c.width = int64_t(le16(d, 8)) - le16(d, 4) + 1;
    c.height = int64_t(le16(d, 10)) - le16(d, 6) + 1;
    c.held = d.size() - 128;
    const uint64_t lineBytes = uint64_t(uint8_t(d[65])) * le16(d, 66);
    const uint64_t total = lineBytes * uint64_t(std::max<int64_t>(c.height, 0));
    c.needed = d[2] == 1 ? 2 * ceilDiv(total, 63) : total;
    return c;
}

// SGI: 512-byte header; verbatim channels, or run-length rows found through
// two tables of a 4-byte entry per row and channel (rows may share data).
std::optional<Claim> sgiClaim(QByteArrayView d) {
    if (d.size() < 512 || be16(d, 0) != 474)
        return std::nullopt;
    const int dimension = be16(d, 4);
    Claim c;
    c.width = be16(d, 6);
    c.height = dimension >= 2 ? be16(d, 8) : 1;
    const uint64_t channels = dimension >= 3 ? be16(d, 10) : 1, sampleBytes = uint8_t(d[3]);
    c.held = d.size() - 512;
    const uint64_t rows = uint64_t(c.height) * channels;
    c.needed = d[2] == 0 ? rows * uint64_t(c.width) * sampleBytes : rows * 8;
    return c;
}

// Netpbm: the header's numbers in text, one blank, then the raster (binary
// forms), or numbers of at least one digit and a blank each (plain forms).
std::optional<Claim> netpbmClaim(QByteArrayView d) {
    if (d.size() < 3 || d[0] != 'P' || d[1] < '1' || d[1] > '7')
        return std::nullopt;
    const char form = d[1];
    qsizetype at = 2;
    const auto skipBlanks = [&] {
        while (at < d.size()) {
            if (d[at] == '#')
                while (at < d.size() && d[at] != '\n' && d[at] != '\r')
                    ++at;
            else if (d[at] == ' ' || d[at] == '\t' || d[at] == '\n' || d[at] == '\r' || d[at] == '\f' ||
                     d[at] == '\v')
                ++at;
            else
                return;
        }
    };
    const auto number = [&]() -> std::optional<uint64_t> {
        skipBlanks();
        uint64_t v = 0;
        const qsizetype start = at;
        while (at < d.size() && d[at] >= '0' && d[at] <= '9' && at - start < 10)
            v = v * 10 + uint64_t(d[at++] - '0');
        return at > start ? std::optional<uint64_t>(v) : std::nullopt;
    };
    Claim c;
    uint64_t samples = 1, maxval = 1;
    if (form == '7') { // PAM: "WIDTH w", "HEIGHT h", "DEPTH d", "MAXVAL m", ..., "ENDHDR"
        std::optional<uint64_t> w, h, depth, m;
        for (int line = 0; line < 64; ++line) {
            skipBlanks();
            const QByteArrayView rest = d.sliced(at);
            const auto field = [&](QByteArrayView key, std::optional<uint64_t>& into) {
                if (!rest.startsWith(key))
                    return false;
                at += key.size();
                into = number();
                return true;
            };
            if (rest.startsWith("ENDHDR")) {
                at += 6;
                if (at < d.size())
                    ++at;
                break;
            }
            if (!field("WIDTH", w) && !field("HEIGHT", h) && !field("DEPTH", depth) && !field("MAXVAL", m))
                while (at < d.size() && d[at] != '\n')
                    ++at;
            if (at >= d.size())
                return std::nullopt;
        }
        if (!w || !h || !depth || !m)
            return std::nullopt;
        c.width = int64_t(*w);
        c.height = int64_t(*h);
        samples = *depth;
        maxval = *m;
    } else {
        const std::optional<uint64_t> w = number(), h = number();
        if (!w || !h)
            return std::nullopt;
        c.width = int64_t(*w);
        c.height = int64_t(*h);
        if (form != '1' && form != '4') {
            const std::optional<uint64_t> m = number();
            if (!m)
                return std::nullopt;
            maxval = *m;
        }
        if (form == '3' || form == '6')
            samples = 3;
        if (form >= '4' && at < d.size())
            ++at; // the one blank before the raster
    }
    const uint64_t w = uint64_t(c.width), h = uint64_t(c.height), sampleBytes = maxval > 255 ? 2 : 1;
    c.held = d.size() - at;
    if (form == '4')
        c.needed = ceilDiv(w, 8) * h;
    else if (form == '1')
        c.needed = w * h; // digits need no blank between them
    else if (form == '2' || form == '3')
        c.needed = w * h * samples * 2 - 1;
    else
        c.needed = w * h * samples * sampleBytes;
    return c;
}

// TIFF: the first directory's strips or tiles, as far as they lie in the
// file, against the picture they must make (a quarter of it for subsampled
// YCbCr): all of it uncompressed, a 64th
// of it in PackBits, a 2048th in any other coding except fax's (whose row
// of one colour takes a bit), which is not checked.
std::optional<Claim> tiffClaim(QByteArrayView d) {
    const std::optional<TiffStructure> s = TiffStructure::open(d);
    if (!s)
        return std::nullopt;
    const std::optional<TiffDirectory> ifd = s->directory(s->firstDirectory());
    if (!ifd)
        return std::nullopt;
    std::optional<int64_t> width, height, compression = 1, samples = 1, planar = 1, photometric = 0;
    int64_t sampleBits = 1;
    const TiffEntry *offsets = nullptr, *counts = nullptr;
    for (const TiffEntry& e : ifd->entries) {
        switch (e.tag) {
        case 256:
            width = s->singleInteger(e);
            break;
        case 257:
            height = s->singleInteger(e);
            break;
        case 258: { // one value a sample, the first stands for all
            if (e.count >= 1 && e.type == tiff_type::Short) {
                const int64_t at = e.count <= 2 ? e.valueField() : s->u32At(e.valueField());
                if (s->fits(at, 2))
                    sampleBits = s->u16At(at);
            }
            break;
        }
        case 259:
            compression = s->singleInteger(e);
            break;
        case 262:
            photometric = s->singleInteger(e);
            break;
        case 277:
            samples = s->singleInteger(e);
            break;
        case 284:
            planar = s->singleInteger(e);
            break;
        case 273:
        case 324:
            offsets = &e;
            break;
        case 279:
        case 325:
            counts = &e;
            break;
        default:
            break;
        }
    }
    if (!width || !height || !compression || !samples || !planar || !offsets || !counts ||
        offsets->count != counts->count)
        return std::nullopt;
    const auto valueAt = [&](const TiffEntry& e, uint32_t i) -> std::optional<uint32_t> {
        const uint32_t size = e.type == tiff_type::Short ? 2 : 4;
        if (e.type != tiff_type::Short && e.type != tiff_type::Long)
            return std::nullopt;
        const int64_t base = uint64_t(e.count) * size <= 4 ? e.valueField() : s->u32At(e.valueField());
        const int64_t at = base + int64_t(i) * size;
        if (!s->fits(at, size))
            return std::nullopt;
        return size == 2 ? s->u16At(at) : s->u32At(at);
    };
    Claim c;
    c.width = *width;
    c.height = *height;
    for (uint32_t i = 0; i < counts->count; ++i) {
        const std::optional<uint32_t> at = valueAt(*offsets, i), n = valueAt(*counts, i);
        if (!at || !n)
            return std::nullopt;
        c.held += std::clamp<int64_t>(d.size() - int64_t(*at), 0, *n);
    }
    const uint64_t w = uint64_t(std::max<int64_t>(c.width, 0)), h = uint64_t(std::max<int64_t>(c.height, 0));
    const uint64_t spp = uint64_t(std::clamp<int64_t>(*samples, 1, 0xFFFF)), bps = uint64_t(sampleBits);
    uint64_t picture = *planar == 2 ? ceilDiv(w * bps, 8) * h * spp : ceilDiv(w * bps * spp, 8) * h;
    if (photometric == int64_t(6))
        picture /= 4; // YCbCr may store its colour at a quarter or less of the brightness's size
    switch (*compression) {
    case 1:
        c.needed = picture;
        break;
    case 32773:
        c.needed = picture / 64;
        break;
    case 2:
    case 3:
    case 4:
        return std::nullopt;
    default:
        c.needed = picture / 2048;
        break;
    }
    return c;
}

// Photoshop: the header, three sections of a stated length, then the image
// data: raw channels, run-length rows (a table of row lengths, then at least
// a two-byte run for each 128 bytes of a row), or deflated (at most 1032:1).
std::optional<Claim> photoshopClaim(QByteArrayView d) {
    if (d.size() < 26 || !d.startsWith("8BPS"))
        return std::nullopt;
    const int version = be16(d, 4);
    Claim c;
    const uint64_t channels = be16(d, 12), depth = be16(d, 22);
    c.height = be32(d, 14);
    c.width = be32(d, 18);
    qsizetype at = 26;
    for (int section = 0; section < 3; ++section) {
        const bool wide = section == 2 && version == 2;
        if (d.size() < at + (wide ? 8 : 4))
            return std::nullopt;
        const uint64_t length = wide ? uint64_t(be32(d, at)) << 32 | be32(d, at + 4) : be32(d, at);
        at += wide ? 8 : 4;
        if (length > uint64_t(d.size() - at))
            return std::nullopt; // the reader says what is wrong with the sections
        at += qsizetype(length);
    }
    if (d.size() < at + 2)
        return std::nullopt;
    const int compression = be16(d, at);
    c.held = d.size() - at - 2;
    const uint64_t w = uint64_t(c.width), h = uint64_t(c.height);
    const uint64_t row = ceilDiv(w * depth, 8), rows = h * channels;
    switch (compression) {
    case 0:
        c.needed = row * rows;
        break;
    case 1:
        c.needed = rows * (version == 2 ? 4 : 2) + rows * 2 * ceilDiv(row, 128);
        break;
    case 2:
    case 3:
        c.needed = row * rows / 1032;
        break;
    default:
        return std::nullopt;
    }
    return c;
}

// PNG: the filtered rows (a filter byte and the samples each) deflated into
// the IDAT chunks, at best 1032 to 1.
std::optional<Claim> pngClaim(QByteArrayView d) {
    if (d.size() < 33 || !d.startsWith("\x89PNG\r\n\x1a\n") || d.sliced(12, 4) != QByteArrayView("IHDR"))
        return std::nullopt;
    Claim c;
    c.width = be32(d, 16);
    c.height = be32(d, 20);
    const int depth = uint8_t(d[24]), colour = uint8_t(d[25]);
    const int samples = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
    for (qsizetype at = 8; at + 8 <= d.size();) {
        const int64_t length = be32(d, at);
        const QByteArrayView type = d.sliced(at + 4, 4);
        if (type == QByteArrayView("IDAT"))
            c.held += std::min<int64_t>(length, d.size() - at - 8);
        if (type == QByteArrayView("IEND") || length > d.size() - at - 8)
            break;
        at += 8 + length + 4;
    }
    const uint64_t row = 1 + ceilDiv(uint64_t(c.width) * uint64_t(samples) * uint64_t(depth), 8);
    c.needed = row * uint64_t(c.height) / 1032;
    return c;
}

} // namespace

QString truncatedMessage(int64_t width, int64_t height, uint64_t needed, int64_t held) {
    const QLocale french(QLocale::French);
    return QString::fromUtf8("Le fichier est tronqué : son en-tête annonce une image de %1 × %2 pixels, "
                             "dont les données demandent au moins %3 octets, et il n'en contient que %4.")
        .arg(width)
        .arg(height)
        .arg(french.toString(qulonglong(needed)), french.toString(qlonglong(std::max<int64_t>(held, 0))));
}

void checkDeclaredData(QByteArrayView data, const QString& codec, const DecodeLimits& limits) {
    if (codec == "bmp" || codec == "dib")
        check(bitmapClaim(data), limits);
    else if (codec == "TGA")
        check(targaClaim(data), limits);
    else if (codec == "PCX")
        check(pcxClaim(data), limits);
    else if (codec == "SGI")
        check(sgiClaim(data), limits);
    else if (codec == "ppm")
        check(netpbmClaim(data), limits);
    else if (codec == "tiff")
        check(tiffClaim(data), limits);
    else if (codec == "psd")
        check(photoshopClaim(data), limits);
    else if (codec == "png")
        check(pngClaim(data), limits);
}

void checkJpegDeclaredData(int64_t width, int64_t height, int64_t blocks, bool progressive, int64_t held,
                           const DecodeLimits& limits) {
    Claim c{width, height, ceilDiv(uint64_t(std::max<int64_t>(blocks, 0)) * (progressive ? 1 : 2), 8), held};
    check(c, limits);
}

} // namespace bordalys
