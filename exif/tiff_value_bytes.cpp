#include "exif/tiff_value_bytes.h"

#include <algorithm>
#include <vector>

namespace bordalys {

namespace {

namespace tag {
constexpr uint16_t SubIfds = 0x014A, ExifIfd = 0x8769, GpsIfd = 0x8825, InteropIfd = 0xA005;
constexpr uint16_t StripOffsets = 0x0111, ThumbnailLength = 0x0202;
} // namespace tag

// The directory limits of the EXIF library we hand blocks to: a directory of
// more entries is not read, nor an entry of more values, nor more than nine
// sub-images.
constexpr uint32_t kMaxEntries = 256;
constexpr uint32_t kMaxCount = 0x10000000;
constexpr uint32_t kMaxSubImages = 9;
// Enough for any real structure; bounds the walk itself.
constexpr int kMaxDirectories = 64;

uint32_t typeSize(uint16_t type) {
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
    default: // the byte types, and unknown types, which a reader reads as bytes
        return 1;
    }
}

class Walk {
public:
    Walk(QByteArrayView tiff, bool bigEndian)
        : d_(reinterpret_cast<const uint8_t*>(tiff.data())), n_(uint64_t(tiff.size())), be_(bigEndian) {}

    uint64_t total() const { return total_; }

    void directory(uint32_t offset, bool thumbnail) {
        if (walked_.size() >= size_t(kMaxDirectories) || !fits(offset, 2))
            return;
        if (std::find(walked_.begin(), walked_.end(), offset) != walked_.end())
            return;
        walked_.push_back(offset);
        const uint32_t entries = u16(offset);
        if (entries > kMaxEntries)
            return;
        // A directory cut short still has its whole entries read.
        const uint32_t present = uint32_t(std::min<uint64_t>(entries, (n_ - offset - 2) / 12));
        std::vector<uint32_t> next;
        bool hasStrips = false;
        for (uint32_t i = 0; i < present; ++i) {
            const uint64_t at = uint64_t(offset) + 2 + uint64_t(i) * 12;
            const uint16_t t = u16(at);
            const uint32_t count = u32(at + 4);
            if (count >= kMaxCount)
                continue;
            const uint64_t size = uint64_t(count) * typeSize(u16(at + 2));
            const uint64_t valueAt = size <= 4 ? at + 8 : u32(at + 8);
            if (size > 4 && !fits(valueAt, size))
                continue;
            if (size > 4)
                total_ += size;
            if (t == tag::ExifIfd || t == tag::GpsIfd || t == tag::InteropIfd) {
                if (count >= 1 && size <= 4)
                    next.push_back(u32(at + 8));
            } else if (t == tag::SubIfds && size >= 4) {
                for (uint32_t k = 0; k < std::min(count, kMaxSubImages) && (k + 1) * 4 <= size; ++k)
                    next.push_back(u32(valueAt + 4 * k));
            } else if (thumbnail && t == tag::ThumbnailLength && count >= 1 && size <= 4) {
                total_ += std::min<uint64_t>(typeSize(u16(at + 2)) == 2 ? u16(at + 8) : u32(at + 8), n_);
            } else if (thumbnail && t == tag::StripOffsets) {
                hasStrips = true;
            }
        }
        // A thumbnail kept in strips is gathered into one copy, at most the whole buffer.
        if (hasStrips)
            total_ += n_;
        const uint64_t link = uint64_t(offset) + 2 + uint64_t(entries) * 12;
        const uint32_t following = present == entries && fits(link, 4) ? u32(link) : 0;
        // The second directory of the main chain is the thumbnail's.
        const bool followingIsThumbnail = walked_.size() == 1;
        for (uint32_t sub : next)
            directory(sub, false);
        if (following)
            directory(following, followingIsThumbnail);
    }

private:
    bool fits(uint64_t at, uint64_t size) const { return at <= n_ && size <= n_ - at; }
    uint16_t u16(uint64_t at) const {
        return be_ ? uint16_t(d_[at] << 8 | d_[at + 1]) : uint16_t(d_[at + 1] << 8 | d_[at]);
    }
    uint32_t u32(uint64_t at) const {
        return be_ ? uint32_t(u16(at)) << 16 | u16(at + 2) : uint32_t(u16(at + 2)) << 16 | u16(at);
    }

    const uint8_t* d_;
    uint64_t n_;
    bool be_;
    uint64_t total_ = 0;
    std::vector<uint32_t> walked_;
};

} // namespace

std::optional<uint64_t> tiffValueBytes(QByteArrayView tiff) {
    if (tiff.size() < 8)
        return std::nullopt;
    const bool be = tiff.startsWith(QByteArrayView("MM\0*", 4));
    if (!be && !tiff.startsWith(QByteArrayView("II*\0", 4)))
        return std::nullopt;
    Walk walk(tiff, be);
    const auto* d = reinterpret_cast<const uint8_t*>(tiff.data());
    const uint32_t first = be ? uint32_t(d[4]) << 24 | d[5] << 16 | d[6] << 8 | d[7]
                              : uint32_t(d[7]) << 24 | d[6] << 16 | d[5] << 8 | d[4];
    walk.directory(first, false);
    return walk.total();
}

} // namespace bordalys
