/*
 * Collects the EXIF, ICC, XMP and nclx data of HEIF, AVIF, WebP and JPEG XL files. The format
 * recognized from the content picks the block reader, and tiffStructureOf then reduces the EXIF
 * block to its bare TIFF structure. No value means no readable container; an empty exif means a
 * container without usable EXIF.
 */
#include "codecs/container_metadata.h"

#include "codecs/heif_decoder.h"
#include "codecs/jxl_decoder.h"
#include "codecs/webp_decoder.h"

#include <QFile>
#include <QFileInfo>

namespace bordalys {

namespace {

// The length is explicit because the signature ends in zero bytes.
constexpr QByteArrayView kExifSignature("Exif\0\0", 6);

// The two byte orders of TIFF: "II" little-endian, "MM" big-endian.
bool startsWithTiffHeader(QByteArrayView b) {
    return b.startsWith(QByteArrayView("II*\0", 4)) || b.startsWith(QByteArrayView("MM\0*", 4));
}

// The picture loader reads no larger file either.
constexpr qint64 kMaxContainerFileBytes = qint64(2) << 30;

} // namespace

QByteArray tiffStructureOf(ContainerFormat format, QByteArrayView block) {
    QByteArrayView rest = block;
    if (format == ContainerFormat::Heif || format == ContainerFormat::Avif ||
        format == ContainerFormat::JpegXl) {
        // The offset counts from the end of its own four bytes.
        if (rest.size() < 4)
            return {};
        const quint32 offset = quint32(uint8_t(rest[0])) << 24 | quint32(uint8_t(rest[1])) << 16 |
                               quint32(uint8_t(rest[2])) << 8 | uint8_t(rest[3]);
        rest = rest.sliced(4);
        // Checked before slicing, which must stay within the view.
        if (offset > quint32(rest.size()))
            return {};
        // Writers disagree on whether the offset counts "Exif\0\0": both read.
        const QByteArrayView at = rest.sliced(offset);
        // With "Exif\0\0" first, offset 6 lands on the TIFF header and offset 0 on the signature,
        // removed below. If neither is found there, the data right after the offset field is
        // tried.
        rest = startsWithTiffHeader(at) || at.startsWith(kExifSignature) ? at : rest;
    }
    if (rest.startsWith(kExifSignature))
        rest = rest.sliced(kExifSignature.size());
    if (!startsWithTiffHeader(rest) || rest.size() > kMaxContainerExifBytes)
        return {};
    // A copy, since the block may view memory that goes away.
    return rest.toByteArray();
}

std::optional<ContainerMetadata> readContainerMetadata(QByteArrayView file) {
    ContainerMetadata m;
    m.format = recognizeContainerFormat(file);
    ContainerBlocks blocks;
    switch (m.format) {
    case ContainerFormat::Heif:
    case ContainerFormat::Avif:
        blocks = readHeifBlocks(file);
        break;
    case ContainerFormat::WebP:
        blocks = readWebpBlocks(file);
        break;
    case ContainerFormat::JpegXl:
        blocks = readJxlBlocks(file);
        break;
    case ContainerFormat::Raw: // not a container's content
    case ContainerFormat::None:
        return std::nullopt;
    }
    m.exif = tiffStructureOf(m.format, blocks.exif);
    m.icc = std::move(blocks.icc);
    m.xmp = std::move(blocks.xmp);
    m.nclx = blocks.nclx;
    return m;
}

std::optional<ContainerMetadata> readContainerMetadataFile(const QString& path) {
    QFile file(path);
    // An empty file is refused here, as there is nothing to map.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly) || file.size() == 0 ||
        file.size() > kMaxContainerFileBytes)
        return std::nullopt;
    // peek leaves the position at the start, so readAll below still gets the whole file.
    if (recognizeContainerFormat(file.peek(kRecognitionBytes)) == ContainerFormat::None)
        return std::nullopt;
    // Mapped, the file costs the pages the walk touches; where mapping is
    // refused, it is read.
    if (const uchar* mapped = file.map(0, file.size()))
        return readContainerMetadata(QByteArrayView(reinterpret_cast<const char*>(mapped), file.size()));
    // The copy can reach 2 GiB; running out of memory counts as no metadata.
    try {
        return readContainerMetadata(file.readAll());
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

} // namespace bordalys
