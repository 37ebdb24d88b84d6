// Paint Shop Pro images. The file is a tree of "~BK" blocks; what the reader
// takes from it, in order of preference:
//  1. the full-size composite image that PSP 6 and later store in the
//     composite image bank (the picture as Paint Shop Pro showed it);
//  2. otherwise the visible raster layers, flattened bottom to top with their
//     opacity and transparency mask (every blend mode is taken as normal).
// A JPEG-compressed composite is left aside: the layers give the same picture
// losslessly, without a second JPEG decoder on untrusted data.

#include "readers/own_readers.h"
#include "readers/psp_channels.h"
#include "util/byte_cursor.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace bordalys {
namespace {

const QString kTruncated = QString::fromUtf8("Fichier Paint Shop Pro tronqué ou endommagé.");
constexpr char kSignature[] = "Paint Shop Pro Image File\n\x1a";

enum BlockId : uint16_t {
    ImageBlock = 0,
    ColorBlock = 2,
    LayerBankBlock = 3,
    LayerBlock = 4,
    ChannelBlock = 5,
    CompositeImageBlock = 9,
    CompositeBankBlock = 16,
    CompositeAttributesBlock = 17,
    JpegBlock = 18,
};

[[noreturn]] void fail(const char* text) {
    throw Error(QString::fromUtf8(text));
}

struct Block {
    uint16_t id = 0;
    // Fixed fields, then what follows them (sub-blocks, palette entries, channel data).
    ByteCursor info{QByteArrayView(), kTruncated};
    ByteCursor rest{QByteArrayView(), kTruncated};
};

// File format 3 (Paint Shop Pro 5) gives each block the length of its fixed
// fields in the block header; later formats open those fields with their own
// length instead, and some blocks (the layer bank) have none at all.
class BlockReader {
public:
    explicit BlockReader(int major) : major_(major) {}

    // The next block in c, or nothing at the end. Chunks between blocks are skipped.
    std::optional<Block> next(ByteCursor& c, bool hasInfo) const {
        while (!c.atEnd()) {
            if (c.startsWith(QByteArrayView("~BK\0", 4)))
                return read(c, hasInfo);
            if (major_ < 4)
                fail("Fichier Paint Shop Pro : bloc attendu.");
            const uint32_t chunk = c.u32le();
            if (chunk < 4)
                fail("Fichier Paint Shop Pro : longueur de bloc invalide.");
            c.skip(int64_t(chunk) - 4);
        }
        return std::nullopt;
    }

private:
    Block read(ByteCursor& c, bool hasInfo) const {
        c.skip(4);
        Block b;
        b.id = c.u16le();
        const int64_t initial = major_ < 4 ? c.u32le() : 0;
        ByteCursor body = c.sub(c.u32le());
        if (hasInfo || needsInfo(b.id)) {
            if (major_ < 4) {
                b.info = body.sub(initial);
            } else {
                const uint32_t chunk = body.u32le();
                if (chunk < 4)
                    fail("Fichier Paint Shop Pro : longueur de bloc invalide.");
                b.info = body.sub(int64_t(chunk) - 4);
            }
        }
        b.rest = body.sub(body.remaining());
        return b;
    }
    static bool needsInfo(uint16_t id) {
        return id == ImageBlock || id == ColorBlock || id == LayerBlock || id == ChannelBlock ||
               id == CompositeImageBlock || id == CompositeBankBlock || id == CompositeAttributesBlock;
    }

    int major_;
};

struct Palette {
    std::vector<QRgb> colors;
};

Palette readPalette(Block& b) {
    const uint32_t count = b.info.u32le();
    if (count > 256)
        fail("Fichier Paint Shop Pro : palette trop grande.");
    Palette p;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t blue = b.rest.u8(), green = b.rest.u8(), red = b.rest.u8();
        b.rest.skip(1);
        p.colors.push_back(qRgb(red, green, blue));
    }
    return p;
}

// The channels of one bitmap (a layer, or the composite) and the palette it uses.
struct Bitmap {
    int64_t width = 0, height = 0;
    int bitDepth = 0;
    int compression = 0;
    bool greyscale = false;
    std::vector<PspChannel> channels;
    std::optional<Palette> palette;
    bool composite = false;
};

void readChannels(const BlockReader& reader, ByteCursor& c, Bitmap& bitmap) {
    while (auto b = reader.next(c, false)) {
        if (b->id == ColorBlock)
            bitmap.palette = readPalette(*b);
        if (b->id != ChannelBlock)
            continue;
        PspChannel ch;
        const uint32_t compressed = b->info.u32le();
        b->info.skip(4); // the uncompressed length, which PSP files do not fill reliably
        ch.bitmapType = b->info.u16le();
        ch.channelType = b->info.u16le();
        ch.data = b->rest.bytes(compressed);
        bitmap.channels.push_back(ch);
    }
}

struct Layer {
    Bitmap bitmap;
    int64_t x = 0, y = 0;
    int opacity = 255;
};

// Raster layers (and floating selections) carry pixels; vector, adjustment,
// group and mask layers are left out.
std::optional<Layer> readLayer(const BlockReader& reader, Block& b, int major, const Bitmap& image) {
    if (major < 4) {
        b.info.skip(256);
    } else {
        b.info.skip(b.info.u16le());
    }
    const int type = b.info.u8();
    int64_t rect[4], saved[4];
    for (int64_t& v : rect)
        v = b.info.i32le();
    for (int64_t& v : saved)
        v = b.info.i32le();
    const int opacity = b.info.u8();
    b.info.skip(1); // blend mode
    const bool visible = b.info.u8() & 1;
    if ((type != 1 && type != 2) || !visible)
        return std::nullopt;

    Layer layer;
    layer.bitmap = image;
    layer.bitmap.channels.clear();
    layer.bitmap.width = saved[2] - saved[0];
    layer.bitmap.height = saved[3] - saved[1];
    layer.x = rect[0] + saved[0];
    layer.y = rect[1] + saved[1];
    layer.opacity = opacity;
    readChannels(reader, b.rest, layer.bitmap);
    if (layer.bitmap.width <= 0 || layer.bitmap.height <= 0)
        return std::nullopt;
    return layer;
}

PspPixels pixelsOf(const Bitmap& b, const std::optional<Palette>& filePalette) {
    PspPixels pixels;
    pixels.width = b.width;
    pixels.height = b.height;
    pixels.bitDepth = b.bitDepth;
    pixels.compression = b.compression;
    pixels.greyscale = b.greyscale;
    const std::optional<Palette>& palette = b.palette ? b.palette : filePalette;
    if (palette)
        pixels.palette = palette->colors;
    pixels.channels = b.channels;
    if (b.composite) {
        pixels.pictureType = 8;
        pixels.maskType = 9;
    }
    return pixels;
}

// Source over destination, in straight (not premultiplied) alpha.
void drawLayer(QImage& canvas, const QImage& layer, int64_t x0, int64_t y0, int opacity) {
    const int64_t left = std::max<int64_t>(0, x0), top = std::max<int64_t>(0, y0);
    const int64_t right = std::min<int64_t>(canvas.width(), x0 + layer.width());
    const int64_t bottom = std::min<int64_t>(canvas.height(), y0 + layer.height());
    for (int64_t y = top; y < bottom; ++y) {
        QRgb* dst = reinterpret_cast<QRgb*>(canvas.scanLine(int(y)));
        const QRgb* src = reinterpret_cast<const QRgb*>(layer.constScanLine(int(y - y0)));
        for (int64_t x = left; x < right; ++x) {
            const QRgb s = src[x - x0];
            const int sa = (qAlpha(s) * opacity + 127) / 255;
            if (sa == 0)
                continue;
            const QRgb d = dst[x];
            const int da = qAlpha(d) * (255 - sa); // scaled by 255
            const int outA = sa * 255 + da;        // scaled by 255
            const auto mix = [&](int sc, int dc) { return (sc * sa * 255 + dc * da + outA / 2) / outA; };
            dst[x] = qRgba(mix(qRed(s), qRed(d)), mix(qGreen(s), qGreen(d)), mix(qBlue(s), qBlue(d)),
                           (outA + 127) / 255);
        }
    }
}

} // namespace

QImage decodePsp(QByteArrayView data, const DecodeLimits& limits) {
    if (!data.startsWith(QByteArrayView(kSignature, sizeof kSignature - 1)))
        fail("Ce fichier n'est pas une image Paint Shop Pro.");
    ByteCursor c(data, kTruncated);
    c.skip(32);
    const int major = c.u16le();
    c.skip(2);
    if (major < 3)
        fail("Version de fichier Paint Shop Pro trop ancienne.");
    const BlockReader reader(major);

    std::optional<Block> imageBlock, compositeBank, layerBank;
    std::optional<Palette> palette;
    while (auto b = reader.next(c, false)) {
        if (b->id == ImageBlock && !imageBlock)
            imageBlock = b;
        if (b->id == ColorBlock && !palette)
            palette = readPalette(*b);
        if (b->id == CompositeBankBlock && !compositeBank)
            compositeBank = b;
        if (b->id == LayerBankBlock && !layerBank)
            layerBank = b;
    }
    if (!imageBlock)
        fail("Fichier Paint Shop Pro sans attributs d'image.");

    Bitmap image;
    ByteCursor& attributes = imageBlock->info;
    image.width = attributes.u32le();
    image.height = attributes.u32le();
    attributes.skip(9); // resolution and its unit
    image.compression = attributes.u16le();
    image.bitDepth = attributes.u16le();
    attributes.skip(6); // plane and colour counts
    image.greyscale = attributes.u8() != 0;
    checkImageSize(image.width, image.height, limits);

    if (compositeBank) {
        // Attribute blocks and image blocks come in the same order.
        std::vector<Bitmap> attributesList;
        std::vector<Block> images;
        while (auto b = reader.next(compositeBank->rest, false)) {
            if (b->id == CompositeAttributesBlock) {
                Bitmap a = image;
                a.width = b->info.u32le();
                a.height = b->info.u32le();
                a.bitDepth = b->info.u16le();
                a.compression = b->info.u16le();
                b->info.skip(6);
                const bool composite = b->info.u16le() == 0;
                if (!composite)
                    a.width = 0; // a thumbnail
                attributesList.push_back(a);
            } else if (b->id == CompositeImageBlock || b->id == JpegBlock) {
                images.push_back(*b);
            }
        }
        for (size_t i = 0; i < std::min(attributesList.size(), images.size()); ++i) {
            Bitmap& a = attributesList[i];
            if (images[i].id != CompositeImageBlock || a.width != image.width || a.height != image.height)
                continue;
            a.composite = true;
            readChannels(reader, images[i].rest, a);
            return decodePspPixels(pixelsOf(a, palette), limits);
        }
    }

    if (!layerBank)
        fail("Fichier Paint Shop Pro sans calque.");
    std::vector<Layer> layers;
    while (auto b = reader.next(layerBank->rest, false))
        if (b->id == LayerBlock)
            if (auto layer = readLayer(reader, *b, major, image))
                layers.push_back(std::move(*layer));
    if (layers.empty())
        fail("Fichier Paint Shop Pro sans calque d'image visible.");

    // Every layer must be able to fill its size before the canvas is made.
    for (const Layer& layer : layers)
        checkPspPixels(pixelsOf(layer.bitmap, palette), limits);
    QImage canvas = allocateImage(image.width, image.height, QImage::Format_ARGB32, limits);
    canvas.fill(Qt::transparent);
    for (const Layer& layer : layers)
        drawLayer(canvas, decodePspPixels(pixelsOf(layer.bitmap, palette), limits), layer.x, layer.y,
                  layer.opacity);
    return canvas;
}

} // namespace bordalys
