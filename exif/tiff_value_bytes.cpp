#include "exif/tiff_value_bytes.h"

#include "codecs/tiff_directory.h"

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

class Walk {
public:
    explicit Walk(const TiffStructure& tiff) : t_(tiff), n_(uint64_t(tiff.size())) {}

    uint64_t total() const { return total_; }

    void directory(uint32_t offset, bool thumbnail) {
        if (walked_.size() >= size_t(kMaxDirectories))
            return;
        if (std::find(walked_.begin(), walked_.end(), offset) != walked_.end())
            return;
        const std::optional<TiffDirectory> d = t_.directory(offset);
        if (!d)
            return;
        walked_.push_back(offset);
        if (d->declared > kMaxEntries)
            return;
        std::vector<uint32_t> next;
        bool hasStrips = false;
        for (const TiffEntry& e : d->entries) {
            if (e.count >= kMaxCount)
                continue;
            const uint64_t size = e.valueBytes();
            const int64_t valueAt = size <= 4 ? e.valueField() : t_.u32At(e.valueField());
            if (size > 4 && !t_.fits(valueAt, int64_t(size)))
                continue;
            if (size > 4)
                total_ += size;
            if (e.tag == tag::ExifIfd || e.tag == tag::GpsIfd || e.tag == tag::InteropIfd) {
                if (e.count >= 1 && size <= 4)
                    next.push_back(t_.u32At(e.valueField()));
            } else if (e.tag == tag::SubIfds && size >= 4) {
                for (uint32_t k = 0; k < std::min(e.count, kMaxSubImages) && (k + 1) * 4 <= size; ++k)
                    next.push_back(t_.u32At(valueAt + 4 * k));
            } else if (thumbnail && e.tag == tag::ThumbnailLength && e.count >= 1 && size <= 4) {
                const uint32_t length =
                    tiffTypeSize(e.type) == 2 ? t_.u16At(e.valueField()) : t_.u32At(e.valueField());
                total_ += std::min<uint64_t>(length, n_);
            } else if (thumbnail && e.tag == tag::StripOffsets) {
                hasStrips = true;
            }
        }
        // A thumbnail kept in strips is gathered into one copy, at most the whole buffer.
        if (hasStrips)
            total_ += n_;
        const uint32_t following = d->next.value_or(0);
        // The second directory of the main chain is the thumbnail's.
        const bool followingIsThumbnail = walked_.size() == 1;
        for (uint32_t sub : next)
            directory(sub, false);
        if (following)
            directory(following, followingIsThumbnail);
    }

private:
    const TiffStructure& t_;
    uint64_t n_;
    uint64_t total_ = 0;
    std::vector<uint32_t> walked_;
};

} // namespace

std::optional<uint64_t> tiffValueBytes(QByteArrayView tiff) {
    const std::optional<TiffStructure> t = TiffStructure::open(tiff);
    if (!t)
        return std::nullopt;
    Walk walk(*t);
    walk.directory(t->firstDirectory(), false);
    return walk.total();
}

} // namespace bordalys
