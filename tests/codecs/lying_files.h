/*
 * Builds small files in memory whose headers can claim a huge picture: greyStripTiff lays out a
 * little-endian TIFF through putLittle, and putBig serves big-endian fields.
 */
#pragma once
// Pieces of the files whose header claims more than they hold.

#include <QByteArray>
#include <QtEndian>

#include <vector>

// Overwrites bytes in place and never grows the array: at + sizeof(T) must lie within its size.
template <typename T> void putBig(QByteArray& d, qsizetype at, T v) {
    qToBigEndian(v, reinterpret_cast<uchar*>(d.data()) + at);
}
template <typename T> void putLittle(QByteArray& d, qsizetype at, T v) {
    qToLittleEndian(v, reinterpret_cast<uchar*>(d.data()) + at);
}

// A grey TIFF whose one uncompressed strip of `stripBytes` bytes claims
// width x height pixels.
inline QByteArray greyStripTiff(quint32 width, quint32 height, quint32 stripBytes) {
    struct Entry {
        quint16 tag, type;
        quint32 value;
    };
    const std::vector<Entry> entries{{256, 4, width}, {257, 4, height}, {258, 3, 8},
                                     {259, 3, 1},     {262, 3, 1},      {273, 4, 0},
                                     {277, 3, 1},     {278, 4, height}, {279, 4, stripBytes}};
    // Header 8, entry count 2, nine entries of 12 and the next-directory offset 4: the strip
    // starts at byte 122.
    const quint32 dataAt = 8 + 2 + quint32(entries.size()) * 12 + 4;
    QByteArray tiff("II*\0", 4);
    tiff.resize(dataAt + stripBytes, '\0');
    putLittle<quint32>(tiff, 4, 8);
    putLittle<quint16>(tiff, 8, quint16(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const qsizetype at = 10 + qsizetype(i) * 12;
        putLittle(tiff, at, entries[i].tag);
        putLittle(tiff, at + 2, entries[i].type);
        putLittle<quint32>(tiff, at + 4, 1);
        // Type 3 is a 16-bit value, stored in the first two bytes of the four-byte field; the rest
        // stays zero. Tag 273, the strip's offset, gets dataAt instead of its placeholder 0.
        if (entries[i].type == 3)
            putLittle<quint16>(tiff, at + 8, quint16(entries[i].value));
        else
            putLittle<quint32>(tiff, at + 8, entries[i].tag == 273 ? dataAt : entries[i].value);
    }
    return tiff;
}
