#include "exif/raw_metadata.h"

#include "codecs/format_recognition.h"
#include "exif/exiv2_decode.h"

#include <QFile>
#include <QFileInfo>

namespace bordalys {

namespace {
// The picture loader reads no larger file either.
constexpr qint64 kMaxRawFileBytes = qint64(2) << 30;
} // namespace

ContainerMetadata readRawMetadata(QByteArrayView file) {
    RawExif raw = jpegExifOfRaw(file);
    ContainerMetadata m;
    m.format = ContainerFormat::Raw;
    m.exif = std::move(raw.tiff);
    m.xmp = std::move(raw.xmp);
    return m;
}

std::optional<ContainerMetadata> readRawMetadataFile(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !isRawFile(path) || !file.open(QIODevice::ReadOnly) ||
        file.size() == 0 || file.size() > kMaxRawFileBytes)
        return std::nullopt;
    // Mapped, the file costs the pages exiv2 touches, not its size.
    if (const uchar* mapped = file.map(0, file.size()))
        return readRawMetadata(QByteArrayView(reinterpret_cast<const char*>(mapped), file.size()));
    try {
        return readRawMetadata(file.readAll());
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

} // namespace bordalys
