#pragma once
// The directories of a TIFF structure: a TIFF file, or the block that follows
// "Exif\0\0" in a JPEG's APP1. Everything is read through one bounded cursor
// at offsets the structure itself gives, so an offset or a count read from a
// file can only ever point inside the bytes or be skipped.

#include "util/byte_cursor.h"

#include <QByteArrayView>
#include <cstdint>
#include <optional>
#include <vector>

namespace bordalys {

namespace tiff_type {
constexpr uint16_t Byte = 1, Ascii = 2, Short = 3, Long = 4, Rational = 5, SShort = 8, SLong = 9, Ifd = 13;
} // namespace tiff_type

// Bytes one value of the type takes; the byte types and unknown types count
// 1, as a reader reads them as bytes.
uint32_t tiffTypeSize(uint16_t type);

struct TiffEntry {
    int64_t at = 0; // offset of the 12-byte entry
    uint16_t tag = 0, type = 0;
    uint32_t count = 0;
    int64_t valueField() const { return at + 8; }
    // The value bytes that the entry names: inside its value field when
    // they fit in 4 bytes, else at the offset stored there.
    uint64_t valueBytes() const { return uint64_t(count) * tiffTypeSize(type); }
};

struct TiffDirectory {
    int64_t offset = 0;
    uint32_t declared = 0;          // the entry count as stored
    std::vector<TiffEntry> entries; // those that lie wholly inside the data
    // The offset of the next directory, when the directory is whole and its
    // link lies inside (0 ends the chain).
    std::optional<uint32_t> next;
};

class TiffStructure {
public:
    // Empty unless `tiff` starts with a TIFF header ("II*\0" or "MM\0*").
    static std::optional<TiffStructure> open(QByteArrayView tiff);

    ByteOrder byteOrder() const { return cursor_.byteOrder(); }
    int64_t size() const { return cursor_.size(); }
    uint32_t firstDirectory() const { return cursor_.u32At(4); }
    bool fits(int64_t at, int64_t n) const { return cursor_.fits(at, n); }
    uint16_t u16At(int64_t at) const { return cursor_.u16At(at); }
    uint32_t u32At(int64_t at) const { return cursor_.u32At(at); }

    // The directory at `offset`; empty when not even its count is inside.
    std::optional<TiffDirectory> directory(int64_t offset) const;

    // The value of an entry holding one SHORT, LONG or SLONG (the integer
    // shapes writers use for a count-1 tag), in its value field; empty for
    // any other shape.
    std::optional<int64_t> singleInteger(const TiffEntry& e) const;

private:
    explicit TiffStructure(ByteCursor cursor) : cursor_(std::move(cursor)) {}
    ByteCursor cursor_;
};

} // namespace bordalys
