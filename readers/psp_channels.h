#pragma once
// The pixel data of one Paint Shop Pro bitmap: its channels are decompressed
// (none, RLE or LZ77) and put together into ARGB32.

#include "image/decode_limits.h"

#include <QByteArrayView>
#include <QImage>
#include <cstdint>
#include <vector>

namespace bordalys {

struct PspChannel {
    int bitmapType = 0;  // what the channel belongs to: a layer's picture or mask, the composite's...
    int channelType = 0; // 0 index or grey, 1 red, 2 green, 3 blue
    QByteArrayView data; // as stored, compressed
};

struct PspPixels {
    int64_t width = 0, height = 0;
    int bitDepth = 0;    // 1, 4, 8 (palette or grey) or 24
    int compression = 0; // 0 none, 1 RLE, 2 LZ77
    bool greyscale = false;
    std::vector<QRgb> palette;
    std::vector<PspChannel> channels;
    // The bitmap types of the picture and of its transparency: 0 and 1 in a
    // layer, 8 and 9 in the composite image.
    int pictureType = 0, maskType = 1;
};

QImage decodePspPixels(const PspPixels& pixels, const DecodeLimits& limits);

// Throws what decodePspPixels would throw before decompressing: a missing
// channel, an unknown depth, a size the data cannot fill.
void checkPspPixels(const PspPixels& pixels, const DecodeLimits& limits);

// One channel's bytes, rows packed without padding (rowBytes x height).
std::vector<uint8_t> decompressPspChannel(QByteArrayView data, int compression, int64_t rowBytes,
                                          int64_t height);

} // namespace bordalys
