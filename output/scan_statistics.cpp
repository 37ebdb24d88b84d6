#include "output/scan_statistics.h"

#include "codecs/jpeg_segments.h"
#include "util/error.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace bordalys {
namespace {

[[noreturn]] void notBaseline(const char* why) {
    throw Error(QString::fromUtf8("Flux JPEG inattendu : %1").arg(QString::fromUtf8(why)));
}

// The bytes a block may span at most, stuffing included: 64 codes of 16 bits
// and their magnitude bits (11 for DC, 10 for AC at 8-bit precision), every
// byte possibly an FF followed by its 0.
constexpr int64_t kMaxBlockBytes = 2 * (64 * (16 + 11) / 8 + 1);

// Decoding one table by lookup: the first 10 bits of a code give its symbol
// and how many bits the code and the magnitude bits after it take, or for a
// longer code the block of 64 entries its next 6 bits index. An entry is
// (bits << 8) | symbol, 0 for no code.
constexpr int kFirstBits = 10, kSecondBits = 16 - kFirstBits;
constexpr uint16_t kSecondLevel = 0x8000;

struct Decoder {
    std::array<uint16_t, 1 << kFirstBits> first{};
    std::vector<uint16_t> second;
    bool present = false;

    // The magnitude bits follow a DC symbol (its category) or an AC symbol
    // (its low four bits, the size).
    void build(const HuffmanSpec& spec, bool ac) {
        present = true;
        first.fill(0);
        second.clear();
        int32_t code = 0;
        size_t p = 0;
        for (int l = 1; l <= 16; ++l) {
            for (int i = 0; i < spec.bits[size_t(l)]; ++i, ++code, ++p) {
                if (p >= spec.values.size() || code >= 1 << l)
                    notBaseline("table de Huffman incohérente");
                const int symbol = spec.values[p];
                // 8-bit samples: DC categories up to 11, AC sizes up to 10.
                if (ac ? (symbol & 15) > 10 : symbol > 11)
                    notBaseline("symbole hors limites");
                const uint16_t entry = uint16_t((l + (ac ? symbol & 15 : symbol)) << 8 | symbol);
                if (l <= kFirstBits) {
                    const int span = 1 << (kFirstBits - l);
                    std::fill_n(first.begin() + (code << (kFirstBits - l)), span, entry);
                    continue;
                }
                uint16_t& link = first[size_t(code >> (l - kFirstBits))];
                if (link == 0) {
                    link = uint16_t(kSecondLevel | second.size() >> kSecondBits);
                    second.resize(second.size() + (1 << kSecondBits), 0);
                } else if (!(link & kSecondLevel)) {
                    notBaseline("table de Huffman incohérente");
                }
                const size_t block = size_t(link & ~kSecondLevel) << kSecondBits;
                const int rest = code & ((1 << (l - kFirstBits)) - 1);
                std::fill_n(second.begin() + ptrdiff_t(block) + (rest << (16 - l)), 1 << (16 - l), entry);
            }
            code <<= 1;
        }
    }
};

struct BlockTables {
    int dc, ac;
};

// The entropy-coded bytes as bits: `bits` valid bits at the low end of
// `acc`. A value type, so that the loop over blocks keeps it in registers.
struct BitReader {
    const uint8_t* data = nullptr;
    int64_t end = 0, pos = 0;
    uint64_t acc = 0;
    int bits = 0;
    bool atMarker = false;

    // Keeps at least 57 bits. Past the entropy data (a marker, or the end of
    // a complete stream) zeros come in, which only the last block's padding
    // can reach.
    void fill() {
        while (bits <= 56) {
            // Eight bytes at a time while none of them is an FF.
            if (!atMarker && end - pos >= 8) {
                uint64_t word;
                std::memcpy(&word, data + pos, 8);
                word = qFromBigEndian(word);
                const uint64_t inverted = ~word;
                if (((inverted - 0x0101010101010101ull) & ~inverted & 0x8080808080808080ull) == 0) {
                    const int n = (64 - bits) / 8; // 1 to 8 bytes fit
                    acc = n == 8 ? word : (acc << (8 * n)) | (word >> (64 - 8 * n));
                    bits += 8 * n;
                    pos += n;
                    continue;
                }
            }
            uint8_t byte = 0;
            if (!atMarker && pos < end) {
                byte = data[pos];
                if (byte == 0xFF) {
                    if (pos + 1 >= end || data[pos + 1] != 0x00) {
                        atMarker = pos + 1 < end;
                        byte = 0;
                    } else {
                        pos += 2;
                    }
                } else {
                    ++pos;
                }
            }
            acc = acc << 8 | byte;
            bits += 8;
        }
    }

    // One symbol, its magnitude bits skipped; at least 27 bits must be there.
    int decode(const Decoder& d) {
        const uint32_t peek = uint32_t(acc >> (bits - 16)) & 0xFFFF;
        uint16_t entry = d.first[peek >> kSecondBits];
        if (entry & kSecondLevel)
            entry =
                d.second[(size_t(entry & ~kSecondLevel) << kSecondBits) | (peek & ((1 << kSecondBits) - 1))];
        if (entry == 0)
            notBaseline("code de Huffman invalide");
        bits -= entry >> 8;
        return entry & 0xFF;
    }
};

// Counts the symbols of one block and returns its magnitude bits.
inline int readBlock(BitReader& r, const Decoder& dcTable, const Decoder& acTable, SymbolCounts& dc,
                     SymbolCounts& ac) {
    if (r.bits < 27)
        r.fill();
    const int category = r.decode(dcTable);
    ++dc.n[size_t(category)];
    int magnitude = category;
    for (int k = 1; k < 64;) {
        if (r.bits < 27)
            r.fill();
        const int rs = r.decode(acTable);
        ++ac.n[size_t(rs)];
        const int run = rs >> 4, size = rs & 15;
        if (size == 0) {
            if (run != 15)
                break; // end of block
            k += 16;
            continue;
        }
        magnitude += size;
        k += run + 1;
    }
    return magnitude;
}

} // namespace

struct ScanStatistics::State {
    bool headerRead = false;
    int64_t segmentBytes = 0; // everything before the entropy data but the DHT segments
    int64_t entropyStart = 0;
    std::array<Decoder, 4> dcDecoders, acDecoders;
    std::array<SymbolCounts, 4> dc, ac;
    std::array<bool, 4> dcUsed{}, acUsed{};
    std::vector<BlockTables> mcu; // the blocks of one MCU, in scan order
    int64_t mcuCount = 0, mcuDone = 0;
    int64_t magnitudeBits = 0;

    BitReader reader;

    void readHeader(QByteArrayView stream);
};

void ScanStatistics::State::readHeader(QByteArrayView stream) {
    const JpegHeader header = readJpegHeader(stream);
    if (!header.complete)
        return; // not all there yet
    int64_t dhtBytes = 0;
    struct Component {
        int id, h, v;
    };
    std::vector<Component> components;
    int width = 0, height = 0;
    const JpegSegment* sos = nullptr;
    for (const JpegSegment& seg : header.segments) {
        const QByteArrayView p = seg.payload();
        if (seg.marker == 0xC4) {
            dhtBytes += seg.bytes.size();
            qsizetype i = 0;
            while (i < p.size()) {
                if (p.size() - i < 17)
                    notBaseline("segment DHT tronqué");
                const int tc = uint8_t(p[i]) >> 4, th = uint8_t(p[i]) & 15;
                if (tc > 1 || th > 3)
                    notBaseline("table de Huffman inconnue");
                HuffmanSpec spec;
                int n = 0;
                for (int l = 1; l <= 16; ++l)
                    n += spec.bits[size_t(l)] = uint8_t(p[i + l]);
                if (p.size() - i - 17 < n)
                    notBaseline("segment DHT tronqué");
                for (int k = 0; k < n; ++k)
                    spec.values.push_back(uint8_t(p[i + 17 + k]));
                (tc == 0 ? dcDecoders : acDecoders)[size_t(th)].build(spec, tc == 1);
                i += 17 + n;
            }
        } else if (seg.marker == 0xC0 || seg.marker == 0xC1) {
            if (p.size() < 6 || uint8_t(p[0]) != 8)
                notBaseline("précision autre que 8 bits");
            height = uint8_t(p[1]) << 8 | uint8_t(p[2]);
            width = uint8_t(p[3]) << 8 | uint8_t(p[4]);
            const int n = uint8_t(p[5]);
            if (p.size() < 6 + 3 * n)
                notBaseline("segment SOF tronqué");
            for (int c = 0; c < n; ++c) {
                const int hv = uint8_t(p[6 + 3 * c + 1]);
                components.push_back({uint8_t(p[6 + 3 * c]), hv >> 4, hv & 15});
            }
        } else if ((seg.marker >= 0xC2 && seg.marker <= 0xCF && seg.marker != 0xC4 && seg.marker != 0xC8 &&
                    seg.marker != 0xCC) ||
                   seg.marker == 0xDD) {
            notBaseline("ni séquentiel de base, ni sans intervalle de reprise");
        } else if (seg.marker == jpeg_marker::SOS) {
            sos = &seg;
        }
    }
    if (!sos || components.empty() || width == 0 || height == 0)
        notBaseline("en-tête incomplet");
    int hmax = 1, vmax = 1;
    for (const Component& c : components) {
        if (c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4)
            notBaseline("échantillonnage invalide");
        hmax = std::max(hmax, c.h), vmax = std::max(vmax, c.v);
    }
    const QByteArrayView p = sos->payload();
    const int ns = p.isEmpty() ? 0 : uint8_t(p[0]);
    if (ns < 1 || p.size() < 1 + 2 * ns + 3 || uint8_t(p[1 + 2 * ns]) != 0 || uint8_t(p[2 + 2 * ns]) != 63 ||
        uint8_t(p[3 + 2 * ns]) != 0)
        notBaseline("balayage autre que séquentiel");
    for (int k = 0; k < ns; ++k) {
        const int id = uint8_t(p[1 + 2 * k]), td = uint8_t(p[2 + 2 * k]) >> 4,
                  ta = uint8_t(p[2 + 2 * k]) & 15;
        const auto c = std::find_if(components.begin(), components.end(),
                                    [&](const Component& x) { return x.id == id; });
        if (c == components.end() || td > 3 || ta > 3 || !dcDecoders[size_t(td)].present ||
            !acDecoders[size_t(ta)].present)
            notBaseline("composante ou table absente");
        dcUsed[size_t(td)] = acUsed[size_t(ta)] = true;
        // One component alone is not interleaved: its blocks cover its own size.
        const int blocks = ns == 1 ? 1 : c->h * c->v;
        for (int b = 0; b < blocks; ++b)
            mcu.push_back({td, ta});
        if (ns == 1) {
            const int64_t w = (int64_t(width) * c->h + hmax - 1) / hmax,
                          h = (int64_t(height) * c->v + vmax - 1) / vmax;
            mcuCount = ((w + 7) / 8) * ((h + 7) / 8);
        }
    }
    if (ns > 1)
        mcuCount =
            ((int64_t(width) + 8 * hmax - 1) / (8 * hmax)) * ((int64_t(height) + 8 * vmax - 1) / (8 * vmax));
    entropyStart = sos->offset + sos->bytes.size();
    segmentBytes = entropyStart - dhtBytes;
    reader.pos = entropyStart;
    headerRead = true;
}

ScanStatistics::ScanStatistics() : s_(std::make_unique<State>()) {}
ScanStatistics::~ScanStatistics() = default;

void ScanStatistics::feed(QByteArrayView stream, bool complete) {
    State& s = *s_;
    if (!s.headerRead) {
        s.readHeader(stream);
        if (!s.headerRead) {
            if (complete)
                notBaseline("en-tête incomplet");
            return;
        }
    }
    BitReader r = s.reader;
    r.data = reinterpret_cast<const uint8_t*>(stream.data());
    r.end = stream.size();
    r.atMarker = false;
    const int64_t margin = kMaxBlockBytes * int64_t(s.mcu.size());
    int64_t magnitude = 0;
    for (; s.mcuDone < s.mcuCount; ++s.mcuDone) {
        if (!complete && r.end - r.pos < margin)
            break;
        for (const BlockTables& t : s.mcu)
            magnitude += readBlock(r, s.dcDecoders[size_t(t.dc)], s.acDecoders[size_t(t.ac)],
                                   s.dc[size_t(t.dc)], s.ac[size_t(t.ac)]);
    }
    s.magnitudeBits += magnitude;
    s.reader = r;
}

bool ScanStatistics::finished() const {
    return s_->headerRead && s_->mcuDone == s_->mcuCount;
}
const SymbolCounts& ScanStatistics::dcCounts(int slot) const {
    return s_->dc[size_t(slot)];
}
const SymbolCounts& ScanStatistics::acCounts(int slot) const {
    return s_->ac[size_t(slot)];
}

int64_t ScanStatistics::sizeAtLeast() const {
    const State& s = *s_;
    if (!s.headerRead)
        return 0;
    double bits = double(s.magnitudeBits);
    int64_t tables = 0;
    auto add = [&](const SymbolCounts& counts) {
        bits += entropyBits(counts);
        const auto seen = std::count_if(counts.n.begin(), counts.n.end(), [](int64_t c) { return c != 0; });
        tables += dhtSegmentBytes(int(std::max<int64_t>(seen, 1)));
    };
    for (int slot = 0; slot < 4; ++slot) {
        if (s.dcUsed[size_t(slot)])
            add(s.dc[size_t(slot)]);
        if (s.acUsed[size_t(slot)])
            add(s.ac[size_t(slot)]);
    }
    // A hair under the sum, for the rounding of the logarithms.
    const int64_t entropyBytes = int64_t(std::floor(bits * (1.0 - 1e-9) / 8.0));
    return s.segmentBytes + tables + entropyBytes + 2;
}

std::optional<StreamTables> ScanStatistics::optimalTables() const {
    const State& s = *s_;
    StreamTables out;
    try {
        for (int slot = 0; slot < 4; ++slot) {
            if (s.dcUsed[size_t(slot)])
                out.dc[size_t(slot)] = optimalHuffmanTable(s.dc[size_t(slot)]);
            if (s.acUsed[size_t(slot)])
                out.ac[size_t(slot)] = optimalHuffmanTable(s.ac[size_t(slot)]);
        }
    } catch (const Error&) {
        return std::nullopt;
    }
    return out;
}

int64_t ScanStatistics::sizeWithoutStuffing(const StreamTables& tables) const {
    const State& s = *s_;
    int64_t bits = s.magnitudeBits, segments = s.segmentBytes;
    for (int slot = 0; slot < 4; ++slot) {
        if (tables.dc[size_t(slot)]) {
            bits += codedBits(*tables.dc[size_t(slot)], s.dc[size_t(slot)]);
            segments += tables.dc[size_t(slot)]->dhtSegmentBytes();
        }
        if (tables.ac[size_t(slot)]) {
            bits += codedBits(*tables.ac[size_t(slot)], s.ac[size_t(slot)]);
            segments += tables.ac[size_t(slot)]->dhtSegmentBytes();
        }
    }
    return segments + (bits + 7) / 8 + 2;
}

} // namespace bordalys
