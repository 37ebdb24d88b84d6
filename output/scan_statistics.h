#pragma once
// The Huffman symbols of a baseline JPEG stream, counted while the encoder
// writes it. The symbols (category, run and size) and the magnitude bits
// after them depend only on the quantised picture, not on the tables, so the
// counts of a stream coded with libjpeg's standard tables are those of the
// same picture coded with any other tables: they give the optimal tables, and
// from the first blocks on a lower bound of what the stream will weigh with
// them.

#include "output/huffman_tables.h"

#include <QByteArrayView>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace bordalys {

// The tables of a stream by slot (0..3), absent where the stream uses none.
struct StreamTables {
    std::array<std::optional<HuffmanSpec>, 4> dc, ac;
};

class ScanStatistics {
public:
    ScanStatistics();
    ~ScanStatistics();

    // Reads on in `stream`, the stream written so far: each call's view starts
    // with the previous one's bytes. A block is read once the bytes it may
    // span are there, or when `complete` says the stream is whole. Throws
    // Error for a stream that is not a baseline, single-scan JPEG.
    void feed(QByteArrayView stream, bool complete);

    // Every block of the scan counted.
    bool finished() const;
    const SymbolCounts& dcCounts(int slot) const;
    const SymbolCounts& acCounts(int slot) const;

    // What the whole stream weighs at least, re-coded with any tables:
    // its segments (those tables' own DHT segments at their smallest), the
    // entropy of the symbols counted so far, their magnitude bits and EOI.
    // 0 before the header is read.
    int64_t sizeAtLeast() const;

    // Once finished: the optimal tables for the counts (nothing when a table
    // would need codes deeper than libjpeg allows) and the size of the stream
    // coded with them, less the zero bytes that follow each coded FF.
    std::optional<StreamTables> optimalTables() const;
    int64_t sizeWithoutStuffing(const StreamTables& tables) const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

} // namespace bordalys
