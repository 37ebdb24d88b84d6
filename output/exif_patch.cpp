#include "output/exif_patch.h"

#include "codecs/tiff_directory.h"

#include <cstdint>
#include <set>

namespace bordalys {
namespace {

constexpr uint16_t kOrientation = 0x0112, kExifIfdPointer = 0x8769;
constexpr uint16_t kPixelXDimension = 0xA002, kPixelYDimension = 0xA003;
constexpr qint64 kExifHeader = 4 + 6; // FF E1, length, "Exif\0\0"

// Offsets read from the TIFF structure are relative to its header, which
// sits kExifHeader bytes into the segment.
class Patcher {
public:
    Patcher(QByteArray& segment, const TiffStructure& tiff) : seg_(segment), t_(tiff) {}

    // Each entry of the directory at `offset` that lies wholly inside the
    // data; a directory already walked (a loop) or outside is skipped.
    template <typename F> void forEachEntry(int64_t offset, F f) {
        if (!visited_.insert(offset).second)
            return;
        if (const std::optional<TiffDirectory> d = t_.directory(offset))
            for (const TiffEntry& e : d->entries)
                f(e);
    }

    // Overwrites a count-1 integer value in place, in its own type; a value
    // that type cannot hold leaves the entry as it was.
    void setInteger(const TiffEntry& e, int64_t value) {
        const std::optional<int64_t> current = t_.singleInteger(e);
        if (!current || *current == value || value < 0)
            return;
        const int64_t limit = e.type == tiff_type::Short   ? 0xFFFF
                              : e.type == tiff_type::SLong ? INT32_MAX
                                                           : UINT32_MAX;
        if (value > limit)
            return;
        const int width = e.type == tiff_type::Short ? 2 : 4;
        putAt(seg_, kExifHeader + e.valueField(), uint32_t(value), width, t_.byteOrder());
    }

    const TiffStructure& tiff() const { return t_; }

private:
    QByteArray& seg_;
    const TiffStructure& t_;
    std::set<int64_t> visited_;
};

} // namespace

void patchExifForSave(QByteArray& app1, QSize saved) {
    if (app1.size() < kExifHeader)
        return;
    // The patches write into `app1` only through value fields found in this
    // read-only view of the untouched bytes, which stay in place meanwhile.
    const QByteArray original = app1;
    const std::optional<TiffStructure> t = TiffStructure::open(QByteArrayView(original).sliced(kExifHeader));
    if (!t)
        return;
    Patcher p(app1, *t);
    std::set<int64_t> exifIfds;
    p.forEachEntry(t->firstDirectory(), [&](const TiffEntry& e) {
        if (e.tag == kOrientation)
            p.setInteger(e, 1);
        if (e.tag == kExifIfdPointer && (e.type == tiff_type::Long || e.type == tiff_type::Ifd) &&
            e.count == 1)
            exifIfds.insert(t->u32At(e.valueField()));
    });
    for (const int64_t offset : exifIfds)
        p.forEachEntry(offset, [&](const TiffEntry& e) {
            if (e.tag == kPixelXDimension)
                p.setInteger(e, saved.width());
            if (e.tag == kPixelYDimension)
                p.setInteger(e, saved.height());
        });
}

} // namespace bordalys
