#pragma once
// How many value bytes a TIFF structure makes its reader copy. A TIFF entry
// names its value by offset and length, so a few hundred 12-byte entries can
// each point at the same large range: a 64 KiB block can ask for gigabytes.
// This walk sums what the directories ask for, so that a structure asking for
// far more than it holds is refused before it reaches the EXIF library.

#include <QByteArrayView>

#include <cstdint>
#include <optional>

namespace bordalys {

// The bytes that the values of the image directories (the main chain and the
// EXIF, GPS, interoperability and sub-image directories they point to) and the
// thumbnail's data occupy, counted each time an entry names them; entries
// whose value does not fit in `tiff` are not counted, as a reader skips them.
// Empty when `tiff` does not start with a TIFF header.
std::optional<uint64_t> tiffValueBytes(QByteArrayView tiff);

// What a sound structure of that size can ask for: its values do not overlap,
// so their total stays under its own size; the rest is room for writers that
// share a value between entries.
constexpr uint64_t tiffValueBudget(qsizetype tiffSize) {
    return 2 * uint64_t(tiffSize) + (64u << 10);
}

} // namespace bordalys
