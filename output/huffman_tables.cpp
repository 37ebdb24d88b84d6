#include "output/huffman_tables.h"

#include "util/error.h"

#include <cmath>
#include <limits>

namespace bordalys {

bool SymbolCounts::empty() const {
    for (int64_t c : n)
        if (c != 0)
            return false;
    return true;
}

HuffmanSpec optimalHuffmanTable(const SymbolCounts& counts) {
    // Symbol 256 stands for the reserved code point: it takes part with the
    // lowest frequency and its code, one of the longest, is dropped at the end.
    constexpr int kSymbols = 257;
    // Lengths the tree may reach before the fold; libjpeg refuses deeper trees.
    constexpr int kMaxTreeDepth = 32;
    std::array<int64_t, kSymbols> freq{};
    for (int i = 0; i < 256; ++i)
        freq[size_t(i)] = counts.n[size_t(i)];
    freq[256] = 1;
    std::array<int, kSymbols> codesize{};
    std::array<int, kSymbols> others;
    others.fill(-1);

    // Merge the two least frequent subtrees until one is left (K.2, figure
    // K.1). Among equal frequencies the larger symbol is taken, as libjpeg
    // does: the tables, and so the bytes, are then the same as its own.
    for (;;) {
        int c1 = -1, c2 = -1;
        int64_t v = std::numeric_limits<int64_t>::max();
        for (int i = 0; i < kSymbols; ++i)
            if (freq[size_t(i)] != 0 && freq[size_t(i)] <= v)
                v = freq[size_t(i)], c1 = i;
        v = std::numeric_limits<int64_t>::max();
        for (int i = 0; i < kSymbols; ++i)
            if (freq[size_t(i)] != 0 && freq[size_t(i)] <= v && i != c1)
                v = freq[size_t(i)], c2 = i;
        if (c2 < 0)
            break;
        freq[size_t(c1)] += freq[size_t(c2)];
        freq[size_t(c2)] = 0;
        // Every symbol of both subtrees goes one level deeper; c2's chain is
        // hung at the end of c1's.
        ++codesize[size_t(c1)];
        while (others[size_t(c1)] >= 0) {
            c1 = others[size_t(c1)];
            ++codesize[size_t(c1)];
        }
        others[size_t(c1)] = c2;
        ++codesize[size_t(c2)];
        while (others[size_t(c2)] >= 0) {
            c2 = others[size_t(c2)];
            ++codesize[size_t(c2)];
        }
    }

    std::array<int, kMaxTreeDepth + 1> bits{};
    for (int i = 0; i < kSymbols; ++i) {
        if (codesize[size_t(i)] == 0)
            continue;
        if (codesize[size_t(i)] > kMaxTreeDepth)
            throw Error("Huffman code lengths overflow");
        ++bits[size_t(codesize[size_t(i)])];
    }
    // Fold the codes longer than 16 bits (K.2, figure K.3): two codes of the
    // longest length give way to one a bit shorter, and a shorter code splits.
    for (int i = kMaxTreeDepth; i > 16; --i) {
        while (bits[size_t(i)] > 0) {
            int j = i - 2;
            while (bits[size_t(j)] == 0)
                --j;
            bits[size_t(i)] -= 2;
            bits[size_t(i - 1)] += 1;
            bits[size_t(j + 1)] += 2;
            bits[size_t(j)] -= 1;
        }
    }
    int longest = 16;
    while (bits[size_t(longest)] == 0)
        --longest;
    --bits[size_t(longest)]; // the reserved code point

    HuffmanSpec spec;
    for (int k = 1; k <= 16; ++k)
        spec.bits[size_t(k)] = uint8_t(bits[size_t(k)]);
    // Symbols by their length before the fold, then by value (K.2, figure K.4).
    for (int length = 1; length <= kMaxTreeDepth; ++length)
        for (int symbol = 0; symbol < 256; ++symbol)
            if (codesize[size_t(symbol)] == length)
                spec.values.push_back(uint8_t(symbol));
    return spec;
}

std::array<int, 256> codeLengths(const HuffmanSpec& table) {
    std::array<int, 256> length{};
    size_t p = 0;
    for (int k = 1; k <= 16; ++k)
        for (int i = 0; i < table.bits[size_t(k)] && p < table.values.size(); ++i)
            length[table.values[p++]] = k;
    return length;
}

int64_t codedBits(const HuffmanSpec& table, const SymbolCounts& counts) {
    const std::array<int, 256> length = codeLengths(table);
    int64_t bits = 0;
    for (int s = 0; s < 256; ++s)
        bits += counts.n[size_t(s)] * length[size_t(s)];
    return bits;
}

double entropyBits(const SymbolCounts& counts) {
    int64_t total = 0;
    for (int64_t c : counts.n)
        total += c;
    if (total == 0)
        return 0.0;
    // n * log2(total / n), summed as total * log2(total) - sum n * log2(n).
    double sum = 0.0;
    for (int64_t c : counts.n)
        if (c != 0)
            sum += double(c) * std::log2(double(c));
    return std::max(0.0, double(total) * std::log2(double(total)) - sum);
}

} // namespace bordalys
