// SGI images (.sgi, .rgb, .rgba, .bw) for the files GraphicsMagick refuses,
// chiefly GIMP's "aggressive" run lengths: rows that share their runs with
// an identical row, and rows whose runs fill the row without the closing
// zero count. Each row is decoded on its own from its offset until it is
// full, so neither matters; every read stays inside the file.
//
// Header (512 bytes, big-endian): magic 474, storage (0 plain, 1 RLE), bytes
// a sample (1 or 2), dimension, width, height, channels. Rows are stored
// bottom first, channel after channel; a 16-bit sample keeps its high byte.

#include "readers/own_readers.h"

#include "util/byte_cursor.h"

#include <algorithm>
#include <vector>

namespace bordalys {
namespace {

const QString kTruncated = QString::fromUtf8("Fichier SGI tronqué.");

[[noreturn]] void fail(const char* text) {
    throw Error(QString::fromUtf8(text));
}

struct Layout {
    int storage = 0, bytesPerSample = 1;
    int64_t width = 0, height = 0, channels = 0;
};

Layout readHeader(ByteCursor& c) {
    if (c.size() < 512 || c.u16be() != 474)
        fail("Ce fichier n'est pas une image SGI.");
    Layout l;
    l.storage = c.u8();
    l.bytesPerSample = c.u8();
    const int dimension = c.u16be();
    l.width = c.u16be();
    l.height = dimension >= 2 ? c.u16be() : (c.skip(2), 1);
    l.channels = dimension >= 3 ? c.u16be() : 1;
    if (l.storage > 1 || (l.bytesPerSample != 1 && l.bytesPerSample != 2) || dimension < 1 || dimension > 3)
        fail("Image SGI : stockage non pris en charge.");
    if (l.channels < 1)
        fail("Image SGI : aucun canal.");
    return l;
}

// One row of one channel, 8 bits a sample, from the run lengths at `offset`.
void decodeRunRow(const ByteCursor& file, int64_t offset, const Layout& l, uint8_t* row) {
    ByteCursor c(file.data(), kTruncated);
    c.seek(offset);
    const auto sample = [&] { return l.bytesPerSample == 2 ? uint8_t(c.u16be() >> 8) : c.u8(); };
    int64_t x = 0;
    while (x < l.width) {
        const int count = (l.bytesPerSample == 2 ? c.u16be() : c.u8()) & 0xFF;
        const int64_t n = std::min<int64_t>(count & 0x7F, l.width - x);
        if (n == 0)
            break; // a row closed early: the rest stays black
        if (count & 0x80) {
            for (int64_t i = 0; i < n; ++i)
                row[x++] = sample();
        } else {
            std::fill_n(row + x, n, sample());
            x += n;
        }
    }
}

} // namespace

QImage decodeSgi(QByteArrayView data, const DecodeLimits& limits) {
    ByteCursor c(data, kTruncated);
    const Layout l = readHeader(c);
    checkImageSize(l.width, l.height, limits);
    const int64_t rows = l.height * l.channels;
    const int used = int(std::min<int64_t>(l.channels, 4));
    std::vector<uint32_t> starts;
    if (l.storage == 1) {
        c.seek(512);
        c.require(rows * 8); // the start and length tables
        starts.resize(size_t(rows));
        for (uint32_t& s : starts)
            s = c.u32be();
    } else {
        c.require(512 + rows * l.width * l.bytesPerSample);
    }

    QImage out = allocateImage(l.width, l.height, QImage::Format_ARGB32, limits);
    std::vector<uint8_t> plane(size_t(l.width));
    out.fill(0xFF000000u);
    for (int channel = 0; channel < used; ++channel) {
        for (int64_t y = 0; y < l.height; ++y) {
            const int64_t index = channel * l.height + y;
            std::fill(plane.begin(), plane.end(), 0);
            if (l.storage == 1) {
                decodeRunRow(c, starts[size_t(index)], l, plane.data());
            } else {
                ByteCursor row(data, kTruncated);
                row.seek(512 + index * l.width * l.bytesPerSample);
                for (uint8_t& v : plane)
                    v = l.bytesPerSample == 2 ? uint8_t(row.u16be() >> 8) : row.u8();
            }
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(int(l.height - 1 - y)));
            for (int64_t x = 0; x < l.width; ++x) {
                const uint32_t v = plane[size_t(x)];
                QRgb& p = line[x];
                if (l.channels <= 2) { // grey, then alpha
                    p = channel == 0 ? (p & 0xFF000000u) | v << 16 | v << 8 | v : (p & 0x00FFFFFFu) | v << 24;
                } else if (channel < 3) {
                    const int shift = 16 - 8 * channel;
                    p = (p & ~(0xFFu << shift)) | v << shift;
                } else {
                    p = (p & 0x00FFFFFFu) | v << 24;
                }
            }
        }
    }
    return out;
}

} // namespace bordalys
