#pragma once
// What the caption fields read of a photo: its camera, lens and settings as a
// photographer writes them, taken from the same EXIF reading as the list,
// plus its file name and the framed picture's size, which the render knows.

#include <QDateTime>
#include <QString>

#include <utility>
#include <vector>

namespace bordalys {

class ExifReader;

struct PhotoFields {
    QString make;          // "Nikon", not "NIKON CORPORATION"
    QString model;         // "D750", without the make it repeats
    QString lens;          // the lens model, or the maker's lens name
    QString focalLength;   // "50 mm", "21.3 mm"
    QString focalLength35; // the same in 35 mm film terms
    QString fNumber;       // "f/1.8"
    QString exposureTime;  // "1/1000 s", "2 s"
    QString iso;           // "100"
    QString exposureBias;  // "+1/3 EV", "0 EV"
    QDateTime captured;    // invalid when the photo does not say
    QString artist;
    QString copyright;
    QString fileName; // without its folder
    int width = 0;    // the framed picture, once a render knows it
    int height = 0;
};

// The fields of the photo `reader` read; `photoPath` gives the file name.
PhotoFields readPhotoFields(const ExifReader& reader, const QString& photoPath);

// The make as photographers know it: corporate suffixes dropped, shouting
// capitals of a known maker written as the maker writes its name.
QString cameraMake(const QString& make);
// The model without a leading make ("NIKON D100" -> "D100").
QString cameraModel(const QString& model, const QString& make);

// The field names in the order the tool lists them, each with its value for
// `fields` (dates in the user's locale).
std::vector<std::pair<QString, QString>> fieldLines(const PhotoFields& fields);

} // namespace bordalys
