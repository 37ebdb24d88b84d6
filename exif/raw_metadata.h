#pragma once
// A camera raw file's metadata in the shape of a container's
// (codecs/container_metadata.h): its EXIF as one JPEG segment carries it and
// its XMP, for the EXIF list and the saved copy. LibRaw turns the picture by
// the raw's orientation, so the EXIF Orientation turns nothing more.

#include "codecs/container_metadata.h"

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace bordalys {

// Whatever exiv2 reads of the raw in memory (possibly nothing); never throws.
ContainerMetadata readRawMetadata(QByteArrayView file);

// The same for a file on disk, mapped rather than read; nullopt when it is no
// raw file (isRawFile), cannot be opened or is larger than the picture
// loader would read.
std::optional<ContainerMetadata> readRawMetadataFile(const QString& path);

} // namespace bordalys
