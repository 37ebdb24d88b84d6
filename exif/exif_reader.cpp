#include "exif/exif_reader.h"

#include "codecs/container_metadata.h"
#include "codecs/format_recognition.h"
#include "codecs/image_formats.h"
#include "codecs/jpeg_segments.h"
#include "exif/exiv2_decode.h"
#include "exif/raw_metadata.h"
#include "settings/text_encoding.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace bordalys {

namespace {

constexpr QByteArrayView kExifSignature("Exif\0\0", 6);
constexpr QByteArrayView kPhotoshopSignature("Photoshop 3.0\0", 14);
// What a JPEG is read in first: its segments are nearly always in it.
constexpr qsizetype kFirstJpegRead = qsizetype(256) << 10;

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
        if (h.complete)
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

// An EXIF segment that the walk could not take because its length runs past
// the end of the file (a file cut short, a length field gone wrong): what it
// holds is all the EXIF the file has.
std::optional<QByteArrayView> cutExifSegment(QByteArrayView file, const JpegHeader& header) {
    if (header.complete)
        return std::nullopt;
    const JpegSegment* last = header.segments.empty() ? nullptr : &header.segments.back();
    const qsizetype at = last ? last->offset + last->bytes.size() : 2;
    const qsizetype payload = at + 4 + kExifSignature.size();
    if (file.size() < payload || uint8_t(file[at]) != 0xFF || uint8_t(file[at + 1]) != jpeg_marker::APP1 ||
        file.sliced(at + 4, kExifSignature.size()) != kExifSignature)
        return std::nullopt;
    const qsizetype declared =
        (uint8_t(file[at + 2]) << 8 | uint8_t(file[at + 3])) - 2 - kExifSignature.size();
    return file.sliced(payload, std::clamp<qsizetype>(declared, 0, file.size() - payload));
}

// A comment segment as one line of the list.
QString commentText(QByteArrayView payload) {
    QByteArray bytes = payload.toByteArray();
    while (bytes.endsWith('\0'))
        bytes.chop(1);
    QString text = decodeSettingsText(bytes);
    for (QChar& c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u' ';
    return text;
}

} // namespace

QString ExifReader::orientationText(int64_t value) {
    return orientationValueText(value);
}

QString ExifReader::orientationText() const {
    return orientation_ ? orientationText(*orientation_) : QString();
}

bool ExifReader::makerNotePresent() const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [](const ExifEntry& e) { return e.group == ExifGroup::MakerNote; });
}

QString ExifReader::tagValue(const QString& name) const {
    for (bool mainGroup : {true, false})
        for (const ExifEntry& e : entries_)
            if ((e.group == ExifGroup::Main) == mainGroup && e.name.compare(name, Qt::CaseInsensitive) == 0)
                return e.text;
    return {};
}

QString ExifReader::value(const QString& key) const {
    for (const ExifEntry& e : entries_)
        if (e.key == key)
            return e.text;
    return {};
}

void ExifReader::clear() {
    *this = ExifReader();
}

void ExifReader::takeExif(DecodedExif d) {
    hasExif_ = true;
    status_ = d.damaged ? kStatusDamaged : kStatusRead;
    bigEndian_ = d.bigEndian;
    entries_ = std::move(d.entries);
    orientation_ = d.orientation;
    flash_ = d.flash;
    thumbnailOffset_ = d.thumbnailOffset.value_or(0);
    thumbnailLength_ = d.thumbnailLength.value_or(0);
}

void ExifReader::readExifBlock(QByteArrayView tiff) {
    clear();
    takeExif(decodeExifBlock(tiff));
}

void ExifReader::readContainerExif(QByteArrayView tiff, bool turnedByDecoder) {
    clear();
    if (tiff.isEmpty()) {
        status_ = kStatusNotExif; // the container holds no EXIF
        return;
    }
    takeExif(decodeExifBlock(tiff));
    if (turnedByDecoder)
        orientation_.reset();
}

void ExifReader::readJpeg(QByteArrayView file) {
    const JpegHeader header = readJpegHeader(file);
    if (const JpegSegment* com = findSegment(header, jpeg_marker::COM))
        comment_ = commentText(com->payload());
    hasIptc_ = findSegment(header, jpeg_marker::APP13, kPhotoshopSignature) != nullptr;
    if (const JpegSegment* app1 = findSegment(header, jpeg_marker::APP1, kExifSignature)) {
        takeExif(decodeExifBlock(app1->payload().sliced(kExifSignature.size())));
    } else if (const std::optional<QByteArrayView> cut = cutExifSegment(file, header)) {
        DecodedExif d = decodeExifBlock(*cut);
        d.damaged = true;
        takeExif(std::move(d));
    } else {
        status_ = kStatusNotExif;
    }
}

void ExifReader::readFileImage(QByteArrayView file) {
    clear();
    if (isJpeg(file)) {
        readJpeg(file);
    } else if (const std::optional<ContainerMetadata> c = readContainerMetadata(file)) {
        readContainerExif(c->exif, c->turnedByDecoder());
    } else if (recognizeRawContent(file)) {
        const ContainerMetadata raw = readRawMetadata(file);
        readContainerExif(raw.exif, raw.turnedByDecoder());
    } else if (std::optional<DecodedExif> d = decodeTiffFile(file, kMaxFileBytes)) {
        takeExif(std::move(*d));
    } else {
        status_ = kStatusNotExif;
    }
}

void ExifReader::readFile(const QString& path) {
    clear();
    const QFileInfo info(path);
    fileName_ = info.fileName();
    if (!info.isFile())
        return;
    fileSize_ = info.size();
    fileDate_ = info.lastModified();
    static const QStringList kinds = {"jpg",  "jpeg", "jpe",  "tif",  "tiff", "heic",
                                      "heif", "hif",  "avif", "webp", "jxl"};
    const bool raw = isRawFileName(path);
    if (!raw && !kinds.contains(info.suffix().toLower())) {
        status_ = kStatusNotExif;
        return;
    }
    const ExifReader fileOnly = *this;
    if (raw) {
        // Raw files are read mapped, whatever their size; only exiv2's walk
        // of their directories touches them.
        const std::optional<ContainerMetadata> m = readRawMetadataFile(path);
        if (m)
            readContainerExif(m->exif, m->turnedByDecoder());
        else
            status_ = kStatusNotExif;
        fileName_ = fileOnly.fileName_;
        fileSize_ = fileOnly.fileSize_;
        fileDate_ = fileOnly.fileDate_;
        return;
    }
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        QByteArray head = file.read(std::min(file.size(), kFirstJpegRead));
        if (isJpeg(head)) {
            readFileImage(readJpegHead(file, std::move(head)));
        } else if (file.size() <= kMaxFileBytes) {
            const qsizetype done = head.size();
            head.resize(file.size());
            const qint64 got = file.read(head.data() + done, head.size() - done);
            head.resize(done + std::max<qint64>(got, 0));
            readFileImage(head);
        } else {
            readFileImage({}); // a TIFF too large to read whole is not read in part
        }
    } catch (...) {
        // An allocation for a large file may fail: that file has no EXIF we can read.
        readFileImage({});
    }
    fileName_ = fileOnly.fileName_;
    fileSize_ = fileOnly.fileSize_;
    fileDate_ = fileOnly.fileDate_;
}

} // namespace bordalys
