/*
 * Picks a reader by the file's leading bytes, walks that format's structure to its ICC profile and
 * returns the bytes as a QByteArray of their own. The JPEG, PNG, TIFF and Photoshop readers share
 * no state and answer with an empty array when the profile is absent or malformed. The two colour
 * functions wrap that result in a ColourProfile, asking the container reader first because it can
 * also supply nclx code points.
 */
#include "codecs/embedded_profile.h"

#include "codecs/container_metadata.h"
#include "codecs/jpeg_segments.h"
#include "codecs/picture_loader.h"
#include "codecs/tiff_directory.h"
#include "colour/colour_transform.h"
#include "util/byte_cursor.h"

#include <QFile>
#include <zlib.h>

#include <array>

namespace bordalys {

namespace {

constexpr qsizetype kMaxProfileBytes = kMaxContainerBlockBytes;

// The chunks carry their number (1-based) and the count: they are put back
// in that order, and a profile with a chunk missing or doubled is none.
QByteArray jpegProfile(QByteArrayView file) {
    static constexpr QByteArrayView kIcc("ICC_PROFILE\0", 12);
    const JpegHeader h = readJpegHeader(file);
    // Indexed directly by the chunk's one-byte number, so 1 to 255 fit without a bounds check and
    // slot 0 stays unused.
    std::array<QByteArrayView, 256> chunks{};
    int count = 0;
    for (const JpegSegment& s : h.segments) {
        const QByteArrayView p = s.payload();
        if (s.marker != jpeg_marker::APP2 || !p.startsWith(kIcc) || p.size() < kIcc.size() + 2)
            continue;
        const int number = uint8_t(p[kIcc.size()]);
        const int total = uint8_t(p[kIcc.size() + 1]);
        // The null test tells an unseen slot from a chunk whose data is empty: the latter still
        // points into the file, so it counts as present.
        if (number == 0 || number > total || (count != 0 && total != count) || !chunks[number].isNull())
            return {};
        count = total;
        chunks[number] = p.sliced(kIcc.size() + 2);
    }
    QByteArray icc;
    // With no chunk found, count is 0 and the result is empty. No size check is needed: 255 chunks
    // of at most 65519 bytes make 16,707,345, under 16 MiB.
    for (int i = 1; i <= count; ++i) {
        if (chunks[i].isNull())
            return {};
        icc += chunks[i];
    }
    return icc;
}

QByteArray inflated(QByteArrayView compressed) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return {};
    QByteArray out;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    z.avail_in = uInt(compressed.size());
    int status = Z_OK;
    while (status == Z_OK) {
        // Caps what a small compressed chunk can expand to. A stream that has filled the limit
        // without reporting its end is refused.
        if (out.size() >= kMaxProfileBytes) {
            status = Z_BUF_ERROR;
            break;
        }
        const qsizetype done = out.size();
        // The buffer grows 4096, 8192, 16384 and so on. Truncated input leaves inflate unable to
        // progress, which returns Z_BUF_ERROR and ends the loop.
        out.resize(std::min(kMaxProfileBytes, std::max<qsizetype>(4096, done * 2)));
        z.next_out = reinterpret_cast<Bytef*>(out.data() + done);
        z.avail_out = uInt(out.size() - done);
        status = inflate(&z, Z_NO_FLUSH);
        out.resize(out.size() - z.avail_out);
    }
    inflateEnd(&z);
    return status == Z_STREAM_END ? out : QByteArray();
}

// iCCP: the profile's name (1 to 79 bytes), a zero, the method (0, zlib),
// the compressed profile. Only chunks before the image data count.
QByteArray pngProfile(QByteArrayView file) {
    ByteCursor c(file, QString(), ByteOrder::BigEndian);
    try {
        c.skip(8);
        // Twelve bytes is the smallest chunk: length, type and CRC around no data.
        while (c.remaining() >= 12) {
            const uint32_t length = c.u32be();
            const QByteArrayView type = c.bytes(4);
            const QByteArrayView data = c.bytes(length);
            c.skip(4); // CRC
            if (type == "IDAT" || type == "IEND")
                return {};
            if (type == "iCCP") {
                const qsizetype nul = data.indexOf('\0');
                // For a 4-byte name, the zero is at 4, the method at 5 and the stream starts at 6.
                // An index below 1 means no zero or an empty name.
                if (nul < 1 || nul + 2 > data.size() || data[nul + 1] != 0)
                    return {};
                return inflated(data.sliced(nul + 2));
            }
        }
    } catch (const Error&) {
    }
    return {};
}

QByteArray tiffProfile(QByteArrayView file) {
    constexpr uint16_t kIccTag = 34675;
    const std::optional<TiffStructure> tiff = TiffStructure::open(file);
    if (!tiff)
        return {};
    const std::optional<TiffDirectory> first = tiff->directory(tiff->firstDirectory());
    if (!first)
        return {};
    for (const TiffEntry& e : first->entries) {
        // Values of four bytes or fewer sit in the entry itself, so only a larger count makes the
        // value field an offset.
        if (e.tag != kIccTag || tiffTypeSize(e.type) != 1 || e.count <= 4 || e.count > kMaxProfileBytes)
            continue;
        const int64_t at = tiff->u32At(e.valueField());
        // Must precede sliced(), which does not accept a range outside the view.
        if (!tiff->fits(at, e.count))
            return {};
        return file.sliced(at, e.count).toByteArray();
    }
    return {};
}

// After the 26-byte header, the colour mode data, then the image resources,
// each section after its 4-byte length.
QByteArray psdProfile(QByteArrayView file) {
    constexpr uint16_t kIccResource = 1039;
    ByteCursor c(file, QString(), ByteOrder::BigEndian);
    try {
        c.skip(26);
        c.skip(c.u32be());
        ByteCursor resources = c.sub(c.u32be());
        while (resources.remaining() >= 12) {
            resources.skip(4); // "8BIM"
            const uint16_t id = resources.u16be();
            const int nameLength = resources.u8();
            // The length byte and name together take an even number of bytes: a 3-byte name skips
            // 3, a 4-byte name 5, an empty one 1.
            resources.skip(nameLength + ((nameLength + 1) % 2));
            const uint32_t size = resources.u32be();
            const QByteArrayView data = resources.bytes(size);
            if (size % 2)
                resources.skip(1);
            if (id == kIccResource)
                return size <= kMaxProfileBytes ? data.toByteArray() : QByteArray();
        }
    } catch (const Error&) {
    }
    return {};
}

} // namespace

QByteArray embeddedIccProfile(QByteArrayView file) {
    if (file.startsWith("\xFF\xD8"))
        return jpegProfile(file);
    if (file.startsWith("\x89PNG\r\n\x1A\n"))
        return pngProfile(file);
    if (file.startsWith(QByteArrayView("II*\0", 4)) || file.startsWith(QByteArrayView("MM\0*", 4)))
        return tiffProfile(file);
    if (file.startsWith("8BPS"))
        return psdProfile(file);
    if (const std::optional<ContainerMetadata> m = readContainerMetadata(file))
        return m->icc.size() <= kMaxProfileBytes ? m->icc : QByteArray();
    return {};
}

ColourProfile photoColourProfile(QByteArrayView file) {
    if (recognizeContainerFormat(file) != ContainerFormat::None) {
        const std::optional<ContainerMetadata> m = readContainerMetadata(file);
        if (!m)
            return {};
        // An ICC profile takes precedence over nclx when the container has both.
        if (!m->icc.isEmpty())
            return {m->icc};
        if (m->nclx)
            return {iccFromNclx(*m->nclx)};
        return {};
    }
    return {embeddedIccProfile(file)};
}

ColourProfile fileColourProfile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0 || file.size() > kMaxPictureFileBytes)
        return {};
    // The mapping ends when file is destroyed on return, so the profile must not keep a view into
    // it.
    if (const uchar* mapped = file.map(0, file.size()))
        return photoColourProfile(QByteArrayView(reinterpret_cast<const char*>(mapped), file.size()));
    return {};
}

} // namespace bordalys
