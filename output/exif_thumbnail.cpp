#include "output/exif_thumbnail.h"

#include "codecs/jpeg_segments.h"
#include "codecs/tiff_directory.h"
#include "output/jpeg_encoder.h"

#include <QImage>
#include <algorithm>
#include <optional>

namespace bordalys {
namespace {

constexpr uint16_t kImageWidth = 0x0100, kImageLength = 0x0101;
constexpr uint16_t kThumbnailOffset = 0x0201, kThumbnailLength = 0x0202;
constexpr qsizetype kExifHeader = 4 + 6; // FF E1, length, "Exif\0\0"
constexpr qsizetype kMaxSegmentBytes = 0xFFFF + 2;
// Where a camera's thumbnail cannot be measured, it is this size.
constexpr QSize kUsualThumbnail(160, 120);

// The size a JPEG's frame header declares; empty when there is none.
QSize jpegSize(QByteArrayView jpeg) {
    const JpegHeader h = readJpegHeader(jpeg);
    for (const JpegSegment& s : h.segments) {
        const bool frame =
            s.marker >= 0xC0 && s.marker <= 0xCF && s.marker != 0xC4 && s.marker != 0xC8 && s.marker != 0xCC;
        if (frame && s.payload().size() >= 5) {
            const auto at = [&](int i) { return int(uint8_t(s.payload()[i])); };
            return QSize(at(3) << 8 | at(4), at(1) << 8 | at(2));
        }
    }
    return {};
}

// The picture fitted into the old thumbnail's box, turned to its shape;
// never larger than the picture.
QSize fittedSize(QSize picture, QSize old) {
    if (!old.isValid() || old.isEmpty())
        old = kUsualThumbnail;
    const int longSide = std::max(old.width(), old.height()), shortSide = std::min(old.width(), old.height());
    const bool landscape = picture.width() >= picture.height();
    const QSize box =
        (landscape ? QSize(longSide, shortSide) : QSize(shortSide, longSide)).boundedTo(picture);
    const double scale =
        std::min(double(box.width()) / picture.width(), double(box.height()) / picture.height());
    return QSize(std::clamp(int(std::lround(picture.width() * scale)), 1, box.width()),
                 std::clamp(int(std::lround(picture.height() * scale)), 1, box.height()));
}

// A bare JPEG stream, as EXIF thumbnails are: the encoder's JFIF header goes.
QByteArray thumbnailJpeg(const QImage& thumbnail, int quality) {
    const QByteArray encoded = encodeJpeg(Bitmap32(thumbnail), quality);
    const JpegHeader h = readJpegHeader(encoded);
    if (h.segments.empty() || h.segments.front().marker != jpeg_marker::APP0)
        return encoded;
    const JpegSegment& app0 = h.segments.front();
    return encoded.left(2) + encoded.mid(app0.offset + app0.bytes.size());
}

struct Ifd1 {
    TiffEntry offset, length;
    std::optional<TiffEntry> width, height;
    int64_t chainLink; // where IFD0 stores IFD1's offset
};

std::optional<Ifd1> findIfd1(const TiffStructure& t) {
    const std::optional<TiffDirectory> ifd0 = t.directory(t.firstDirectory());
    if (!ifd0 || !ifd0->next || *ifd0->next == 0)
        return std::nullopt;
    const std::optional<TiffDirectory> ifd1 = t.directory(*ifd0->next);
    if (!ifd1)
        return std::nullopt;
    Ifd1 found{{}, {}, std::nullopt, std::nullopt, ifd0->offset + 2 + 12 * int64_t(ifd0->declared)};
    bool offset = false, length = false;
    for (const TiffEntry& e : ifd1->entries) {
        if (e.tag == kThumbnailOffset)
            found.offset = e, offset = true;
        else if (e.tag == kThumbnailLength)
            found.length = e, length = true;
        else if (e.tag == kImageWidth)
            found.width = e;
        else if (e.tag == kImageLength)
            found.height = e;
    }
    if (!offset || !length)
        return std::nullopt;
    return found;
}

// Overwrites a count-1 integer in place, in its own type; false when the
// entry has another shape or its type cannot hold the value.
bool putInteger(QByteArray& app1, const TiffStructure& t, const TiffEntry& e, int64_t value) {
    if (!t.singleInteger(e))
        return false;
    const bool isShort = e.type == tiff_type::Short;
    if (value > (isShort ? 0xFFFF : INT32_MAX))
        return false;
    return putAt(app1, kExifHeader + e.valueField(), uint32_t(value), isShort ? 2 : 4, t.byteOrder());
}

void setLength(QByteArray& app1) {
    putAt(app1, 2, uint32_t(app1.size() - 2), 2, ByteOrder::BigEndian);
}

} // namespace

void rewriteExifThumbnail(QByteArray& app1, const Bitmap32& picture, int rows) {
    if (app1.size() < kExifHeader || picture.empty() || rows < 1)
        return;
    const QByteArray original = app1;
    const std::optional<TiffStructure> t = TiffStructure::open(QByteArrayView(original).sliced(kExifHeader));
    if (!t)
        return;
    const std::optional<Ifd1> ifd1 = findIfd1(*t);
    if (!ifd1)
        return;
    const auto drop = [&] {
        app1 = original;
        putAt(app1, kExifHeader + ifd1->chainLink, 0, 4, t->byteOrder());
    };
    const std::optional<int64_t> offset = t->singleInteger(ifd1->offset),
                                 length = t->singleInteger(ifd1->length);
    if (!offset || !length || *offset <= 0 || *length <= 0 || !t->fits(*offset, *length)) {
        drop();
        return;
    }
    const QByteArrayView old = QByteArrayView(original).sliced(kExifHeader + *offset, *length);
    if (!old.startsWith("\xFF\xD8")) {
        drop();
        return;
    }
    // Only the thumbnail's own bytes may change: the new one takes the old
    // one's room, or, larger, goes to the end of the segment (where nothing
    // points into), the old room then zeroed; a thumbnail that ended the
    // segment is simply replaced there.
    const bool last = t->size() - (*offset + *length) <= 1; // writers pad it to an even length
    // Offsets stay even, as TIFF readers expect.
    const qsizetype end = last ? *offset : t->size() + (t->size() & 1);
    const qsizetype room = kMaxSegmentBytes - kExifHeader - end;

    const QImage framed(picture.image().constBits(), picture.width(), rows, picture.image().bytesPerLine(),
                        picture.image().format());
    const QImage small = framed.scaled(fittedSize(framed.size(), jpegSize(old)), Qt::IgnoreAspectRatio,
                                       Qt::SmoothTransformation);
    // In its own room if a fair quality fits there, which keeps the file's
    // size; else at the end at the best quality that fits.
    QByteArray jpeg;
    if (!last)
        for (int quality = 90; quality >= 60 && (jpeg.isEmpty() || jpeg.size() > *length); quality -= 15)
            jpeg = thumbnailJpeg(small, quality);
    if (jpeg.isEmpty() || jpeg.size() > *length)
        for (int quality = 90; quality >= 30 && (jpeg.isEmpty() || jpeg.size() > room); quality -= 15)
            jpeg = thumbnailJpeg(small, quality);
    int64_t at = *offset;
    if (jpeg.size() <= *length && !last) {
        // The rest of the old one's room is left as zeros, named by no entry.
        app1.replace(kExifHeader + *offset, *length, jpeg + QByteArray(*length - jpeg.size(), '\0'));
    } else if (jpeg.size() <= room) {
        if (!last)
            app1.replace(kExifHeader + *offset, *length, QByteArray(*length, '\0'));
        at = end;
        app1.resize(kExifHeader + end, '\0');
        app1 += jpeg;
        setLength(app1);
    } else {
        drop();
        return;
    }
    if (at != *offset && !putInteger(app1, *t, ifd1->offset, at)) {
        drop();
        return;
    }
    if (!putInteger(app1, *t, ifd1->length, jpeg.size())) {
        drop();
        return;
    }
    if (ifd1->width && ifd1->height) {
        putInteger(app1, *t, *ifd1->width, small.width());
        putInteger(app1, *t, *ifd1->height, small.height());
    }
}

} // namespace bordalys
