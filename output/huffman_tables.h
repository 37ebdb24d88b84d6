#pragma once
// Huffman tables fitted to a picture's own symbols, built as libjpeg builds
// them for its optimised coding (the JPEG standard's Annex K.2: code lengths
// from the frequencies, one code point held back so that no code is all ones,
// lengths over 16 folded back), and what a scan coded with them weighs.

#include <array>
#include <cstdint>
#include <vector>

namespace bordalys {

// How often each of the 256 symbols of one table occurs in a scan.
struct SymbolCounts {
    std::array<int64_t, 256> n{};
    bool empty() const;
};

// FF C4, its length field, the class and slot byte, bits[1..16], the symbols.
constexpr int dhtSegmentBytes(int symbols) {
    return 2 + 2 + 1 + 16 + symbols;
}

// A table as a DHT segment holds it: bits[k] codes of length k (1..16, bits[0]
// unused) and the symbols in order of increasing code length.
struct HuffmanSpec {
    std::array<uint8_t, 17> bits{};
    std::vector<uint8_t> values;
    int dhtSegmentBytes() const { return bordalys::dhtSegmentBytes(int(values.size())); }
};

// The optimal table for the counts (at least one symbol must occur).
HuffmanSpec optimalHuffmanTable(const SymbolCounts& counts);

// The code length of each symbol under the table (0 for a symbol it lacks).
std::array<int, 256> codeLengths(const HuffmanSpec& table);

// Bits of all the codes of a scan with these counts under the table (the
// magnitude bits that follow the codes excluded).
int64_t codedBits(const HuffmanSpec& table, const SymbolCounts& counts);

// The entropy of the counts in bits, sum of n * log2(total / n): no prefix
// code, whatever its lengths, codes these symbols in fewer bits.
double entropyBits(const SymbolCounts& counts);

} // namespace bordalys
