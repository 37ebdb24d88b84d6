#pragma once
// Small files of each kind our readers take, written byte by byte from the
// published layouts, so that a test states exactly what the file holds.

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <vector>

namespace bordalys::test {

using Bytes = std::vector<uint8_t>;

// A zlib stream (header, deflate data, checksum), as Paint Shop Pro's LZ77 channels hold.
QByteArray zlibStream(const QByteArray& data);

// PackBits as Photoshop writes it: runs of 3 or more repeated bytes, literals otherwise.
QByteArray packBits(const uint8_t* data, int64_t size);

struct PsdLayout {
    int width = 0, height = 0;
    int mode = 3;  // 0 bitmap, 1 grey, 2 indexed, 3 RGB, 4 CMYK, 9 Lab
    int depth = 8; // 1, 8, 16
    int compression = 1;
    int layerCount = 0;        // written in the layer section when not 0
    std::vector<Bytes> planes; // one per channel, rows of (width * depth + 7) / 8 bytes
    QByteArray palette;        // indexed: 768 bytes
    int transparentIndex = -1; // resource 1047
    bool hasMergedData = true; // resource 1057, written when false
    int version = 1;
};
QByteArray buildPsd(const PsdLayout& layout);

// The planes of a picture as a PSD of that mode stores them (8 or 16 bits).
std::vector<Bytes> psdPlanes(const QImage& image, int mode, int depth, bool alpha);

struct PspChannelData {
    int bitmapType = 0, channelType = 0;
    Bytes pixels;      // rows packed, (width * bits + 7) / 8 bytes each
    QByteArray stored; // when set, written as the channel's data instead of the compressed pixels
};
struct PspLayerData {
    int left = 0, top = 0;                                  // of the layer rectangle on the canvas
    int savedLeft = 0, savedTop = 0, width = 0, height = 0; // the stored part, inside the layer
    int opacity = 255;
    int type = 1; // raster
    bool visible = true;
    std::vector<PspChannelData> channels;
};
struct PspLayout {
    int major = 6;
    int width = 0, height = 0;
    int bitDepth = 24;
    int compression = 2; // 0 none, 1 RLE, 2 LZ77
    bool greyscale = false;
    std::vector<QRgb> palette;
    std::vector<PspLayerData> layers;
    std::vector<PspChannelData> composite; // a full-size composite when not empty
    bool thumbnailFirst = true;            // a thumbnail entry before the composite
};
QByteArray buildPsp(const PspLayout& layout);
QByteArray compressPspChannel(const Bytes& pixels, int compression, int rowBytes, int height);

// The red, green, blue and transparency channels of a picture.
std::vector<PspChannelData> pspChannels(const QImage& image, bool withMask);

QByteArray buildCel(int width, int height, const Bytes& palette6bit, const Bytes& pixels);

QByteArray buildDosEps(const QByteArray& postscript, const QByteArray& wmf, const QByteArray& tiff);

} // namespace bordalys::test
