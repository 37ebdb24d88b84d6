#pragma once
// What of a source's XMP the saved copy carries. Phones with a depth effect
// keep the whole unfocused original and its depth map as extended XMP (a
// megabyte and more over dozens of APP1 segments), described by properties of
// the main packet: copied, they would publish the unframed photo inside the
// framed one and put every weight limit out of reach. The copy keeps the main
// packet (keywords, rating, caption, rights) without those properties and
// without its pointer to the extended part, and drops the extended part.

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace bordalys {

// `segments` are APP1 segments one after the other, each whole as stored
// (FF E1, length, signature, packet). Extended XMP segments are left out; a
// main packet without payload properties is kept byte for byte, one with them
// is written again without them, and one that names them but cannot be read
// as XML is left out too.
QByteArray xmpSegmentsForCopy(QByteArrayView segments);

// The main packet (the XML after the signature) without its payload
// properties: itself when it has none, empty when it has some but cannot be
// read as XML.
std::optional<QByteArray> xmpPacketWithoutPayloads(QByteArrayView packet);

} // namespace bordalys
