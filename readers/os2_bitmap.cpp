// OS/2 2.x bitmaps: their info header may stop anywhere from 16 to 64 bytes,
// the fields it holds laid out as in Windows' 40-byte header, the missing
// ones zero. The bitmap is handed on with its header widened to those 40
// bytes; nothing else moves.

#include "readers/own_readers.h"

#include "util/byte_cursor.h"

namespace bordalys {

std::optional<QByteArray> os2BitmapAsWindows(QByteArrayView data) {
    constexpr int64_t kFileHeader = 14, kWindowsHeader = 40;
    ByteCursor c(data, QString());
    if (!data.startsWith("BM") || !c.fits(0, kFileHeader + 4))
        return std::nullopt;
    const int64_t headerSize = c.u32At(kFileHeader);
    // 12 is OS/2 1.x, 40/52/56 and 108/124 Windows' own; 64 is the full OS/2
    // 2.x header, which readers know.
    if (headerSize < 16 || headerSize >= 64 || headerSize == 40 || headerSize == 52 || headerSize == 56 ||
        !c.fits(kFileHeader, headerSize))
        return std::nullopt;
    // OS/2 numbers 3 and 4 Huffman and 24-bit RLE, which Windows uses for
    // bit fields and JPEG: such a bitmap is not this one.
    const uint32_t compression = headerSize >= 20 ? c.u32At(kFileHeader + 16) : 0;
    if (compression > 2)
        return std::nullopt;
    const int64_t grow = kWindowsHeader - headerSize;
    const uint32_t offBits = c.u32At(10);
    QByteArray out;
    out.reserve(data.size() + grow);
    out += data.first(kFileHeader + headerSize);
    out += QByteArray(grow > 0 ? grow : 0, '\0');
    if (grow < 0)
        out.truncate(kFileHeader + kWindowsHeader);
    out += data.sliced(kFileHeader + headerSize);
    putAt(out, 2, uint32_t(out.size()), 4, ByteOrder::LittleEndian);
    if (offBits >= kFileHeader + headerSize)
        putAt(out, 10, uint32_t(offBits + grow), 4, ByteOrder::LittleEndian);
    putAt(out, kFileHeader, uint32_t(kWindowsHeader), 4, ByteOrder::LittleEndian);
    return out;
}

} // namespace bordalys
