#pragma once
// HEIF/HEIC and AVIF photos through libheif (HEVC through libde265, AV1
// through dav1d or libaom).

#include "codecs/container_metadata.h"
#include "image/decode_limits.h"

#include <QByteArrayView>
#include <QImage>
#include <QString>
#include <QStringList>

namespace bordalys {

// Decodes the primary image of a whole file held in memory into
// Format_ARGB32, 8 bits a channel (deeper pictures are scaled down by
// libheif), alpha straight as the other kinds give it. libheif applies the
// file's own transformations (irot, imir, clap), so the size checked against
// the budget, before any pixel is decoded, is the size as shown. `kind` names
// the file in messages ("HEIF", "AVIF"). Throws Error (French message with
// libheif's reason).
QImage decodeHeif(QByteArrayView data, const QString& kind, const DecodeLimits& limits);

// For a glance (the open dialog's preview): the thumbnail the file embeds
// (phones store one), else the primary image, each within `limits`; a null
// image when neither can be had. Never throws.
QImage decodeHeifPreview(QByteArrayView data, const DecodeLimits& limits);

// The names (with versions) of libheif's decoders for the compression of
// that kind: HEVC for "heif", AV1 for "avif"; empty when it has none.
QStringList heifDecoderNames(const QString& codec);

// The primary image's EXIF block (libheif's "Exif" metadata, its 4-byte
// offset first), colour profile (an ICC one, else the nclx colour
// description) and XMP ("mime" metadata of type application/rdf+xml).
// Never throws: a file libheif cannot read lends nothing.
ContainerBlocks readHeifBlocks(QByteArrayView data);

} // namespace bordalys
