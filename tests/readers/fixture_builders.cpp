/*
 * Assembles PSD, PSP, CEL and DOS EPS files in memory for the reader tests. Each builder appends
 * the fields in file order through the small integer writers, big-endian for PSD and little-endian
 * for the others. Whatever needs a length or an offset in front of it is built in a buffer of its
 * own first, then measured and appended. Values from the layouts are written without being
 * checked, so a test can also describe a file that contradicts itself.
 */
#include "fixture_builders.h"

#include <QtEndian>
#include <cstring>

namespace bordalys::test {
namespace {

// Keeps the low 16 bits of the value, so a negative number comes out in two's complement: -1 gives
// FF FF.
void be16(QByteArray& out, int v) {
    out.append(char(v >> 8)).append(char(v));
}
void be32(QByteArray& out, int64_t v) {
    be16(out, int(v >> 16));
    be16(out, int(v & 0xFFFF));
}
void le16(QByteArray& out, int v) {
    out.append(char(v)).append(char(v >> 8));
}
void le32(QByteArray& out, int64_t v) {
    le16(out, int(v & 0xFFFF));
    le16(out, int(v >> 16));
}

} // namespace

QByteArray zlibStream(const QByteArray& data) {
    return qCompress(data, 9).mid(4); // Qt puts the length in front of the zlib stream
}

// Each packet starts with a signed count byte: n from 0 up announces n + 1 literal bytes, and a
// negative n one byte repeated 1 - n times. A A A B becomes FE A, 00 B.
QByteArray packBits(const uint8_t* data, int64_t size) {
    QByteArray out;
    int64_t i = 0;
    while (i < size) {
        int64_t run = 1;
        while (i + run < size && run < 128 && data[i + run] == data[i])
            ++run;
        if (run >= 3) {
            // A run of 3 gives -2, and the longest, 128, gives -127, which still fits a signed
            // byte.
            out.append(char(1 - run)).append(char(data[i]));
            i += run;
            continue;
        }
        int64_t literal = 0;
        while (i + literal < size && literal < 128) {
            const int64_t j = i + literal;
            // Ends the literal just before three equal bytes, so that they become a run. This
            // cannot happen at the first byte, since the run test above has already failed there,
            // so every pass moves forward.
            if (j + 2 < size && data[j] == data[j + 1] && data[j] == data[j + 2])
                break;
            ++literal;
        }
        out.append(char(literal - 1)).append(reinterpret_cast<const char*>(data + i), qsizetype(literal));
        i += literal;
    }
    return out;
}

// The sections follow in fixed order: header, palette, resources, layers, then the merged picture.
// Each of the three in the middle starts with its length, written as 0 when it is empty.
QByteArray buildPsd(const PsdLayout& s) {
    QByteArray out("8BPS");
    be16(out, s.version);
    out.append(6, '\0');
    be16(out, int(s.planes.size()));
    be32(out, s.height);
    be32(out, s.width);
    be16(out, s.depth);
    be16(out, s.mode);
    be32(out, s.palette.size());
    out.append(s.palette);

    QByteArray resources;
    // A resource is its signature, its number, an empty name padded to two bytes, the data length
    // and the data.
    if (s.transparentIndex >= 0) {
        resources.append("8BIM");
        be16(resources, 1047);
        resources.append(2, '\0');
        be32(resources, 2);
        be16(resources, s.transparentIndex);
    }
    if (!s.hasMergedData) {
        resources.append("8BIM");
        be16(resources, 1057);
        resources.append(2, '\0');
        // The length says 5, while 6 bytes follow: data of odd length is padded to an even size,
        // and the padding is not counted.
        be32(resources, 5);
        be32(resources, 1);
        resources.append(char(0)).append(char(0)); // flag, then padding
    }
    be32(out, resources.size());
    out.append(resources);

    if (s.layerCount != 0) {
        // The 8 bytes are the inner length (4), the layer count (2) and two zero bytes to fill up.
        // There are no layer records behind the count.
        be32(out, 8);
        be32(out, 2);
        be16(out, s.layerCount & 0xFFFF);
        be16(out, 0);
    } else {
        be32(out, 0);
    }

    be16(out, s.compression);
    // Rounded up to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2.
    const int64_t rowBytes = (int64_t(s.width) * s.depth + 7) / 8;
    if (s.compression == 0) {
        for (const Bytes& p : s.planes)
            out.append(reinterpret_cast<const char*>(p.data()), qsizetype(p.size()));
        return out;
    }
    // The packed length of every row of every plane comes before all the row data, hence two
    // buffers. Rows are packed one by one so that no run crosses into the next. Every compression
    // other than 0 is written this way.
    QByteArray table, rows;
    for (const Bytes& p : s.planes)
        for (int y = 0; y < s.height; ++y) {
            const QByteArray packed = packBits(p.data() + y * rowBytes, rowBytes);
            be16(table, packed.size());
            rows.append(packed);
        }
    return out + table + rows;
}

// Modes 3 and 4 get their colour planes, and any other mode a single grey one. Alpha, when asked
// for, is the last plane.
std::vector<Bytes> psdPlanes(const QImage& image, int mode, int depth, bool alpha) {
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    const int colors = mode == 3 ? 3 : mode == 4 ? 4 : 1;
    std::vector<Bytes> planes(size_t(colors + (alpha ? 1 : 0)));
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            std::vector<int> v;
            if (mode == 3)
                v = {qRed(p), qGreen(p), qBlue(p)};
            else if (mode == 4)
                v = {qRed(p), qGreen(p), qBlue(p), 255 - (x * 7) % 256};
            else
                v = {qGray(p)};
            if (alpha)
                v.push_back(qAlpha(p));
            for (size_t c = 0; c < v.size(); ++c) {
                // In 16 bits the value is written twice, so 0x80 becomes 0x8080, which is 0x80 *
                // 257 and scales back to exactly 0x80.
                if (depth == 16)
                    planes[c].push_back(uint8_t(v[c]));
                planes[c].push_back(uint8_t(v[c]));
            }
        }
    return planes;
}

// Uncompressed rows are padded to a multiple of 4 bytes, 5 becoming 8. The other two methods pack
// the channel as one stretch without padding, so a run may go on from one row into the next.
QByteArray compressPspChannel(const Bytes& pixels, int compression, int rowBytes, int height) {
    QByteArray out;
    if (compression == 0) {
        const int padded = (rowBytes + 3) / 4 * 4;
        for (int y = 0; y < height; ++y) {
            out.append(reinterpret_cast<const char*>(pixels.data()) + y * rowBytes, rowBytes);
            out.append(padded - rowBytes, '\0');
        }
    } else if (compression == 1) {
        size_t i = 0;
        while (i < pixels.size()) {
            size_t run = 1;
            // Stops at 127 because the count is stored as 128 + run, which must not pass 255.
            while (i + run < pixels.size() && run < 127 && pixels[i + run] == pixels[i])
                ++run;
            if (run >= 2) {
                out.append(char(128 + run)).append(char(pixels[i]));
                i += run;
                continue;
            }
            size_t literal = 0;
            // Counts up to 128 announce that many literal bytes, higher ones a run. The literal
            // ends before the next equal pair: 7 7 7 9 becomes 131 7, 1 9.
            while (i + literal < pixels.size() && literal < 128 &&
                   !(i + literal + 1 < pixels.size() && pixels[i + literal] == pixels[i + literal + 1]))
                ++literal;
            if (literal == 0)
                literal = 1;
            out.append(char(literal))
                .append(reinterpret_cast<const char*>(pixels.data() + i), qsizetype(literal));
            i += literal;
        }
    } else {
        out = zlibStream(QByteArray(reinterpret_cast<const char*>(pixels.data()), qsizetype(pixels.size())));
    }
    return out;
}

namespace {

// Holds what differs between major versions. Below 4 the block header itself carries the length of
// the fields; from 4 on the fields start with their own length instead.
struct PspWriter {
    int major;
    QByteArray block(int id, const QByteArray& fields, const QByteArray& rest) const {
        QByteArray body;
        // This length counts its own 4 bytes.
        if (major >= 4)
            le32(body, fields.size() + 4);
        body += fields + rest;
        return header(id, major >= 4 ? 0 : fields.size(), body);
    }
    QByteArray rawBlock(int id, const QByteArray& body) const { return header(id, 0, body); }
    QByteArray header(int id, int64_t initial, const QByteArray& body) const {
        // The explicit size takes in the terminating zero, which is the fourth byte of the marker.
        QByteArray out("~BK", 4);
        le16(out, id);
        if (major < 4)
            le32(out, initial);
        le32(out, body.size());
        return out + body;
    }
    QByteArray channels(const std::vector<PspChannelData>& list, int compression, int width, int height,
                        int bits) const {
        QByteArray out;
        for (const PspChannelData& c : list) {
            // Types 0 and 8 are the picture itself, in a layer and in the composite, and follow
            // the bit depth. Any other type, such as a mask, takes one byte per pixel.
            const int rowBytes = c.bitmapType % 8 == 0 ? (width * bits + 7) / 8 : width;
            const QByteArray data =
                c.stored.isEmpty() ? compressPspChannel(c.pixels, compression, rowBytes, height) : c.stored;
            QByteArray fields;
            // The size as stored comes first, then the size once unpacked, which is taken from the
            // pixels even when ready-made data replaces them.
            le32(fields, data.size());
            le32(fields, int64_t(c.pixels.size()));
            le16(fields, c.bitmapType);
            le16(fields, c.channelType);
            out += block(5, fields, data);
        }
        return out;
    }
    QByteArray bitmapCounts(int bitmaps, int channels) const {
        QByteArray out;
        if (major >= 4)
            le32(out, 8);
        le16(out, bitmaps);
        le16(out, channels);
        return out;
    }
};

} // namespace

QByteArray buildPsp(const PspLayout& s) {
    const PspWriter w{s.major};
    // 24 bits are split over three channels of 8. Lower depths have their pixels in one channel.
    const int bits = s.bitDepth == 24 ? 8 : s.bitDepth;
    QByteArray out("Paint Shop Pro Image File\n\x1a");
    // The signature text is 27 bytes long, so 5 zeros fill its field of 32.
    out.append(32 - out.size(), '\0');
    le16(out, s.major);
    le16(out, 0);

    QByteArray attributes;
    le32(attributes, s.width);
    le32(attributes, s.height);
    attributes.append("\0\0\0\0\0\0\x52\x40", 8); // 72.0
    attributes.append(char(1));
    le16(attributes, s.compression);
    le16(attributes, s.bitDepth);
    le16(attributes, 1);
    // The number of colours: 256 for 8 bits, 16777216 for 24. The shift is capped there for
    // greater depths.
    le32(attributes, int64_t(1) << std::min(s.bitDepth, 24));
    attributes.append(char(s.greyscale ? 1 : 0));
    le32(attributes, 0);
    le32(attributes, 0);
    le16(attributes, int(s.layers.size()));
    if (s.major >= 4)
        le32(attributes, 1);
    out += w.block(0, attributes, {});

    if (!s.palette.empty()) {
        QByteArray count, entries;
        le32(count, int64_t(s.palette.size()));
        for (QRgb c : s.palette)
            entries.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append('\0');
        out += w.block(2, count, entries);
    }

    if (!s.composite.empty()) {
        const auto attributesBlock = [&](int width, int height, int compression, int type) {
            QByteArray f;
            le32(f, width);
            le32(f, height);
            le16(f, s.bitDepth);
            le16(f, compression);
            le16(f, 1);
            le32(f, 1 << std::min(s.bitDepth, 24));
            le16(f, type);
            return w.block(17, f, {});
        };
        QByteArray bank, images;
        // All descriptions go into one buffer and all images into another, and both must be filled
        // in the same order, since an image is matched to its description by position.
        if (s.thumbnailFirst) {
            bank += attributesBlock(4, 4, 3, 1);
            QByteArray f;
            le32(f, 4);
            le32(f, 48);
            le16(f, 0);
            images += w.block(18, f, "JPEG");
        }
        bank += attributesBlock(s.width, s.height, s.compression, 0);
        // A copy, so that raising the types leaves the caller's layout as it was.
        std::vector<PspChannelData> composite = s.composite;
        for (PspChannelData& c : composite)
            c.bitmapType += 8; // the composite's picture and mask types
        images += w.block(9, w.bitmapCounts(1, int(composite.size())),
                          w.channels(composite, s.compression, s.width, s.height, bits));
        QByteArray count;
        le32(count, s.thumbnailFirst ? 2 : 1);
        out += w.block(16, count, bank + images);
    }

    QByteArray layers;
    for (const PspLayerData& l : s.layers) {
        QByteArray f;
        if (s.major >= 4) {
            le16(f, 5);
            f.append("layer");
        } else {
            f.append(QByteArray("layer").leftJustified(256, '\0'));
        }
        f.append(char(l.type));
        // First the layer on the canvas, then the stored part relative to the layer. With left 2,
        // savedLeft 1 and width 4 the layer spans 2 to 7 and the stored part 1 to 5.
        for (int v : {l.left, l.top, l.left + l.savedLeft + l.width, l.top + l.savedTop + l.height,
                      l.savedLeft, l.savedTop, l.savedLeft + l.width, l.savedTop + l.height})
            le32(f, v);
        f.append(char(l.opacity)).append('\0').append(char(l.visible ? 1 : 0)).append('\0').append('\0');
        f.append(34, '\0'); // mask rectangles and flags
        QByteArray rest;
        // From version 4 on the counts are a chunk of their own behind the fields. Before that
        // they belong to the fields and must be added before block() measures them.
        if (s.major >= 4)
            rest += w.bitmapCounts(1, int(l.channels.size()));
        else
            f += w.bitmapCounts(1, int(l.channels.size()));
        rest += w.channels(l.channels, s.compression, l.width, l.height, bits);
        layers += w.block(4, f, rest);
    }
    out += w.rawBlock(3, layers);
    return out;
}

// Channel types 1, 2 and 3 are red, green and blue. The mask keeps channel type 0 and is told
// apart by its bitmap type 1.
std::vector<PspChannelData> pspChannels(const QImage& image, bool withMask) {
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    std::vector<PspChannelData> channels(withMask ? 4 : 3);
    for (int c = 0; c < 3; ++c)
        channels[size_t(c)].channelType = c + 1;
    if (withMask)
        channels[3].bitmapType = 1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            channels[0].pixels.push_back(uint8_t(qRed(p)));
            channels[1].pixels.push_back(uint8_t(qGreen(p)));
            channels[2].pixels.push_back(uint8_t(qBlue(p)));
            if (withMask)
                channels[3].pixels.push_back(uint8_t(qAlpha(p)));
        }
    return channels;
}

// The header comes to 32 bytes, followed directly by the palette and the pixels. Both are copied
// as given, so their sizes are up to the caller.
QByteArray buildCel(int width, int height, const Bytes& palette6bit, const Bytes& pixels) {
    QByteArray out;
    le16(out, 0x9119);
    le16(out, width);
    le16(out, height);
    le32(out, 0);
    out.append(char(8)).append('\0');
    le32(out, int64_t(width) * height);
    out.append(16, '\0');
    out.append(reinterpret_cast<const char*>(palette6bit.data()), qsizetype(palette6bit.size()));
    out.append(reinterpret_cast<const char*>(pixels.data()), qsizetype(pixels.size()));
    return out;
}

QByteArray buildDosEps(const QByteArray& postscript, const QByteArray& wmf, const QByteArray& tiff) {
    QByteArray out("\xC5\xD0\xD3\xC6");
    // The header takes 4 + 6 * 4 + 2 = 30 bytes, and the parts follow without gaps. With 100 bytes
    // of PostScript and no WMF, the TIFF starts at 130 and the WMF offset is written as 0.
    const int64_t ps = 30, wmfAt = ps + postscript.size(), tiffAt = wmfAt + wmf.size();
    le32(out, ps);
    le32(out, postscript.size());
    le32(out, wmf.isEmpty() ? 0 : wmfAt);
    le32(out, wmf.size());
    le32(out, tiff.isEmpty() ? 0 : tiffAt);
    le32(out, tiff.size());
    le16(out, 0xFFFF);
    return out + postscript + wmf + tiff;
}

} // namespace bordalys::test
