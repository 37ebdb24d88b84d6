// The one place that talks to exiv2. It is only ever handed bytes we have
// already bounded, never a path (so it cannot read a file of any size on its
// own), and every exception it can throw stops here.
#include "exif/exif_reader.h"

#include "exif/tiff_value_bytes.h"
#include "codecs/jpeg_segments.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

// exiv2 0.27 still hands out std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/error.hpp>
#include <exiv2/exif.hpp>
#include <exiv2/image.hpp>
#include <exiv2/tiffimage.hpp>

namespace bordalys {

namespace {

const char kOrientationKey[] = "Exif.Image.Orientation";
constexpr QByteArrayView kExifSignature("Exif\0\0", 6);
// A JPEG segment holds at most 65533 payload bytes.
constexpr qsizetype kMaxExifBlockBytes = 65533;
// A longer value (a maker note, a colour profile, a packet of other metadata)
// is binary data whose digits nobody reads: it is named by its size instead.
constexpr qsizetype kMaxPrintedValueBytes = 4096;
// What a JPEG is read in first: its EXIF is nearly always in the first segment.
constexpr qsizetype kFirstJpegRead = qsizetype(256) << 10;

void muteExiv2() {
    // exiv2 writes its warnings about damaged data to stderr; a reader that
    // turns damage into "no EXIF" has nothing to tell there.
    static const bool muted = [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        return true;
    }();
    (void)muted;
}

struct Decoded {
    std::vector<ExifEntry> entries;
    std::optional<int64_t> orientation;
};

// A structure that asks for more value bytes than it could soundly hold is
// refused whole: it is built to exhaust whoever reads it.
bool withinBudget(QByteArrayView tiff) {
    const std::optional<uint64_t> asked = tiffValueBytes(tiff);
    return asked && *asked <= tiffValueBudget(tiff.size());
}

// The same check on what was decoded, which also covers the maker-note
// directories that the walk does not know.
bool withinBudget(const Exiv2::ExifData& data, qsizetype tiffSize) {
    uint64_t total = 0;
    for (const Exiv2::Exifdatum& datum : data)
        total += uint64_t(datum.size()) + uint64_t(datum.sizeDataArea());
    return total <= tiffValueBudget(tiffSize);
}

QString valueText(const Exiv2::Exifdatum& datum, const Exiv2::ExifData& data) {
    if (datum.size() > kMaxPrintedValueBytes)
        return QStringLiteral("(%1 bytes)").arg(datum.size());
    return QString::fromStdString(datum.print(&data));
}

Decoded collect(const Exiv2::ExifData& data, qsizetype tiffSize) {
    Decoded d;
    if (!withinBudget(data, tiffSize))
        return d;
    d.entries.reserve(data.count());
    for (const Exiv2::Exifdatum& datum : data) {
        ExifEntry e;
        e.key = QString::fromStdString(datum.key());
        if (datum.key() == kOrientationKey) {
            // Only the shapes the save can set back to 1 in place (one SHORT,
            // LONG or SLONG) turn the photo: any other would leave a turned
            // photo marked as still to turn.
            const Exiv2::TypeId type = datum.typeId();
            if ((type == Exiv2::unsignedShort || type == Exiv2::unsignedLong || type == Exiv2::signedLong) &&
                datum.count() == 1)
                d.orientation = datum.toLong(0);
            e.text = d.orientation ? ExifReader::orientationText(*d.orientation) : QString();
        } else {
            e.text = valueText(datum, data);
        }
        d.entries.push_back(std::move(e));
    }
    return d;
}

// Runs one decoding step; whatever exiv2 (or an allocation) throws on a
// hostile file means that file has no EXIF.
template <class F> std::optional<Decoded> guarded(F&& decode) {
    try {
        muteExiv2();
        return decode();
    } catch (const Exiv2::AnyError&) {
    } catch (const std::exception&) {
    } catch (...) {
    }
    return std::nullopt;
}

std::optional<Decoded> decodeExifBlock(QByteArrayView tiff) {
    if (tiff.size() > kMaxExifBlockBytes || !withinBudget(tiff))
        return std::nullopt;
    return guarded([&] {
        Exiv2::ExifData data;
        Exiv2::ExifParser::decode(data, reinterpret_cast<const Exiv2::byte*>(tiff.data()),
                                  uint32_t(tiff.size()));
        return collect(data, tiff.size());
    });
}

std::optional<Decoded> decodeTiffFile(QByteArrayView file) {
    if (file.size() > ExifReader::kMaxFileBytes)
        return std::nullopt;
    return guarded([&]() -> Decoded {
        const auto* bytes = reinterpret_cast<const Exiv2::byte*>(file.data());
        const long size = long(file.size());
        // Only TIFF-structured files (TIFF, NEF): exiv2's other readers are
        // not ours to expose to whatever a file claims to be.
        if (Exiv2::ImageFactory::getType(bytes, size) != Exiv2::ImageType::tiff || !withinBudget(file))
            return {};
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(bytes, size);
        if (!image.get() || !image->good())
            return {};
        image->readMetadata();
        return collect(image->exifData(), file.size());
    });
}

bool isJpeg(QByteArrayView bytes) {
    return bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == jpeg_marker::SOI;
}

// The leading part of a JPEG file that holds its segments up to the scan:
// read in growing steps while the segment walk runs off the end of what was
// read, never more than the file cap.
QByteArray readJpegHead(QFile& file, QByteArray head) {
    const qsizetype fileSize = file.size();
    for (;;) {
        if (head.size() >= fileSize || head.size() >= ExifReader::kMaxFileBytes)
            return head;
        const JpegHeader h = readJpegHeader(head);
        if (h.complete || findSegment(h, jpeg_marker::APP1, kExifSignature))
            return head;
        const JpegSegment* last = h.segments.empty() ? nullptr : &h.segments.back();
        const qsizetype walked = last ? last->offset + last->bytes.size() : 2;
        // The walk stopped on something other than the end of the bytes read
        // (a bad marker, fill to EOI): reading further cannot help.
        if (head.size() - walked > 4 + 0xFFFF)
            return head;
        const qsizetype want = std::min({head.size() * 4, fileSize, ExifReader::kMaxFileBytes});
        const QByteArray more = file.read(want - head.size());
        if (more.isEmpty())
            return head;
        head += more;
    }
}

} // namespace

QString ExifReader::orientationText(int64_t value) {
    switch (value) {
    case 1:
        return QStringLiteral("Normal");
    case 3:
        return QString::fromUtf8("Rotated 180°");
    case 6:
        return QString::fromUtf8("CounterClockwise 90°");
    case 8:
        return QString::fromUtf8("Clockwise 90°");
    default:
        return QString::number(value);
    }
}

QString ExifReader::orientationText() const {
    return orientation_ ? orientationText(*orientation_) : QString();
}

QString ExifReader::value(const QString& key) const {
    for (const ExifEntry& e : entries_)
        if (e.key == key)
            return e.text;
    return {};
}

void ExifReader::clear() {
    hasExif_ = false;
    orientation_.reset();
    entries_.clear();
}

void ExifReader::take(std::vector<ExifEntry> entries, std::optional<int64_t> orientation) {
    hasExif_ = !entries.empty();
    entries_ = std::move(entries);
    orientation_ = orientation;
}

void ExifReader::readExifBlock(QByteArrayView tiff) {
    clear();
    if (std::optional<Decoded> d = decodeExifBlock(tiff))
        take(std::move(d->entries), d->orientation);
}

void ExifReader::readJpeg(QByteArrayView file) {
    const JpegHeader header = readJpegHeader(file);
    if (const JpegSegment* app1 = findSegment(header, jpeg_marker::APP1, kExifSignature))
        readExifBlock(app1->payload().sliced(kExifSignature.size()));
}

void ExifReader::readFileImage(QByteArrayView file) {
    clear();
    if (isJpeg(file)) {
        readJpeg(file);
    } else if (std::optional<Decoded> d = decodeTiffFile(file)) {
        take(std::move(d->entries), d->orientation);
    }
}

void ExifReader::readFile(const QString& path) {
    clear();
    static const QStringList kinds = {"jpg", "jpeg", "jpe", "tif", "tiff", "nef"};
    if (!kinds.contains(QFileInfo(path).suffix().toLower()))
        return;
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        QByteArray head = file.read(std::min(file.size(), kFirstJpegRead));
        if (isJpeg(head)) {
            readJpeg(readJpegHead(file, std::move(head)));
        } else if (file.size() <= kMaxFileBytes) {
            const qsizetype done = head.size();
            head.resize(file.size());
            const qint64 got = file.read(head.data() + done, head.size() - done);
            head.resize(done + std::max<qint64>(got, 0));
            readFileImage(head);
        }
    } catch (...) {
        // An allocation for a large file may fail: that file has no EXIF.
        clear();
    }
}

} // namespace bordalys

#pragma GCC diagnostic pop
