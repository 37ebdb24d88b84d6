// Photoshop PSD/PDD: only the merged image that Photoshop writes after the
// layer-and-mask section is read; layers are skipped unread. The planes are
// decoded one row of every channel at a time, so the only large allocation is
// the output image, and it is made only once the data is known to be able to
// fill it.

#include "readers/own_readers.h"
#include "util/byte_cursor.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace bordalys {
namespace {

const QString kTruncated = QString::fromUtf8("Fichier Photoshop tronqué ou endommagé.");

enum Mode {
    Bitmap = 0,
    Grayscale = 1,
    Indexed = 2,
    Rgb = 3,
    Cmyk = 4,
    Multichannel = 7,
    Duotone = 8,
    Lab = 9
};

struct PsdFile {
    int channels = 0;
    int64_t width = 0, height = 0;
    int depth = 0;
    int mode = 0;
    QByteArrayView palette; // indexed: 256 red, then 256 green, then 256 blue
    int transparentIndex = -1;
    bool hasMergedData = true;
    int layerCount = 0; // negative: the first extra channel is the merged transparency
    ByteCursor image{QByteArrayView(), kTruncated};
};

[[noreturn]] void fail(const char* text) {
    throw Error(QString::fromUtf8(text));
}

// Resources are optional here: a damaged resource block only ends their reading.
void readResources(QByteArrayView block, PsdFile& psd) {
    ByteCursor c(block, kTruncated);
    try {
        while (c.remaining() >= 12) {
            c.skip(4); // "8BIM" and a few rarer signatures
            const uint16_t id = c.u16be();
            const int nameLength = c.u8();
            c.skip(nameLength + ((nameLength + 1) % 2)); // Pascal string padded to even
            const uint32_t size = c.u32be();
            ByteCursor data = c.sub(size);
            if (size % 2)
                c.skip(1);
            if (id == 1047 && size >= 2)
                psd.transparentIndex = data.u16be();
            if (id == 1057 && size >= 5) {
                data.skip(4);
                psd.hasMergedData = data.u8() != 0;
            }
        }
    } catch (const Error&) {
    }
}

// The layer count, when the layer section or its 16/32-bit variant holds one.
int readLayerCount(QByteArrayView section) {
    ByteCursor c(section, kTruncated);
    try {
        const uint32_t layerInfoLength = c.u32be();
        if (layerInfoLength >= 2)
            return ByteCursor(c.bytes(layerInfoLength), kTruncated).i16be();
        c.skip(layerInfoLength);
        c.skip(c.u32be()); // global layer mask
        while (c.remaining() >= 12) {
            c.skip(4);
            const QByteArrayView key = c.bytes(4);
            const uint32_t length = c.u32be();
            ByteCursor data = c.sub(length);
            if ((key == "Lr16" || key == "Lr32") && length >= 2)
                return data.i16be();
        }
    } catch (const Error&) {
    }
    return 0;
}

PsdFile readStructure(QByteArrayView bytes) {
    ByteCursor c(bytes, kTruncated);
    PsdFile psd;
    if (bytes.size() < 4 || !c.startsWith("8BPS"))
        fail("Ce fichier n'est pas une image Photoshop.");
    c.skip(4);
    const uint16_t version = c.u16be();
    if (version == 2)
        fail("Les fichiers Photoshop grand format (PSB) ne sont pas pris en charge.");
    if (version != 1)
        fail("Version de fichier Photoshop inconnue.");
    c.skip(6);
    psd.channels = c.u16be();
    psd.height = c.u32be();
    psd.width = c.u32be();
    psd.depth = c.u16be();
    psd.mode = c.u16be();
    if (psd.channels < 1 || psd.channels > 56)
        fail("Image Photoshop : nombre de canaux invalide.");

    const uint32_t colorDataLength = c.u32be();
    const QByteArrayView colorData = c.bytes(colorDataLength);
    if (psd.mode == Indexed) {
        if (colorData.size() < 768)
            fail("Image Photoshop : la palette est absente ou incomplète.");
        psd.palette = colorData.first(768);
    }
    readResources(c.bytes(c.u32be()), psd);
    psd.layerCount = readLayerCount(c.bytes(c.u32be()));
    psd.image = c.sub(c.remaining());
    return psd;
}

void checkModeAndDepth(const PsdFile& psd) {
    switch (psd.mode) {
    case Bitmap:
        if (psd.depth != 1)
            fail("Image Photoshop en mode bitmap avec une profondeur autre que 1 bit.");
        return;
    case Grayscale:
    case Duotone:
    case Indexed:
    case Rgb:
    case Cmyk:
        break;
    case Lab:
        fail("Le mode colorimétrique Lab des images Photoshop n'est pas pris en charge.");
    case Multichannel:
        fail("Le mode colorimétrique multicanal des images Photoshop n'est pas pris en charge.");
    default:
        fail("Mode colorimétrique Photoshop inconnu.");
    }
    if (psd.depth == 32)
        fail("Les images Photoshop en 32 bits par canal ne sont pas prises en charge.");
    if (psd.depth != 8 && !(psd.depth == 16 && psd.mode != Indexed))
        fail("Profondeur de couleur Photoshop non prise en charge.");
}

int colorChannels(int mode) {
    switch (mode) {
    case Rgb:
        return 3;
    case Cmyk:
        return 4;
    default:
        return 1;
    }
}

// Where each needed channel's rows start: RLE rows through the byte-count table
// (which covers every channel of the file), raw rows by position.
class RowSource {
public:
    RowSource(ByteCursor& image, const PsdFile& psd, int neededChannels, int64_t rowBytes)
        : rowBytes_(rowBytes), height_(psd.height) {
        const uint16_t compression = image.u16be();
        if (compression == 2 || compression == 3)
            fail("Compression ZIP de l'image fusionnée Photoshop non prise en charge.");
        if (compression > 3)
            fail("Compression d'image Photoshop inconnue.");
        rle_ = compression == 1;
        int64_t rows = 0, tableBytes = 0, neededRows = 0;
        if (!checkedMulAdd(psd.channels, psd.height, 0, rows) || !checkedMulAdd(rows, 2, 0, tableBytes) ||
            !checkedMulAdd(neededChannels, psd.height, 0, neededRows))
            throw Error(kTruncated);
        if (!rle_) {
            int64_t planes = 0;
            if (!checkedMulAdd(neededRows, rowBytes, 0, planes))
                throw Error(kTruncated);
            image.require(planes);
            data_ = image.bytes(image.remaining());
            return;
        }
        ByteCursor table = image.sub(tableBytes);
        data_ = image.bytes(image.remaining());
        offsets_.reserve(size_t(neededRows));
        lengths_.reserve(size_t(neededRows));
        int64_t offset = 0;
        for (int64_t i = 0; i < neededRows; ++i) {
            const int64_t length = table.u16be();
            // A PackBits byte yields at most 64 bytes: a shorter row cannot fill the
            // line, and refusing it here keeps a lying header from costing memory.
            if (length * 64 < rowBytes)
                fail("Image Photoshop : données RLE tronquées.");
            if (length > data_.size() - offset)
                throw Error(kTruncated);
            offsets_.push_back(offset);
            lengths_.push_back(length);
            offset += length;
        }
    }

    // The decoded bytes of row y of channel c, in buf (rowBytes long).
    void row(int channel, int64_t y, uint8_t* buf) const {
        const int64_t index = int64_t(channel) * height_ + y;
        if (!rle_) {
            std::memcpy(buf, data_.data() + index * rowBytes_, size_t(rowBytes_));
            return;
        }
        unpackBits(data_.sliced(offsets_[size_t(index)], lengths_[size_t(index)]), buf);
    }

private:
    void unpackBits(QByteArrayView src, uint8_t* dst) const {
        int64_t in = 0, out = 0;
        const int64_t n = src.size();
        while (out < rowBytes_) {
            if (in >= n)
                fail("Image Photoshop : données RLE tronquées.");
            const int header = int8_t(src[in++]);
            if (header == -128)
                continue;
            const int64_t length = header >= 0 ? header + 1 : 1 - header;
            if (length > rowBytes_ - out)
                fail("Image Photoshop : une séquence RLE dépasse la fin de la ligne.");
            if (header >= 0) {
                if (length > n - in)
                    fail("Image Photoshop : données RLE tronquées.");
                std::memcpy(dst + out, src.data() + in, size_t(length));
                in += length;
            } else {
                if (in >= n)
                    fail("Image Photoshop : données RLE tronquées.");
                std::memset(dst + out, uint8_t(src[in++]), size_t(length));
            }
            out += length;
        }
    }

    bool rle_ = false;
    int64_t rowBytes_;
    int64_t height_;
    QByteArrayView data_;
    std::vector<int64_t> offsets_, lengths_;
};

// 16-bit samples to 8 bits, rounding to nearest.
void narrowRow(const uint8_t* in, uint8_t* out, int64_t width) {
    for (int64_t x = 0; x < width; ++x)
        out[x] = uint8_t(((in[2 * x] << 8 | in[2 * x + 1]) + 128) / 257);
}

// Photoshop mattes the merged image of a document with transparency against
// white; taking the white back out gives the colours of the layers.
void removeWhiteMatte(std::vector<std::vector<uint8_t>>& planes, int colors, int64_t width) {
    const uint8_t* alpha = planes[size_t(colors)].data();
    for (int64_t x = 0; x < width; ++x) {
        const int a = alpha[x];
        if (a == 0 || a == 255)
            continue;
        for (int c = 0; c < colors; ++c) {
            uint8_t& v = planes[size_t(c)][size_t(x)];
            const int numerator = (v - 255 + a) * 255;
            v = uint8_t(numerator <= 0 ? 0 : std::min(255, (numerator + a / 2) / a));
        }
    }
}

QRgb convertPixel(const PsdFile& psd, const uint8_t* const* ch, int64_t x, bool alpha) {
    const int a = alpha ? ch[colorChannels(psd.mode)][x] : 255;
    switch (psd.mode) {
    case Bitmap: {
        const bool black = ch[0][x / 8] & (0x80 >> (x % 8));
        return black ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }
    case Indexed: {
        const int i = ch[0][x];
        const auto p = [&](int plane) { return uint8_t(psd.palette[plane * 256 + i]); };
        return qRgba(p(0), p(1), p(2), i == psd.transparentIndex ? 0 : 255);
    }
    case Rgb:
        return qRgba(ch[0][x], ch[1][x], ch[2][x], a);
    case Cmyk: {
        // Photoshop stores CMYK inverted (255 = no ink), so each primary is
        // simply the product of its stored ink and the stored black.
        const int k = ch[3][x];
        return qRgba(ch[0][x] * k / 255, ch[1][x] * k / 255, ch[2][x] * k / 255, a);
    }
    default: // grey and duotone, whose data is the grey ink
        return qRgba(ch[0][x], ch[0][x], ch[0][x], a);
    }
}

} // namespace

QImage decodePsd(QByteArrayView data, const DecodeLimits& limits) {
    PsdFile psd = readStructure(data);
    checkModeAndDepth(psd);
    if (!psd.hasMergedData)
        fail("Ce fichier Photoshop ne contient pas d'image fusionnée (enregistré sans « compatibilité "
             "maximale »).");
    checkImageSize(psd.width, psd.height, limits);

    const int colors = colorChannels(psd.mode);
    if (psd.channels < colors)
        fail("Image Photoshop : il manque des canaux de couleur.");
    const bool alpha =
        psd.mode != Bitmap && psd.mode != Indexed && psd.channels > colors && psd.layerCount < 0;
    const int needed = colors + (alpha ? 1 : 0);
    const int64_t rowBytes = psd.depth == 1 ? (psd.width + 7) / 8 : psd.width * (psd.depth / 8);

    RowSource rows(psd.image, psd, needed, rowBytes);
    QImage out = allocateImage(psd.width, psd.height, QImage::Format_ARGB32, limits);

    std::vector<uint8_t> raw(static_cast<size_t>(rowBytes));
    std::vector<std::vector<uint8_t>> planes(static_cast<size_t>(needed),
                                             std::vector<uint8_t>(static_cast<size_t>(rowBytes)));
    std::vector<const uint8_t*> ch(static_cast<size_t>(needed));
    for (int64_t y = 0; y < psd.height; ++y) {
        for (int c = 0; c < needed; ++c) {
            if (psd.depth == 16) {
                rows.row(c, y, raw.data());
                narrowRow(raw.data(), planes[size_t(c)].data(), psd.width);
            } else {
                rows.row(c, y, planes[size_t(c)].data());
            }
            ch[size_t(c)] = planes[size_t(c)].data();
        }
        if (alpha)
            removeWhiteMatte(planes, colors, psd.width);
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(int(y)));
        for (int64_t x = 0; x < psd.width; ++x)
            line[x] = convertPixel(psd, ch.data(), x, alpha);
    }
    return out;
}

} // namespace bordalys
