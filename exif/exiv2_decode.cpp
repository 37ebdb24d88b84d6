#include "exif/exiv2_decode.h"

#include "codecs/container_metadata.h"
#include "codecs/tiff_directory.h"
#include "exif/tiff_value_bytes.h"
#include "image/numeric.h"
#include "settings/text_encoding.h"

#include <libintl.h>

#include <cstring>
#include <mutex>

// exiv2 0.27 still hands out std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/bmffimage.hpp>
#include <exiv2/cr2image.hpp>
#include <exiv2/crwimage.hpp>
#include <exiv2/error.hpp>
#include <exiv2/exif.hpp>
#include <exiv2/image.hpp>
#include <exiv2/mrwimage.hpp>
#include <exiv2/orfimage.hpp>
#include <exiv2/rafimage.hpp>
#include <exiv2/rw2image.hpp>
#include <exiv2/tags.hpp>
#include <exiv2/tiffimage.hpp>
#include <exiv2/types.hpp>
#include <exiv2/value.hpp>

namespace bordalys {

namespace {

const char kOrientationKey[] = "Exif.Image.Orientation";
const char kFlashKey[] = "Exif.Photo.Flash";
const char kMakerNoteKey[] = "Exif.Photo.MakerNote";
const char kThumbnailOffsetKey[] = "Exif.Thumbnail.JPEGInterchangeFormat";
const char kThumbnailLengthKey[] = "Exif.Thumbnail.JPEGInterchangeFormatLength";
// A JPEG segment holds at most 65533 payload bytes.
constexpr qsizetype kMaxExifBlockBytes = 65533;
// A longer value (a maker note, a colour profile, a packet of other metadata)
// is binary data whose digits nobody reads: it is named by its size instead,
// and so is any value that is not text once its digits fill a long line.
constexpr qsizetype kMaxPrintedValueBytes = 4096;
constexpr qsizetype kMaxPrintedNumbers = 200;
// exiv2 looks its labels and value texts up in its translations, which a
// program installed beside them would find; the list is in English whatever
// the user's language (the orientation texts are compared as they stand), so
// exiv2's catalogue is pointed at a folder that cannot hold one.
const char kNoCatalogue[] = "/dev/null";

// What exiv2 reported at error level while decoding on this thread: a
// directory or value it stepped over because it did not fit.
thread_local int errorsReported = 0;

void countErrors(int level, const char*) {
    if (level >= Exiv2::LogMsg::error)
        ++errorsReported;
}

// exiv2's log level, log handler and text domain are the process's, not a
// decode's: they are set once, before any worker decodes.
bool prepareExiv2() {
    static const bool once = [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::error);
        Exiv2::LogMsg::setHandler(countErrors);
        // The first lookup binds exiv2's catalogue; ours comes after it.
        (void)Exiv2::exvGettext("Exif");
        bindtextdomain("exiv2", kNoCatalogue);
        return true;
    }();
    return once;
}

// exiv2 0.27 makes no promise about decoding on several threads at once (its
// parser reaches getpwuid, whose answer lives in one static buffer), so its
// calls take turns. A block is decoded in microseconds beside the photo's
// pixels, and the turn is held only for that.
std::mutex& exiv2Turn() {
    static std::mutex turn;
    return turn;
}

// Runs one decoding step; whatever exiv2 (or an allocation) throws on a
// hostile file marks the structure damaged, keeping what was gathered.
template <class F> void guarded(DecodedExif& d, F&& decode) {
    prepareExiv2();
    const std::lock_guard<std::mutex> turn(exiv2Turn());
    errorsReported = 0;
    try {
        decode();
    } catch (...) {
        d.damaged = true;
    }
    if (errorsReported > 0)
        d.damaged = true;
}

// A structure that asks for more value bytes than it could soundly hold is
// refused whole: it is built to exhaust whoever reads it.
bool withinBudget(QByteArrayView tiff) {
    const std::optional<uint64_t> asked = tiffValueBytes(tiff);
    return asked && *asked <= tiffValueBudget(tiff.size());
}

// The same check on what was decoded, which also covers the maker-note
// directories that the walk does not know.
bool withinBudget(const Exiv2::ExifData& data, qsizetype tiffSize) {
    uint64_t total = 0;
    for (const Exiv2::Exifdatum& datum : data)
        total += uint64_t(datum.size()) + uint64_t(datum.sizeDataArea());
    return total <= tiffValueBudget(tiffSize);
}

// One line of text: camera strings are UTF-8 or, from older firmware, an
// 8-bit code page; control characters (padding NULs, line breaks) become blanks.
QString oneLine(const std::string& s) {
    QString text = decodeSettingsText(QByteArray::fromStdString(s));
    for (QChar& c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u' ';
    return text.trimmed();
}

bool isText(const Exiv2::Exifdatum& datum) {
    const Exiv2::TypeId t = datum.typeId();
    if (t == Exiv2::asciiString || t == Exiv2::string || t == Exiv2::comment)
        return true;
    return dynamic_cast<const Exiv2::CommentValue*>(&datum.value()) != nullptr;
}

QString valueText(const Exiv2::Exifdatum& datum, const Exiv2::ExifData& data) {
    const QString bySize = QStringLiteral("(%1 bytes)").arg(datum.size());
    // The maker note's bytes are shown as the tags decoded from them.
    if (datum.size() > kMaxPrintedValueBytes || datum.key() == kMakerNoteKey)
        return bySize;
    const QString text = oneLine(datum.print(&data));
    return text.size() > kMaxPrintedNumbers && !isText(datum) ? bySize : text;
}

bool isGpsCoordinate(const std::string& key) {
    return key == "Exif.GPSInfo.GPSLatitude" || key == "Exif.GPSInfo.GPSLongitude" ||
           key == "Exif.GPSInfo.GPSDestLatitude" || key == "Exif.GPSInfo.GPSDestLongitude";
}

// Degrees, minutes and seconds from the three rationals as a whole: phones
// store decimal minutes (37/1 5310/100 0/1), whose fraction is seconds that a
// part-by-part print loses. Seconds to the hundredth, every carry made.
std::optional<QString> gpsCoordinateText(const Exiv2::Exifdatum& datum) {
    if (datum.typeId() != Exiv2::unsignedRational || datum.count() != 3)
        return std::nullopt;
    constexpr double kHundredthsPer[] = {360000.0, 6000.0, 100.0};
    double hundredths = 0;
    for (long i = 0; i < 3; ++i) {
        const Exiv2::Rational r = datum.toRational(i);
        const uint32_t n = uint32_t(r.first), d = uint32_t(r.second);
        if (d == 0)
            return std::nullopt;
        hundredths += double(n) / double(d) * kHundredthsPer[i];
    }
    const int64_t total = roundHalfEven64(hundredths);
    const int64_t seconds = total % 6000;
    return QStringLiteral("%1deg %2' %3.%4\"")
        .arg(total / 360000)
        .arg(total / 6000 % 60)
        .arg(seconds / 100)
        .arg(seconds % 100, 2, 10, QChar(u'0'));
}

ExifGroup groupOf(const std::string& group) {
    if (group == "Thumbnail")
        return ExifGroup::Thumbnail;
    return Exiv2::ExifTags::isMakerGroup(group) ? ExifGroup::MakerNote : ExifGroup::Main;
}

// Only the shapes the save can set back to 1 in place (one SHORT, LONG or
// SLONG) turn the photo: any other would leave a turned photo marked as still
// to turn.
std::optional<int64_t> orientationOf(const Exiv2::Exifdatum& datum) {
    const Exiv2::TypeId type = datum.typeId();
    if ((type == Exiv2::unsignedShort || type == Exiv2::unsignedLong || type == Exiv2::signedLong) &&
        datum.count() == 1)
        return datum.toLong(0);
    return std::nullopt;
}

std::optional<int64_t> firstInteger(const Exiv2::Exifdatum& datum) {
    const Exiv2::TypeId t = datum.typeId();
    if ((t == Exiv2::unsignedShort || t == Exiv2::unsignedLong) && datum.count() >= 1)
        return int64_t(uint32_t(datum.toLong(0)));
    return std::nullopt;
}

ExifEntry entryOf(const Exiv2::Exifdatum& datum, const Exiv2::ExifData& data, DecodedExif& d) {
    ExifEntry e;
    e.key = QString::fromStdString(datum.key());
    e.name = QString::fromStdString(datum.tagName());
    e.description = oneLine(datum.tagLabel());
    if (e.description.isEmpty())
        e.description = e.name;
    e.group = groupOf(datum.groupName());
    if (datum.key() == kOrientationKey) {
        d.orientation = orientationOf(datum);
        e.text = d.orientation ? orientationValueText(*d.orientation) : QString();
        return e;
    }
    if (datum.key() == kFlashKey)
        d.flash = firstInteger(datum);
    else if (datum.key() == kThumbnailOffsetKey)
        d.thumbnailOffset = firstInteger(datum);
    else if (datum.key() == kThumbnailLengthKey)
        d.thumbnailLength = firstInteger(datum);
    if (isGpsCoordinate(datum.key()))
        if (const std::optional<QString> text = gpsCoordinateText(datum)) {
            e.text = *text;
            return e;
        }
    e.text = valueText(datum, data);
    return e;
}

void collect(const Exiv2::ExifData& data, qsizetype tiffSize, DecodedExif& d) {
    if (!withinBudget(data, tiffSize)) {
        d.damaged = true;
        return;
    }
    d.entries.reserve(data.count());
    for (const Exiv2::Exifdatum& datum : data) {
        // exiv2's own bookkeeping of where the maker note lay, not a tag of the photo.
        if (datum.groupName() == "MakerNote")
            continue;
        try {
            d.entries.push_back(entryOf(datum, data, d));
        } catch (...) {
            d.damaged = true; // a value that cannot even be printed is left out
        }
    }
}

bool startsBigEndian(QByteArrayView tiff) {
    return tiff.startsWith(QByteArrayView("MM", 2));
}

// The tags of a raw's first directory that still describe a JPEG's picture
// (what EXIF records for compressed pictures) and the pointers to the other
// directories; the rest describes the raw's own image data.
bool keptInJpeg(const Exiv2::Exifdatum& datum) {
    const std::string group = datum.groupName();
    if (group == "Photo" || group == "GPSInfo" || group == "Iop" || group == "Thumbnail")
        return true;
    if (Exiv2::ExifTags::isMakerGroup(group))
        return true;
    if (group != "Image")
        return false;
    static const uint16_t kKept[] = {0x010E, 0x010F, 0x0110, 0x0112, 0x011A, 0x011B, 0x0128, 0x0131,
                                     0x0132, 0x013B, 0x8298, 0x8769, 0x8825, 0x4746, 0x4749};
    for (const uint16_t tag : kKept)
        if (datum.tag() == tag)
            return true;
    return false;
}

// The exiv2 readers of camera raws whose structure holds EXIF.
bool rawImageType(int type) {
    using namespace Exiv2::ImageType;
    for (const int t : {tiff, cr2, crw, orf, rw2, raf, mrw, bmff})
        if (type == t)
            return true;
    return false;
}

// The tags EXIF requires of a JPEG that a raw need not carry: the
// resolution (EXIF's default, 72 dots per inch), the chroma siting of our
// encoder (centred), the versions, the YCbCr components, sRGB (what the
// raw is developed into) and the pixel size, which the save sets to the
// saved picture's (here the raw's own, as exiv2 reads it, for the list).
void completeForJpeg(Exiv2::ExifData& data, const Exiv2::Image& image) {
    const auto absent = [&](const char* key) { return data.findKey(Exiv2::ExifKey(key)) == data.end(); };
    const auto undefinedBytes = [&](const char* key, const char* bytes) {
        if (!absent(key))
            return;
        const Exiv2::Value::AutoPtr value = Exiv2::Value::create(Exiv2::undefined);
        value->read(bytes);
        data.add(Exiv2::ExifKey(key), value.get());
    };
    undefinedBytes("Exif.Photo.ExifVersion", "48 50 51 48");         // "0230"
    undefinedBytes("Exif.Photo.FlashpixVersion", "48 49 48 48");     // "0100"
    undefinedBytes("Exif.Photo.ComponentsConfiguration", "1 2 3 0"); // Y Cb Cr
    if (absent("Exif.Photo.ColorSpace"))
        data["Exif.Photo.ColorSpace"] = uint16_t(1);
    if (absent("Exif.Image.XResolution") || absent("Exif.Image.YResolution") ||
        absent("Exif.Image.ResolutionUnit")) {
        data["Exif.Image.XResolution"] = Exiv2::URational(72, 1);
        data["Exif.Image.YResolution"] = Exiv2::URational(72, 1);
        data["Exif.Image.ResolutionUnit"] = uint16_t(2);
    }
    if (absent("Exif.Image.YCbCrPositioning"))
        data["Exif.Image.YCbCrPositioning"] = uint16_t(1);
    if ((absent("Exif.Photo.PixelXDimension") || absent("Exif.Photo.PixelYDimension")) &&
        image.pixelWidth() > 0 && image.pixelHeight() > 0) {
        data["Exif.Photo.PixelXDimension"] = uint32_t(image.pixelWidth());
        data["Exif.Photo.PixelYDimension"] = uint32_t(image.pixelHeight());
    }
}

QByteArray encodedForJpeg(const Exiv2::ExifData& data, Exiv2::ByteOrder order) {
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, order, data);
    if (blob.empty() || qsizetype(blob.size()) > kMaxContainerExifBytes)
        return {};
    return QByteArray(reinterpret_cast<const char*>(blob.data()), qsizetype(blob.size()));
}

constexpr uint16_t kExifPointerTag = 0x8769;
constexpr uint16_t kMakerNoteTag = 0x927C;
// What the maker note entry is renamed to for a read that must not decode it:
// no EXIF tag has this number, and it reads the same in either byte order.
constexpr uint16_t kSetAsideTag = 0xFEFE;
const char kSetAsideKey[] = "Exif.Photo.0xfefe";

// The EXIF directory's maker note entry, when the structure has one.
std::optional<TiffEntry> makerNoteEntry(QByteArrayView tiff) {
    const std::optional<TiffStructure> s = TiffStructure::open(tiff);
    if (!s)
        return std::nullopt;
    const std::optional<TiffDirectory> ifd0 = s->directory(s->firstDirectory());
    if (!ifd0)
        return std::nullopt;
    for (const TiffEntry& pointer : ifd0->entries) {
        if (pointer.tag != kExifPointerTag)
            continue;
        const std::optional<int64_t> at = s->singleInteger(pointer);
        const std::optional<TiffDirectory> exif = at ? s->directory(*at) : std::nullopt;
        if (!exif)
            return std::nullopt;
        for (const TiffEntry& e : exif->entries)
            if (e.tag == kMakerNoteTag)
                return e;
        return std::nullopt;
    }
    return std::nullopt;
}

// A read that failed part-way may have failed only in the maker note, a
// structure of the maker's own whose offsets a program moving it may not
// have fixed. The photo's own directories are then read again with the note
// set aside: when they read whole, the photo is not damaged, and the note is
// listed by its size, as an unknown maker's is.
template <class Decode>
DecodedExif withoutUndecodableMakerNote(QByteArrayView tiff, DecodedExif first, Decode&& decode) {
    if (!first.damaged)
        return first;
    const std::optional<TiffEntry> note = makerNoteEntry(tiff);
    if (!note)
        return first;
    QByteArray setAside = tiff.toByteArray();
    setAside[qsizetype(note->at)] = char(kSetAsideTag >> 8);
    setAside[qsizetype(note->at + 1)] = char(kSetAsideTag & 0xFF);
    DecodedExif second = decode(QByteArrayView(setAside));
    if (second.damaged)
        return first;
    for (ExifEntry& e : second.entries) {
        if (e.key != kSetAsideKey)
            continue;
        e.key = kMakerNoteKey;
        e.name = QStringLiteral("MakerNote");
        e.description = QStringLiteral("Maker Note");
        e.text = QStringLiteral("(%1 bytes)").arg(note->valueBytes());
    }
    return second;
}

} // namespace

RawExif jpegExifOfRaw(QByteArrayView file) {
    RawExif out;
    DecodedExif d;
    const auto* bytes = reinterpret_cast<const Exiv2::byte*>(file.data());
    const long size = long(file.size());
    guarded(d, [&] {
        // Canon's CR3 is an ISO media file, which exiv2 reads only when asked.
        static const bool bmff = Exiv2::enableBMFF(true);
        (void)bmff;
        if (!rawImageType(Exiv2::ImageFactory::getType(bytes, size)))
            return;
        const bool tiffHeaded =
            file.startsWith(QByteArrayView("II*\0", 4)) || file.startsWith(QByteArrayView("MM\0*", 4));
        if (tiffHeaded && !withinBudget(file))
            return;
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(bytes, size);
        if (!image.get() || !image->good())
            return;
        image->readMetadata();
        const Exiv2::ExifData& all = image->exifData();
        if (!withinBudget(all, file.size()))
            return;
        Exiv2::ExifData kept, withoutMaker;
        for (const Exiv2::Exifdatum& datum : all) {
            if (!keptInJpeg(datum))
                continue;
            kept.add(datum);
            if (!Exiv2::ExifTags::isMakerGroup(datum.groupName()) && datum.groupName() != "MakerNote" &&
                datum.key() != kMakerNoteKey)
                withoutMaker.add(datum);
        }
        completeForJpeg(kept, *image);
        completeForJpeg(withoutMaker, *image);
        const Exiv2::ByteOrder order =
            image->byteOrder() == Exiv2::invalidByteOrder ? Exiv2::littleEndian : image->byteOrder();
        // A maker note too large for the segment goes; the photo's own tags stay.
        out.tiff = encodedForJpeg(kept, order);
        if (out.tiff.isEmpty())
            out.tiff = encodedForJpeg(withoutMaker, order);
        const std::string& xmp = image->xmpPacket();
        if (!xmp.empty())
            out.xmp = QByteArray::fromStdString(xmp);
    });
    return out;
}

QString orientationValueText(int64_t value) {
    switch (value) {
    case 1:
        return QStringLiteral("Normal");
    case 3:
        return QString::fromUtf8("Rotated 180°");
    case 6:
        return QString::fromUtf8("CounterClockwise 90°");
    case 8:
        return QString::fromUtf8("Clockwise 90°");
    default:
        return QString::number(value);
    }
}

namespace {

DecodedExif decodeExifBlockOnce(QByteArrayView tiff) {
    DecodedExif d;
    d.bigEndian = startsBigEndian(tiff);
    if (tiff.size() > kMaxExifBlockBytes || !withinBudget(tiff)) {
        d.damaged = true;
        return d;
    }
    Exiv2::ExifData data;
    guarded(d, [&] {
        const Exiv2::ByteOrder order = Exiv2::ExifParser::decode(
            data, reinterpret_cast<const Exiv2::byte*>(tiff.data()), uint32_t(tiff.size()));
        if (order == Exiv2::invalidByteOrder)
            d.damaged = true;
    });
    guarded(d, [&] { collect(data, tiff.size(), d); });
    return d;
}

std::optional<DecodedExif> decodeTiffFileOnce(QByteArrayView file, qsizetype maxBytes) {
    if (file.size() > maxBytes)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const Exiv2::byte*>(file.data());
    const long size = long(file.size());
    if (!file.startsWith(QByteArrayView("II*\0", 4)) && !file.startsWith(QByteArrayView("MM\0*", 4)))
        return std::nullopt;
    // Only what exiv2 takes for a plain TIFF (TIFF, NEF) goes further: its
    // other readers are not ours to expose to whatever a file claims to be.
    DecodedExif probe;
    bool isTiff = false;
    guarded(probe, [&] { isTiff = Exiv2::ImageFactory::getType(bytes, size) == Exiv2::ImageType::tiff; });
    DecodedExif d;
    d.bigEndian = startsBigEndian(file);
    if (!isTiff || !withinBudget(file)) {
        d.damaged = true;
        return d;
    }
    Exiv2::Image::AutoPtr image;
    guarded(d, [&] {
        image = Exiv2::ImageFactory::open(bytes, size);
        if (!image.get() || !image->good()) {
            d.damaged = true;
            return;
        }
        image->readMetadata();
        d.bigEndian = image->byteOrder() == Exiv2::bigEndian;
    });
    if (image.get())
        guarded(d, [&] { collect(image->exifData(), file.size(), d); });
    return d;
}

} // namespace

DecodedExif decodeExifBlock(QByteArrayView tiff) {
    return withoutUndecodableMakerNote(tiff, decodeExifBlockOnce(tiff), decodeExifBlockOnce);
}

std::optional<DecodedExif> decodeTiffFile(QByteArrayView file, qsizetype maxBytes) {
    std::optional<DecodedExif> d = decodeTiffFileOnce(file, maxBytes);
    if (!d)
        return d;
    return withoutUndecodableMakerNote(file, std::move(*d), [&](QByteArrayView again) {
        std::optional<DecodedExif> second = decodeTiffFileOnce(again, maxBytes);
        if (!second) {
            second.emplace();
            second->damaged = true;
        }
        return std::move(*second);
    });
}

void initExiv2() {
    prepareExiv2();
}

} // namespace bordalys

#pragma GCC diagnostic pop
