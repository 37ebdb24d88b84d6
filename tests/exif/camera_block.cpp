#include "camera_block.h"

#include "exif_fixtures.h"

#include <algorithm>
#include <stdexcept>

namespace exif_test {

namespace {

struct Tag {
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    QByteArray value; // already in the block's byte order
};

class Encoder {
public:
    explicit Encoder(bool be) : be_(be) {}
    QByteArray u16(uint16_t v) const { return TiffBytes(be_).u16(v).bytes(); }
    QByteArray u32(uint32_t v) const { return TiffBytes(be_).u32(v).bytes(); }
    Tag shortTag(uint16_t tag, uint16_t v) const { return {tag, type::Short, 1, u16(v)}; }
    Tag longTag(uint16_t tag, uint32_t v) const { return {tag, type::Long, 1, u32(v)}; }
    Tag rational(uint16_t tag, uint32_t n, uint32_t d) const {
        return {tag, type::Rational, 1, u32(n) + u32(d)};
    }
    Tag ascii(uint16_t tag, const QByteArray& text) const {
        return {tag, type::Ascii, uint32_t(text.size() + 1), text + '\0'};
    }

private:
    bool be_;
};

// One directory of values of at most four bytes each (so that it reads the
// same wherever it lies), in the given order.
QByteArray inlineDirectory(bool be, const std::vector<Tag>& tags) {
    TiffBytes t(be);
    t.u16(uint16_t(tags.size()));
    for (const Tag& tag : tags) {
        if (tag.value.size() > 4)
            throw std::logic_error("maker note values must be inline");
        t.u16(tag.tag).u16(tag.type).u32(tag.count).raw(tag.value + QByteArray(4 - tag.value.size(), '\0'));
    }
    return t.u32(0).bytes();
}

// A Canon note whose ImageType string lay after it, at an offset that now
// points far past the block.
QByteArray movedCanonNote(bool be) {
    const Encoder e(be);
    TiffBytes t(be);
    t.u16(2).u16(0x0006).u16(type::Ascii).u32(32).u32(0x00FFFF00);
    const Tag fileNumber = e.longTag(0x0008, 1171771);
    t.u16(fileNumber.tag).u16(fileNumber.type).u32(fileNumber.count).raw(fileNumber.value);
    return t.u32(0).bytes();
}

QByteArray makerNote(Maker maker, bool be, bool moved) {
    const Encoder e(be);
    if (moved && maker == Maker::Canon)
        return movedCanonNote(be);
    switch (maker) {
    case Maker::None:
        return {};
    case Maker::Canon: // a plain directory; FileNumber and ModelID
        return inlineDirectory(be, {e.longTag(0x0008, 1171771), e.longTag(0x0010, 0x01580000)});
    case Maker::Fujifilm: { // "FUJIFILM", the directory's offset from the note's start, always Intel order
        const Encoder le(false);
        return QByteArray("FUJIFILM") + le.u32(12) +
               inlineDirectory(false, {le.shortTag(0x1001, 3), le.shortTag(0x1002, 0)});
    }
    case Maker::Olympus: // the old layout: "OLYMP\0", a version, the directory
        return QByteArray("OLYMP\0\x01\0", 8) +
               inlineDirectory(be, {e.shortTag(0x0201, 2), e.shortTag(0x0202, 0)});
    case Maker::Sony:
        return QByteArray("SONY DSC \0\0\0", 12) +
               inlineDirectory(be, {e.shortTag(0xb041, 0), e.shortTag(0xb047, 1)});
    }
    return {};
}

// Lays out the directories one after the other from offset 8, each value of
// more than four bytes in a data area after its directory.
class Layout {
public:
    explicit Layout(bool be) : out_(be) { out_.header(8); }

    // Writes a directory at the current end and returns its offset;
    // `valueOffsets` receives where each entry's value field lies.
    uint32_t directory(const std::vector<Tag>& tags, std::vector<uint32_t>* valueOffsets = nullptr) {
        const uint32_t start = out_.size();
        uint32_t data = start + 2 + uint32_t(tags.size()) * 12 + 4;
        QByteArray area;
        out_.u16(uint16_t(tags.size()));
        for (const Tag& tag : tags) {
            out_.u16(tag.tag).u16(tag.type).u32(tag.count);
            if (valueOffsets)
                valueOffsets->push_back(out_.size());
            if (tag.value.size() <= 4) {
                out_.raw(tag.value + QByteArray(4 - tag.value.size(), '\0'));
            } else {
                out_.u32(data + uint32_t(area.size()));
                area += tag.value;
                if (area.size() % 2)
                    area += '\0';
            }
        }
        nextLink_ = out_.size();
        out_.u32(0).raw(area);
        return start;
    }
    uint32_t lastLink() const { return nextLink_; }
    uint32_t size() const { return out_.size(); }
    QByteArray bytes() const { return out_.bytes(); }

private:
    TiffBytes out_;
    uint32_t nextLink_ = 0;
};

void patch(QByteArray& bytes, uint32_t at, const QByteArray& value) {
    bytes.replace(at, value.size(), value);
}

} // namespace

QString makeOf(Maker maker) {
    switch (maker) {
    case Maker::Canon:
        return "Canon";
    case Maker::Fujifilm:
        return "FUJIFILM";
    case Maker::Olympus:
        return "OLYMPUS OPTICAL CO.,LTD";
    case Maker::Sony:
        return "SONY";
    case Maker::None:
        break;
    }
    return "Generic";
}

QByteArray CameraBlock::build() const {
    const Encoder e(bigEndian);
    std::vector<Tag> ifd0 = {
        e.ascii(0x010F, makeOf(maker).toLatin1()),
        e.ascii(0x0110, "Test Camera 1"),
        e.shortTag(0x0112, orientation),
        e.ascii(0x0132, "2021:06:05 14:30:00"),
        e.longTag(0x8769, 0), // the EXIF directory's offset, patched below
    };
    if (gps)
        ifd0.push_back(e.longTag(0x8825, 0)); // the GPS directory's offset, patched below
    std::vector<Tag> exif = {e.rational(0x829A, 1, 125), e.rational(0x829D, 56, 10), e.shortTag(0x8827, 200),
                             e.ascii(0x9003, "2021:06:05 14:29:59")};
    if (shutterSpeed)
        exif.push_back({0x9201, 10, 1, e.u32(7) + e.u32(1)}); // SRATIONAL 7: 1/128 s
    if (maxAperture)
        exif.push_back(e.rational(0x9205, 3, 1));
    if (meteringMode)
        exif.push_back(e.shortTag(0x9207, 5));
    exif.push_back(e.shortTag(0x9209, flash));
    exif.push_back(e.rational(0x920A, 50, 1));
    if (maker != Maker::None) {
        const QByteArray note = makerNote(maker, bigEndian, makerNoteMoved);
        exif.push_back({0x927C, type::Undefined, uint32_t(note.size()), note});
    }
    exif.push_back(e.shortTag(0xA002, 4000));
    exif.push_back(e.shortTag(0xA003, 3000));

    Layout layout(bigEndian);
    std::vector<uint32_t> ifd0Values;
    layout.directory(ifd0, &ifd0Values);
    const uint32_t ifd0Link = layout.lastLink();
    const uint32_t exifAt = layout.directory(exif);
    uint32_t gpsAt = 0;
    if (gps) {
        const auto rationals = [&](const Rationals& r) {
            QByteArray value;
            for (const auto& [n, d] : r)
                value += e.u32(n) + e.u32(d);
            return Tag{0, type::Rational, uint32_t(r.size()), value};
        };
        Tag latitude = rationals(gps->first), longitude = rationals(gps->second);
        latitude.tag = 0x0002;
        longitude.tag = 0x0004;
        gpsAt = layout.directory({{0x0000, type::Byte, 4, QByteArray("\2\2\0\0", 4)},
                                  e.ascii(0x0001, "N"),
                                  latitude,
                                  e.ascii(0x0003, "E"),
                                  longitude});
    }
    uint32_t ifd1At = 0;
    if (thumbnail) {
        ifd1At = layout.directory({e.shortTag(0x0103, 6), e.longTag(0x0201, thumbnail->first),
                                   e.longTag(0x0202, thumbnail->second)});
    }
    QByteArray bytes = layout.bytes();
    patch(bytes, ifd0Values[4], e.u32(exifAt));
    if (gps)
        patch(bytes, ifd0Values[5], e.u32(gpsAt));
    if (thumbnail) {
        patch(bytes, ifd0Link, e.u32(ifd1At));
        const qsizetype end = qsizetype(thumbnail->first) + thumbnail->second;
        if (bytes.size() < end)
            bytes.append(QByteArray(end - bytes.size(), '\0'));
        // A thumbnail's bytes begin and end as a JPEG does, where they do not
        // overlap the directories.
        if (thumbnail->first >= uint32_t(layout.size()) && thumbnail->second >= 4) {
            patch(bytes, thumbnail->first, QByteArray("\xFF\xD8", 2));
            patch(bytes, uint32_t(end - 2), QByteArray("\xFF\xD9", 2));
        }
    }
    return bytes;
}

} // namespace exif_test
