#include "output/exif_patch.h"

#include <cstdint>
#include <set>

namespace bordalys {
namespace {

constexpr uint16_t kOrientation = 0x0112, kExifIfdPointer = 0x8769;
constexpr uint16_t kPixelXDimension = 0xA002, kPixelYDimension = 0xA003;
constexpr uint16_t kShort = 3, kLong = 4, kIfd = 13;
constexpr qint64 kExifHeader = 4 + 6; // FF E1, length, "Exif\0\0"
constexpr qint64 kEntrySize = 12;

// The TIFF structure inside the segment. Offsets are relative to the TIFF
// header and every access is checked against what remains, in 64 bits so that
// no 32-bit offset or count read from the file can wrap around.
class TiffData {
public:
    explicit TiffData(QByteArray& segment) : seg_(segment), size_(segment.size() - kExifHeader) {}

    bool fits(qint64 offset, qint64 length) const {
        return offset >= 0 && length >= 0 && offset <= size_ && length <= size_ - offset;
    }
    bool readByteOrder() {
        if (!fits(0, 8))
            return false;
        const char a = at(0), b = at(1);
        if (a == 'I' && b == 'I')
            motorola_ = false;
        else if (a == 'M' && b == 'M')
            motorola_ = true;
        else
            return false;
        return u16(2) == 42;
    }
    uint16_t u16(qint64 o) const {
        const uint16_t b0 = byte(o), b1 = byte(o + 1);
        return motorola_ ? uint16_t(b0 << 8 | b1) : uint16_t(b1 << 8 | b0);
    }
    uint32_t u32(qint64 o) const {
        const uint32_t hi = u16(o), lo = u16(o + 2);
        return motorola_ ? (hi << 16 | lo) : (lo << 16 | hi);
    }
    void setU16(qint64 o, uint16_t v) {
        setByte(o, motorola_ ? v >> 8 : v & 0xFF);
        setByte(o + 1, motorola_ ? v & 0xFF : v >> 8);
    }
    void setU32(qint64 o, uint32_t v) {
        setU16(motorola_ ? o : o + 2, uint16_t(v >> 16));
        setU16(motorola_ ? o + 2 : o, uint16_t(v & 0xFFFF));
    }

private:
    char at(qint64 o) const { return seg_.at(qsizetype(kExifHeader + o)); }
    uint8_t byte(qint64 o) const { return uint8_t(at(o)); }
    void setByte(qint64 o, unsigned v) { seg_[qsizetype(kExifHeader + o)] = char(uint8_t(v)); }

    QByteArray& seg_;
    qint64 size_;
    bool motorola_ = false;
};

struct Entry {
    qint64 at; // offset of the 12-byte entry
    uint16_t tag, type;
    uint32_t count;
    qint64 value() const { return at + 8; }
};

// Calls f for each entry of the directory at `offset` that lies wholly inside
// the data; a directory already walked (a loop) or outside is skipped.
template <typename F> void forEachEntry(TiffData& t, qint64 offset, std::set<qint64>& visited, F f) {
    if (!t.fits(offset, 2) || !visited.insert(offset).second)
        return;
    const qint64 count = t.u16(offset);
    for (qint64 i = 0; i < count; ++i) {
        const qint64 at = offset + 2 + i * kEntrySize;
        if (!t.fits(at, kEntrySize))
            return;
        f(Entry{at, t.u16(at), t.u16(at + 2), t.u32(at + 4)});
    }
}

void setDimension(TiffData& t, const Entry& e, int value) {
    if (e.count != 1 || value < 0)
        return;
    if (e.type == kShort && value <= 0xFFFF) {
        if (t.u16(e.value()) != value)
            t.setU16(e.value(), uint16_t(value));
    } else if (e.type == kLong) {
        if (t.u32(e.value()) != uint32_t(value))
            t.setU32(e.value(), uint32_t(value));
    }
}

} // namespace

void patchExifForSave(QByteArray& app1, QSize saved) {
    if (app1.size() < kExifHeader)
        return;
    TiffData t(app1);
    if (!t.readByteOrder())
        return;
    std::set<qint64> visited;
    std::set<qint64> exifIfds;
    forEachEntry(t, t.u32(4), visited, [&](const Entry& e) {
        if (e.tag == kOrientation && e.type == kShort && e.count == 1)
            t.setU16(e.value(), 1);
        if (e.tag == kExifIfdPointer && (e.type == kLong || e.type == kIfd) && e.count == 1)
            exifIfds.insert(t.u32(e.value()));
    });
    for (const qint64 offset : exifIfds)
        forEachEntry(t, offset, visited, [&](const Entry& e) {
            if (e.tag == kPixelXDimension)
                setDimension(t, e, saved.width());
            if (e.tag == kPixelYDimension)
                setDimension(t, e, saved.height());
        });
}

} // namespace bordalys
