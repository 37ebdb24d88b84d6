#pragma once
// The EXIF data of one photo (the program's `donneesexif`): what the EXIF list
// is built from. Reading never throws: a file without EXIF, of a kind not
// read, or whose EXIF block is damaged says so in its status, because metadata
// must never stop a photo from opening. Input is bounded before anything is
// decoded: a JPEG hands over only its segments (64 KiB each at most by
// construction), any other file only when it fits in kMaxFileBytes.

#include "exif/exif_entry.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace bordalys {

class ExifReader {
public:
    // A TIFF photo keeps its directories wherever its writer put them, often
    // after the pixels, so it is read whole or not at all; this covers an
    // uncompressed 20-megapixel RGB TIFF.
    static constexpr qsizetype kMaxFileBytes = qsizetype(64) << 20;

    // The status texts.
    static inline const QString kStatusRead = QStringLiteral("<none>");
    static inline const QString kStatusNotExif = QStringLiteral("Not an EXIF file");
    static inline const QString kStatusDamaged = QStringLiteral("Illegal Exif construction");

    // The file at `path`, when its extension is one the reader reads (".jpg",
    // ".jpeg", ".jpe", ".tif", ".tiff", the containers ".heic", ".heif",
    // ".hif", ".avif", ".webp", ".jxl", and those of the camera raw kind,
    // compared in lower case); the content then decides between JPEG, a
    // container and TIFF, a raw's EXIF read as a container's. Each read
    // replaces what an earlier one found.
    void readFile(const QString& path);
    // A whole file already in memory: a JPEG by its SOI marker, a HEIF, WebP
    // or JPEG XL container by its signature, a camera raw where its content
    // tells (codecs/format_recognition.h), otherwise a TIFF-structured file.
    void readFileImage(QByteArrayView file);
    // A bare EXIF block: the TIFF structure that follows "Exif\0\0" in APP1.
    void readExifBlock(QByteArrayView tiff);
    // The EXIF block a HEIF, WebP or JPEG XL container carries, as
    // codecs/container_metadata.h took it out and bounded it: read as a
    // JPEG's APP1 block is. When the container's decoder turned the pixels
    // itself (HEIF, JPEG XL), the block's Orientation is listed but turns
    // nothing: orientation() is then 0.
    void readContainerExif(QByteArrayView tiff, bool turnedByDecoder);

    // "<none>" after a successful read, "Not an EXIF file" when the file holds
    // no EXIF or is not of a kind the reader reads, "Illegal Exif
    // construction" when reading failed part-way; empty when nothing was read
    // (the file does not exist or cannot be opened).
    const QString& status() const { return status_; }
    // The file has an EXIF segment (a TIFF file is one), damaged or not.
    bool hasExif() const { return hasExif_; }
    // The file has an EXIF, IPTC or comment segment.
    bool hasMetadata() const { return hasExif_ || hasIptc_ || comment_.has_value(); }
    // The EXIF data is in Motorola (big-endian) order.
    bool bigEndian() const { return bigEndian_; }

    // Every tag read, in reading order.
    const std::vector<ExifEntry>& entries() const { return entries_; }
    // The maker note was decoded into tags of its own.
    bool makerNotePresent() const;

    bool hasComment() const { return comment_.has_value(); }
    // The JPEG comment segment's text, as one line.
    QString comment() const { return comment_.value_or(QString()); }

    // The embedded thumbnail's place, from the thumbnail directory (offset
    // from the start of the TIFF structure); 0 when not given.
    int64_t thumbnailOffset() const { return thumbnailOffset_; }
    int64_t thumbnailLength() const { return thumbnailLength_; }
    // The list shows thumbnail data only for a thumbnail of EXIF data, past
    // the 21 bytes a TIFF header and an empty directory take, and longer than
    // 256 bytes.
    bool hasThumbnail() const { return hasExif_ && thumbnailOffset_ > 21 && thumbnailLength_ > 256; }

    // One line: file name, size, photo date, width, height and " Flash"; or
    // the file name and " Exif Error: " with the status after a failed read.
    QString shortSummary() const;
    // "File Name: ", "File Size: ", ... one line each, separated by CR LF.
    QString longSummary() const;

    // The text of the first tag with that name ("MaxApertureValue"), the name
    // compared ignoring case; the image's own tags are searched before the
    // maker's and the thumbnail's. Empty when there is none.
    QString tagValue(const QString& name) const;
    // The text of a tag by its full key ("Exif.Photo.ExposureTime"), empty
    // when the photo does not have it.
    QString value(const QString& key) const;

    // The Orientation tag of the main image, 0 when absent.
    int64_t orientation() const { return orientation_.value_or(0); }
    // The reader's text for it; empty when absent.
    QString orientationText() const;
    // The reader's texts for the Orientation values; other values read as
    // their number.
    static QString orientationText(int64_t value);
    // The Flash tag says the flash fired.
    bool flashFired() const { return flash_ && (*flash_ & 1); }

    // The file read: its name without folder, size and modification time.
    const QString& fileName() const { return fileName_; }
    qint64 fileSize() const { return fileSize_; }
    const QDateTime& fileDate() const { return fileDate_; }

private:
    void clear();
    void readJpeg(QByteArrayView file);
    void takeExif(struct DecodedExif decoded);

    QString status_;
    bool hasExif_ = false;
    bool hasIptc_ = false;
    bool bigEndian_ = false;
    std::optional<QString> comment_;
    std::optional<int64_t> orientation_;
    std::optional<int64_t> flash_;
    int64_t thumbnailOffset_ = 0;
    int64_t thumbnailLength_ = 0;
    std::vector<ExifEntry> entries_; // in reading order
    QString fileName_;
    qint64 fileSize_ = 0;
    QDateTime fileDate_;
};

} // namespace bordalys
