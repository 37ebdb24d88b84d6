#pragma once
// Integers as file formats store them, for fixtures built byte by byte.

#include <QByteArray>
#include <QtEndian>
#include <cstdint>

namespace bordalys::test {

inline QByteArray le16(int v) {
    QByteArray b(2, '\0');
    qToLittleEndian<quint16>(quint16(v), b.data());
    return b;
}
inline QByteArray le32(uint32_t v) {
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(v, b.data());
    return b;
}
inline QByteArray be16(int v) {
    QByteArray b(2, '\0');
    qToBigEndian<quint16>(quint16(v), b.data());
    return b;
}
inline QByteArray be32(uint32_t v) {
    QByteArray b(4, '\0');
    qToBigEndian<quint32>(v, b.data());
    return b;
}

} // namespace bordalys::test
