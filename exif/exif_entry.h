#pragma once
// One tag of a photo's EXIF data as the list shows it.

#include <QString>

namespace bordalys {

enum class ExifGroup {
    Main,      // the image's own directories: IFD0, EXIF, GPS, interoperability, sub-images
    MakerNote, // the maker's tags, as far as the reader decodes them
    Thumbnail, // the thumbnail's directory (IFD1)
};

struct ExifEntry {
    QString key;         // the reader's full key: "Exif.Photo.ExposureTime"
    QString name;        // the tag's name: "ExposureTime"
    QString description; // readable English: "Exposure Time"
    QString text;        // the value as the reader prints it: "1/125 s"
    ExifGroup group = ExifGroup::Main;
};

} // namespace bordalys
