#include "codecs/format_recognition.h"

#include "codecs/image_formats.h"
#include "codecs/tiff_directory.h"
#include "util/error.h"
#include "util/system_errors.h"

#include <QFile>

namespace bordalys {
namespace {

// Reads past the end of the head give 0, which no test below takes for a
// valid field: every check stays inside the bytes it was given.
struct Head {
    QByteArrayView b;
    int u8(qsizetype i) const { return i < b.size() ? uint8_t(b[i]) : 0; }
    int le16(qsizetype i) const { return u8(i) | u8(i + 1) << 8; }
    int be16(qsizetype i) const { return u8(i) << 8 | u8(i + 1); }
    int sbe16(qsizetype i) const { return int16_t(uint16_t(be16(i))); }
    bool at(qsizetype i, QByteArrayView s) const {
        return b.size() >= i + s.size() && b.sliced(i, s.size()) == s;
    }
};

bool isSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Alias/Wavefront RLA has no signature and comes first: it is accepted only
// when its windows are ordered and nested, its channel counts small and its
// colorimetry fields (gamma, primaries, white point) plain NUL-ended text.
bool isAliasWavefront(const Head& h) {
    constexpr int kHeaderSize = 740;
    if (h.b.size() < kHeaderSize)
        return false;
    int w[8];
    for (int i = 0; i < 8; ++i)
        w[i] = h.sbe16(2 * i);
    for (int v : w)
        if (v < 0)
            return false;
    // left, right, bottom, top: the window, then the active window inside it
    if (w[0] > w[1] || w[2] > w[3] || w[4] > w[5] || w[6] > w[7])
        return false;
    if (w[4] < w[0] || w[5] > w[1] || w[6] < w[2] || w[7] > w[3])
        return false;
    const int colors = h.sbe16(20), mattes = h.sbe16(22), aux = h.sbe16(24);
    if (colors < 0 || colors > 32 || mattes < 0 || mattes > 32 || aux < 0 || aux > 32 || colors + mattes == 0)
        return false;
    const struct { int offset, size; } texts[] = {{28, 16}, {44, 24}, {68, 24}, {92, 24}, {116, 24}};
    for (const auto& t : texts) {
        int i = 0;
        while (i < t.size && h.u8(t.offset + i) >= 0x20 && h.u8(t.offset + i) < 0x7F)
            ++i;
        if (i == t.size || h.u8(t.offset + i) != 0)
            return false;
    }
    for (int offset : {658, 662, 666})
        if (h.sbe16(offset) < 0 || h.sbe16(offset) > 32)
            return false;
    return true;
}

bool isAutodesk(const Head& h) {
    return h.b.size() >= 32 && h.le16(0) == 0x9119 && h.le16(2) > 0 && h.le16(4) > 0 && h.u8(10) == 8 &&
           h.u8(11) == 0;
}

bool isPhotoCd(const Head& h) {
    return h.at(2048, "PCD_IPI");
}

bool isPaintShopPro(const Head& h) {
    return h.at(0, QByteArrayView("Paint Shop Pro Image File\n\x1a", 27));
}

bool isPhotoshop(const Head& h) {
    return h.at(0, "8BPS") && h.b.size() >= 6 && h.be16(4) == 1;
}

bool isPortableMap(const Head& h) {
    return h.b.size() >= 3 && h.u8(0) == 'P' && h.u8(1) >= '1' && h.u8(1) <= '6' && isSpace(h.u8(2));
}

bool isPng(const Head& h) {
    return h.at(0, "\x89PNG\r\n\x1a\n");
}

bool isEps(const Head& h) {
    if (h.at(0, "\xC5\xD0\xD3\xC6"))
        return true;
    if (!h.at(0, "%!PS-Adobe-"))
        return false;
    qsizetype end = 0;
    while (end < h.b.size() && h.b[end] != '\n' && h.b[end] != '\r')
        ++end;
    return h.b.first(end).contains("EPSF");
}

bool isSgi(const Head& h) {
    const int storage = h.u8(2), bpc = h.u8(3), dimension = h.be16(4);
    return h.b.size() >= 12 && h.be16(0) == 474 && storage <= 1 && (bpc == 1 || bpc == 2) && dimension >= 1 &&
           dimension <= 3 && h.be16(6) > 0 && h.be16(8) > 0 && h.be16(10) > 0 && h.be16(10) <= 4;
}

bool isTiff(const Head& h) {
    return h.at(0, QByteArrayView("II*\0", 4)) || h.at(0, QByteArrayView("MM\0*", 4)) ||
           (h.at(0, QByteArrayView("II+\0", 4)) && h.le16(4) == 8) ||
           (h.at(0, QByteArrayView("MM\0+", 4)) && h.be16(4) == 8);
}

// Targa has no signature: every field of the 18-byte header must agree with
// the others. The type decides whether a colour map is needed and which
// depths are possible; a file without a map has an empty map description.
bool isTarga(const Head& h) {
    if (h.b.size() < 18)
        return false;
    const int mapType = h.u8(1), type = h.u8(2);
    const int mapFirst = h.le16(3), mapLength = h.le16(5), mapEntry = h.u8(7);
    const int width = h.le16(12), height = h.le16(14), depth = h.u8(16), descriptor = h.u8(17);
    const int base = type & ~8; // the RLE types are the plain ones plus 8
    const bool mapped = base == 1 || type == 32 || type == 33;
    if (!(base == 1 || base == 2 || base == 3 || type == 32 || type == 33))
        return false;
    if (mapType > 1 || width == 0 || height == 0)
        return false;
    if (mapType == 0 &&
        (mapFirst != 0 || mapLength != 0 ||
         (mapEntry != 0 && mapEntry != 15 && mapEntry != 16 && mapEntry != 24 && mapEntry != 32)))
        return false;
    if (mapType == 1 &&
        (mapLength == 0 || (mapEntry != 15 && mapEntry != 16 && mapEntry != 24 && mapEntry != 32)))
        return false;
    if (mapped && (mapType != 1 || (depth != 8 && depth != 16)))
        return false;
    if (base == 2 && depth != 15 && depth != 16 && depth != 24 && depth != 32)
        return false;
    if (base == 3 && depth != 8 && depth != 16)
        return false;
    const int alphaBits = descriptor & 0x0F;
    if (alphaBits > depth || alphaBits > 8)
        return false;
    return (descriptor & 0xC0) == 0 || type == 32 || type == 33;
}

// Encoding 1 is PCX's RLE; 0, uncompressed, is rarer but GraphicsMagick writes it.
bool isPcx(const Head& h) {
    const int version = h.u8(1), bpp = h.u8(3);
    return h.b.size() >= 12 && h.u8(0) == 0x0A && (version == 0 || (version >= 2 && version <= 5)) &&
           h.u8(2) <= 1 && (bpp == 1 || bpp == 2 || bpp == 4 || bpp == 8) && h.le16(4) <= h.le16(8) &&
           h.le16(6) <= h.le16(10);
}

// Dr Halo CUT has a bare 6-byte header (width, height, a zero word), so it is
// asked last and accepted only when the lines that fit in the head decode,
// run by run, to exactly one row each and end on their zero terminator.
bool isDrHalo(const Head& h) {
    const int width = h.le16(0), height = h.le16(2);
    if (h.b.size() < 8 || width == 0 || height == 0 || h.le16(4) != 0)
        return false;
    qsizetype pos = 6;
    int lines = 0;
    while (lines < height && lines < 16 && pos + 2 <= h.b.size()) {
        const qsizetype count = h.le16(pos);
        pos += 2;
        if (count < 2 || pos + count > h.b.size())
            break;
        const qsizetype end = pos + count;
        qsizetype i = pos;
        int pixels = 0;
        for (;;) {
            if (i >= end)
                return false; // no terminator
            const int c = h.u8(i++);
            if (c == 0)
                break;
            const int n = c & 0x7F;
            i += (c & 0x80) ? 1 : n;
            pixels += n;
        }
        if (i != end || pixels != width)
            return false;
        pos = end;
        ++lines;
    }
    return lines > 0;
}

struct Recogniser {
    ExtraFormat kind;
    bool (*accepts)(const Head&);
};

// The registry's order, but Dr Halo last: its test is the weakest.
constexpr Recogniser kRecognisers[] = {
    {ExtraFormat::AliasWavefront, isAliasWavefront},
    {ExtraFormat::Autodesk, isAutodesk},
    {ExtraFormat::PhotoCD, isPhotoCd},
    {ExtraFormat::PaintShopPro, isPaintShopPro},
    {ExtraFormat::Photoshop, isPhotoshop},
    {ExtraFormat::PortableMap, isPortableMap},
    {ExtraFormat::Png, isPng},
    {ExtraFormat::Eps, isEps},
    {ExtraFormat::Sgi, isSgi},
    {ExtraFormat::Tiff, isTiff},
    {ExtraFormat::Targa, isTarga},
    {ExtraFormat::Pcx, isPcx},
    {ExtraFormat::DrHalo, isDrHalo},
};

} // namespace

ExtraFormat recognizeExtraFormat(QByteArrayView head) {
    const Head h{head.first(std::min<qsizetype>(head.size(), kRecognitionBytes))};
    for (const Recogniser& r : kRecognisers)
        if (r.accepts(h))
            return r.kind;
    return ExtraFormat::None;
}

namespace {

constexpr QByteArrayView kHeifBrands[] = {"heic", "heix", "heim", "heis", "hevc",
                                          "hevx", "hevm", "hevs", "mif1", "msf1"};
constexpr QByteArrayView kAvifBrands[] = {"avif", "avis"};

// The major brand and every compatible brand of a leading "ftyp" box, as far
// as the box and the head go. A file that names both families is an AVIF:
// AVIF writers list "mif1" too.
ContainerFormat isobmffKind(const Head& h) {
    if (!h.at(4, "ftyp"))
        return ContainerFormat::None;
    const qsizetype boxSize = qsizetype(h.be16(0)) << 16 | h.be16(2);
    if (boxSize < 16)
        return ContainerFormat::None;
    const qsizetype end = std::min(boxSize, h.b.size());
    bool heif = false, avif = false;
    for (qsizetype at = 8; at + 4 <= end; at += at == 8 ? 8 : 4) { // the minor version is no brand
        const QByteArrayView brand = h.b.sliced(at, 4);
        for (QByteArrayView b : kHeifBrands)
            heif = heif || brand == b;
        for (QByteArrayView b : kAvifBrands)
            avif = avif || brand == b;
    }
    return avif ? ContainerFormat::Avif : heif ? ContainerFormat::Heif : ContainerFormat::None;
}

} // namespace

ContainerFormat recognizeContainerFormat(QByteArrayView head) {
    const Head h{head.first(std::min<qsizetype>(head.size(), kRecognitionBytes))};
    if (h.at(0, "RIFF") && h.at(8, "WEBP"))
        return ContainerFormat::WebP;
    if (h.at(0, "\xFF\x0A") || h.at(0, QByteArrayView("\0\0\0\x0CJXL \r\n\x87\n", 12)))
        return ContainerFormat::JpegXl;
    return isobmffKind(h);
}

namespace {

bool hasDngVersion(QByteArrayView head) {
    constexpr uint16_t kDngVersion = 0xC612;
    const std::optional<TiffStructure> tiff = TiffStructure::open(head);
    if (!tiff)
        return false;
    const std::optional<TiffDirectory> first = tiff->directory(tiff->firstDirectory());
    if (!first)
        return false;
    for (const TiffEntry& e : first->entries)
        if (e.tag == kDngVersion)
            return true;
    return false;
}

} // namespace

bool recognizeRawContent(QByteArrayView head) {
    const Head h{head.first(std::min<qsizetype>(head.size(), kRecognitionBytes))};
    const bool tiff = h.at(0, QByteArrayView("II*\0", 4)) || h.at(0, QByteArrayView("MM\0*", 4));
    return (tiff && h.at(8, QByteArrayView("CR\x02", 3))) ||                      // CR2
           (h.at(4, "ftyp") && h.at(8, "crx ")) ||                                // CR3
           (h.at(0, QByteArrayView("II\x1a\0\0\0", 6)) && h.at(6, "HEAPCCDR")) || // CRW
           h.at(0, "FUJIFILMCCD-RAW") ||                                          // RAF
           h.at(0, "IIRO") || h.at(0, "IIRS") || h.at(0, "MMOR") ||               // ORF
           h.at(0, QByteArrayView("IIU\0", 4)) ||                                 // RW2, RWL
           h.at(0, "FOVb") ||                                                     // X3F
           h.at(0, QByteArrayView("\0MRM", 4)) ||                                 // MRW
           (tiff && hasDngVersion(h.b));
}

bool isRawFile(const QString& path) {
    if (isRawFileName(path))
        return true;
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && recognizeRawContent(f.read(kRecognitionBytes));
}

ExtraFormat recognizeFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QString::fromUtf8("Impossible d'ouvrir « %1 » : %2").arg(path, fileErrorText(f)));
    return recognizeExtraFormat(f.read(kRecognitionBytes));
}

} // namespace bordalys
