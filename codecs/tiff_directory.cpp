/*
 * Reads a TIFF structure held in memory, in the byte order its header gives. A structure exists
 * only once open has accepted that header; directory then turns an offset into entries, and
 * singleInteger takes the value out of one of them.
 */
#include "codecs/tiff_directory.h"

#include <algorithm>

namespace bordalys {

uint32_t tiffTypeSize(uint16_t type) {
    switch (type) {
    case 3: // SHORT
    case 8: // SSHORT
        return 2;
    case 4:  // LONG
    case 9:  // SLONG
    case 11: // FLOAT
    case 13: // IFD
        return 4;
    case 5:  // RATIONAL
    case 10: // SRATIONAL
    case 12: // DOUBLE
    case 16: // LONG8
    case 17: // SLONG8
    case 18: // IFD8
        return 8;
    default:
        return 1;
    }
}

std::optional<TiffStructure> TiffStructure::open(QByteArrayView tiff) {
    // Eight bytes hold the mark and the first directory's offset, which firstDirectory reads at 4.
    if (tiff.size() < 8)
        return std::nullopt;
    ByteOrder order;
    if (tiff.startsWith(QByteArrayView("II*\0", 4)))
        order = ByteOrder::LittleEndian;
    else if (tiff.startsWith(QByteArrayView("MM\0*", 4)))
        order = ByteOrder::BigEndian;
    else
        return std::nullopt;
    return TiffStructure(ByteCursor(tiff, QString::fromUtf8("Structure TIFF tronquée."), order));
}

std::optional<TiffDirectory> TiffStructure::directory(int64_t offset) const {
    constexpr int64_t kEntry = 12;
    if (!fits(offset, 2))
        return std::nullopt;
    TiffDirectory d;
    d.offset = offset;
    d.declared = u16At(offset);
    // A directory cut short still has its whole entries read.
    const int64_t present = std::min<int64_t>(d.declared, (size() - offset - 2) / kEntry);
    d.entries.reserve(size_t(present));
    for (int64_t i = 0; i < present; ++i) {
        const int64_t at = offset + 2 + i * kEntry;
        d.entries.push_back({at, u16At(at), u16At(at + 2), u32At(at + 4)});
    }
    // The link follows the declared entries: with 2 of them in a directory at offset 8, it lies at
    // 8 + 2 + 24 = 34.
    const int64_t link = offset + 2 + int64_t(d.declared) * kEntry;
    if (present == d.declared && fits(link, 4))
        d.next = u32At(link);
    return d;
}

std::optional<int64_t> TiffStructure::singleInteger(const TiffEntry& e) const {
    if (e.count != 1 || !fits(e.valueField(), 4))
        return std::nullopt;
    switch (e.type) {
    // A SHORT sits in the field's first two bytes in either byte order; reading four would shift a
    // big-endian value.
    case tiff_type::Short:
        return u16At(e.valueField());
    case tiff_type::Long:
        return u32At(e.valueField());
    case tiff_type::SLong:
        // The cast restores the sign: 0xFFFFFFFF gives -1, not 4294967295.
        return int32_t(u32At(e.valueField()));
    default:
        return std::nullopt;
    }
}

} // namespace bordalys
