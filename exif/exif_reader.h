#pragma once
// The EXIF data of one photo (the program's `donneesexif`). Reading never
// throws: a file without EXIF, of a kind not read, or whose EXIF block is
// damaged simply has no EXIF, because metadata must never stop a photo from
// opening. Input is bounded before anything is decoded: a JPEG hands over only
// its APP1 block (64 KiB at most by construction), any other file only when it
// fits in kMaxFileBytes.

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace bordalys {

// One tag as read: its full key and the reader's text for its value.
struct ExifEntry {
    QString key;
    QString text;
};

class ExifReader {
public:
    // A TIFF photo keeps its directories wherever its writer put them, often
    // after the pixels, so it is read whole or not at all; this covers an
    // uncompressed 20-megapixel RGB TIFF.
    static constexpr qsizetype kMaxFileBytes = qsizetype(64) << 20;

    // The file at `path`, when its extension is one the reader reads (".jpg",
    // ".jpeg", ".jpe", ".tif", ".tiff", ".nef", compared in lower case). Each
    // read replaces what an earlier one found.
    void readFile(const QString& path);
    // A whole file already in memory: a JPEG by its SOI marker, otherwise a
    // TIFF-structured file.
    void readFileImage(QByteArrayView file);
    // A bare EXIF block: the TIFF structure that follows "Exif\0\0" in APP1.
    void readExifBlock(QByteArrayView tiff);

    // An EXIF block was found and decoded.
    bool hasExif() const { return hasExif_; }
    // The Orientation tag of the main image, 0 when absent.
    int64_t orientation() const { return orientation_.value_or(0); }
    // The reader's text for it; empty when absent.
    QString orientationText() const;
    // The text of a tag by its full key ("Exif.Photo.ExposureTime"), empty
    // when the photo does not have it.
    QString value(const QString& key) const;

    // The reader's texts for the Orientation values; other values read as
    // their number.
    static QString orientationText(int64_t value);

private:
    void clear();
    void take(std::vector<ExifEntry> entries, std::optional<int64_t> orientation);
    void readJpeg(QByteArrayView file);

    bool hasExif_ = false;
    std::optional<int64_t> orientation_;
    std::vector<ExifEntry> entries_; // in reading order
};

} // namespace bordalys
