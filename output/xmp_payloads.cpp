/*
 * Walks a run of segments by their length fields and keeps those that open with the main XMP
 * signature. A plain byte search then decides the route: a packet without a payload name is copied
 * untouched, the others go through an XML reader feeding a writer that skips the unwanted names. A
 * packet that fails to parse, or comes out too long for one segment, is left out whole.
 */
#include "output/xmp_payloads.h"

#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <array>

namespace bordalys {
namespace {

// The explicit 29 takes in the zero byte that ends the signature, which a length taken from a C
// string would lose.
constexpr QByteArrayView kXmpSignature("http://ns.adobe.com/xap/1.0/\0", 29);
constexpr qsizetype kMaxSegmentLength = 0xFFFF;

// The namespaces whose properties only describe a payload: the original
// image, the depth map, and the directory of the items appended to the file
// (the item namespace lies under the container's).
constexpr std::array<QStringView, 3> kPayloadNamespaces = {
    u"http://ns.google.com/photos/1.0/image/",
    u"http://ns.google.com/photos/1.0/depthmap/",
    u"http://ns.google.com/photos/1.0/container/",
};
constexpr QStringView kNoteNamespace = u"http://ns.adobe.com/xmp/note/";
constexpr QStringView kHasExtended = u"HasExtendedXMP";

bool isPayloadNamespace(QStringView uri) {
    for (QStringView ns : kPayloadNamespaces)
        if (uri.startsWith(ns))
            return true;
    return false;
}

// Serves elements and attributes alike, since XMP may write a simple property either way. Other
// names of the note namespace stay.
bool isDropped(QStringView uri, QStringView name) {
    return isPayloadNamespace(uri) || (uri == kNoteNamespace && name == kHasExtended);
}

// A packet none of whose bytes name a payload namespace or the pointer is
// copied as it stands, without being parsed.
bool namesPayloads(QByteArrayView packet) {
    // A hit inside ordinary text only costs a rewrite, as isDropped() decides by the resolved
    // namespace.
    if (packet.contains(QByteArrayView("HasExtendedXMP")))
        return true;
    for (QStringView ns : kPayloadNamespaces)
        if (packet.contains(ns.toUtf8()))
            return true;
    return false;
}

QByteArray rewritten(QByteArrayView packet, bool& ok) {
    QXmlStreamReader in(packet.toByteArray());
    QByteArray out;
    QXmlStreamWriter w(&out);
    while (!in.atEnd()) {
        switch (in.readNext()) {
        case QXmlStreamReader::StartDocument:
            // The reader reports StartDocument even without an XML declaration; the version is
            // then empty and none is added.
            if (!in.documentVersion().isEmpty())
                w.writeStartDocument(in.documentVersion().toString());
            break;
        case QXmlStreamReader::StartElement:
            if (isDropped(in.namespaceUri(), in.name())) {
                // Reads through the matching end tag, so the EndElement case never sees it and the
                // writer's elements stay balanced.
                in.skipCurrentElement();
                break;
            }
            w.writeStartElement(in.qualifiedName().toString());
            // Qualified names are written as plain text, so their prefixes must be declared by
            // hand. A payload declaration can go because the elements and attributes in its
            // namespace go too.
            for (const QXmlStreamNamespaceDeclaration& d : in.namespaceDeclarations())
                if (!isPayloadNamespace(d.namespaceUri()))
                    w.writeAttribute(d.prefix().isEmpty() ? QStringLiteral("xmlns")
                                                          : QStringLiteral("xmlns:") + d.prefix().toString(),
                                     d.namespaceUri().toString());
            for (const QXmlStreamAttribute& a : in.attributes())
                if (!isDropped(a.namespaceUri(), a.name()))
                    w.writeAttribute(a.qualifiedName().toString(), a.value().toString());
            break;
        case QXmlStreamReader::EndElement:
            w.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            if (in.isCDATA())
                w.writeCDATA(in.text().toString());
            else
                w.writeCharacters(in.text().toString());
            break;
        case QXmlStreamReader::Comment:
            w.writeComment(in.text().toString());
            break;
        case QXmlStreamReader::ProcessingInstruction:
            w.writeProcessingInstruction(in.processingInstructionTarget().toString(),
                                         in.processingInstructionData().toString());
            break;
        case QXmlStreamReader::EntityReference:
            w.writeEntityReference(in.name().toString());
            break;
        // An Invalid token lands here and makes atEnd() true; hasError() then reports it below.
        default:
            break;
        }
    }
    ok = !in.hasError() && !w.hasError();
    return out;
}

// The length counts its own two bytes but not the marker: a payload of 1029 bytes gives 1031,
// stored as 04 07, in a segment of 1033. The caller keeps it within 16 bits.
QByteArray app1(QByteArrayView payload) {
    const qsizetype length = payload.size() + 2;
    QByteArray s;
    s.reserve(length + 2);
    s += char(0xFF);
    s += char(0xE1);
    s += char(length >> 8);
    s += char(length & 0xFF);
    s += payload;
    return s;
}

} // namespace

std::optional<QByteArray> xmpPacketWithoutPayloads(QByteArrayView packet) {
    if (!namesPayloads(packet))
        return packet.toByteArray();
    bool ok = false;
    QByteArray out = rewritten(packet, ok);
    // After an error `out` may hold half a packet, so it must not be returned.
    if (!ok)
        return std::nullopt;
    return out;
}

QByteArray xmpSegmentsForCopy(QByteArrayView segments) {
    QByteArray out;
    for (qsizetype at = 0; at + 4 <= segments.size();) {
        const qsizetype length = uint8_t(segments[at + 2]) << 8 | uint8_t(segments[at + 3]);
        // A length under 2 would not cover its own field, and sliced(4) below relies on it. The
        // walk stops there, keeping what was already gathered.
        if (length < 2 || at + 2 + length > segments.size())
            break;
        const QByteArrayView segment = segments.sliced(at, 2 + length);
        at += 2 + length;
        const QByteArrayView payload = segment.sliced(4);
        if (!payload.startsWith(kXmpSignature))
            continue; // extended XMP ("http://ns.adobe.com/xmp/extension/")
        const QByteArrayView packet = payload.sliced(kXmpSignature.size());
        if (!namesPayloads(packet)) {
            out += segment;
            continue;
        }
        const std::optional<QByteArray> kept = xmpPacketWithoutPayloads(packet);
        // Leaves at most 65504 bytes for the packet (65535 - 29 - 2).
        if (kept && kXmpSignature.size() + kept->size() + 2 <= kMaxSegmentLength)
            out += app1(kXmpSignature.toByteArray() + *kept);
    }
    return out;
}

} // namespace bordalys
