#pragma once
// The metadata of a HEIF, WebP or JPEG XL source in the JPEG segments the
// saved file carries it in, so that it goes through the same splice (and the
// same EXIF patch) as a JPEG source's.

#include "codecs/container_metadata.h"
#include "output/metadata_splice.h"

namespace bordalys {

// The EXIF as one APP1 "Exif\0\0" segment, the colour profile as APP2
// "ICC_PROFILE\0" chunks (at most 255 of 65519 bytes), the XMP packet as one
// APP1 segment. What a JPEG cannot hold is left out: a packet of XMP larger
// than one segment, a profile larger than 255 chunks.
SourceMetadata jpegSegmentsOf(const ContainerMetadata& container);

// A colour profile as APP2 "ICC_PROFILE\0" chunks; empty for an empty
// profile or one larger than 255 chunks.
QByteArray iccProfileSegments(QByteArrayView profile);

} // namespace bordalys
