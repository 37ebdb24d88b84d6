/*
 * Builds in memory the flat test picture and the DNG bytes made from it. makeDng samples a scene
 * into a one-channel mosaic, describes it in two lists of entries and hands everything to
 * writeTiff, which alone knows the layout of the file. The small helpers pair little-endian bytes
 * with their TIFF type and count. Offsets are worked out before any directory is written, so the
 * parts must stay in the order header, first directory, EXIF directory, long values, mosaic.
 */
#include "raw_files.h"

#include <QtEndian>
#include <cstring>
#include <vector>

namespace bordalys::test {
namespace {

// A little-endian TIFF written in one pass: each directory's entries sorted
// by tag, values longer than four bytes after all the directories.
struct Entry {
    quint16 tag, type;
    // Counted in elements of the type, not in bytes: nine rationals have count 9 and 72 bytes of
    // value.
    quint32 count;
    QByteArray value;
};

QByteArray le16(quint16 v) {
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
QByteArray le32(quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
Entry shorts(quint16 tag, std::initializer_list<quint16> values) {
    QByteArray b;
    for (quint16 v : values)
        b += le16(v);
    return {tag, 3, quint32(values.size()), b};
}
Entry longs(quint16 tag, quint32 value) {
    return {tag, 4, 1, le32(value)};
}
Entry bytes(quint16 tag, std::initializer_list<quint8> values) {
    QByteArray b;
    for (quint8 v : values)
        b += char(v);
    return {tag, 1, quint32(values.size()), b};
}
Entry ascii(quint16 tag, const char* text) {
    // TIFF counts the closing NUL as text: "Canon" has count 6 and, over four bytes, is stored
    // outside its entry.
    const QByteArray b(text, qsizetype(std::strlen(text)) + 1);
    return {tag, 2, quint32(b.size()), b};
}
// RATIONAL (5) or SRATIONAL (10) with that denominator.
Entry rationals(quint16 tag, quint16 type, std::initializer_list<double> values, int denominator) {
    QByteArray b;
    // 3.2404542 over 10000 becomes 32405/10000. The cast through qint32 keeps a negative
    // numerator's two's complement bits, which type 10 reads as signed.
    for (double v : values)
        b += le32(quint32(qint32(qRound(v * denominator)))) + le32(quint32(denominator));
    return {tag, type, quint32(values.size()), b};
}

// The directories in order, the first pointing at the second through the
// EXIF pointer (tag 34665), which the caller leaves out; then `data` (the
// strip), whose offset fills tag 273.
QByteArray writeTiff(std::vector<Entry> first, std::vector<Entry> exif, const QByteArray& data) {
    // Both pointers go in as zeros before the directories are measured, because the offsets depend
    // on the number of entries. Filling in four bytes later moves nothing.
    first.push_back(longs(34665, 0));
    first.push_back(longs(273, 0));
    const auto byTag = [](const Entry& a, const Entry& b) { return a.tag < b.tag; };
    std::sort(first.begin(), first.end(), byTag);
    std::sort(exif.begin(), exif.end(), byTag);
    // A directory is a 2-byte count, 12 bytes an entry and a 4-byte link. Without a profile,
    // makeDng's 23 entries and the two pointers put the EXIF directory at 8 + 2 + 300 + 4 = 314,
    // and the long values at 368.
    const quint32 firstAt = 8, exifAt = firstAt + 2 + 12 * quint32(first.size()) + 4;
    quint32 valuesAt = exifAt + 2 + 12 * quint32(exif.size()) + 4;
    quint32 valuesSize = 0;
    // Must count exactly what the writing loop puts in `values`, padding included, or tag 273
    // would miss the mosaic.
    for (const auto* dir : {&first, &exif})
        for (const Entry& e : *dir)
            if (e.value.size() > 4)
                valuesSize += quint32(e.value.size() + (e.value.size() & 1));
    const quint32 dataAt = valuesAt + valuesSize;
    QByteArray out = QByteArray("II*\0", 4) + le32(firstAt);
    QByteArray values;
    for (const auto* dir : {&first, &exif}) {
        out += le16(quint16(dir->size()));
        for (const Entry& e : *dir) {
            QByteArray value = e.tag == 34665 ? le32(exifAt) : e.tag == 273 ? le32(dataAt) : e.value;
            out += le16(e.tag) + le16(e.type) + le32(e.count);
            if (value.size() <= 4) {
                out += value + QByteArray(4 - value.size(), '\0');
            } else {
                out += le32(valuesAt + quint32(values.size()));
                values += value;
                if (value.size() & 1)
                    values += '\0';
            }
        }
        // No next directory: the EXIF one is reached through its pointer, not as a second picture.
        out += le32(0);
    }
    return out + values + data;
}

} // namespace

QImage rawScene() {
    QImage scene(96, 64, QImage::Format_RGB32);
    const QRgb quadrants[] = {qRgb(200, 20, 20), qRgb(20, 200, 20), qRgb(20, 20, 200), qRgb(120, 120, 120)};
    for (int y = 0; y < scene.height(); ++y)
        for (int x = 0; x < scene.width(); ++x)
            scene.setPixel(x, y, quadrants[(y >= 32) * 2 + (x >= 48)]);
    return scene;
}

QByteArray makeDng(const QImage& scene, int orientation, const QByteArray& icc) {
    const quint32 w = quint32(scene.width()), h = quint32(scene.height());
    QByteArray mosaic;
    mosaic.reserve(qsizetype(w * h * 2));
    for (quint32 y = 0; y < h; ++y)
        for (quint32 x = 0; x < w; ++x) {
            const QRgb p = scene.pixel(int(x), int(y));
            // R G / G B
            const int value =
                y % 2 == 0 ? (x % 2 == 0 ? qRed(p) : qGreen(p)) : (x % 2 == 0 ? qGreen(p) : qBlue(p));
            // 257 stretches 8 bits over 16: 200 becomes 51400 and 255 becomes 65535, the white
            // level in tag 50717.
            mosaic += le16(quint16(value * 257));
        }
    // XYZ (D65) to linear sRGB: the camera sees in sRGB's primaries.
    std::vector<Entry> first{
        longs(254, 0),
        longs(256, w),
        longs(257, h),
        shorts(258, {16}),
        shorts(259, {1}),
        shorts(262, {32803}),
        ascii(271, RawCamera::make),
        ascii(272, RawCamera::model),
        shorts(274, {quint16(orientation)}),
        shorts(277, {1}),
        longs(278, h),
        longs(279, w * h * 2),
        shorts(284, {1}),
        ascii(306, RawCamera::date),
        shorts(33421, {2, 2}),
        bytes(33422, {0, 1, 1, 2}),
        bytes(50706, {1, 4, 0, 0}),
        bytes(50707, {1, 1, 0, 0}),
        ascii(50708, RawCamera::model),
        longs(50717, 65535),
        rationals(50721, 10,
                  {3.2404542, -1.5371385, -0.4985314, -0.9692660, 1.8760108, 0.0415560, 0.0556434, -0.2040259,
                   1.0572252},
                  10000),
        rationals(50728, 5, {1, 1, 1}, 1),
        shorts(50778, {21}),
    };
    // Type 7 is undefined bytes, so the count is the length. Adding it last is fine, as writeTiff
    // sorts.
    if (!icc.isEmpty())
        first.push_back({34675, 7, quint32(icc.size()), icc});
    const std::vector<Entry> exif{
        rationals(33434, 5, {1.0 / 250}, 250000),
        rationals(33437, 5, {RawCamera::fNumber}, 10),
        shorts(34855, {quint16(RawCamera::iso)}),
        ascii(36867, RawCamera::date),
    };
    return writeTiff(first, exif, mosaic);
}

} // namespace bordalys::test
