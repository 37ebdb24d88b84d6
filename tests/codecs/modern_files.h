#pragma once
// Files of today's formats (HEIC, AVIF, WebP, JPEG XL) made for the tests
// by their reference encoders (heif-enc, cwebp, cjxl) from a camera-like
// JPEG, and phone-like HEIF files made through libheif's own encoder, which
// can say how to turn the picture (irot, imir) as phones do.

#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

namespace bordalys::test {

// The EXIF every camera JPEG of these tests carries.
struct CameraExif {
    static constexpr const char* make = "Canon";
    static constexpr const char* model = "Canon EOS R6";
    static constexpr const char* date = "2024:05:06 07:08:09";
    static constexpr const char* exposure = "1/250";
    static constexpr double latitude = 48.8566;
};

// makeSourcePicture's 41 x 29 gradients as a JPEG of quality 95 (cjpeg);
// with a camera's EXIF (exiftool: make, model, date, exposure, aperture,
// ISO, GPS, pixel sizes and that Orientation) unless orientation is 0.
QString cameraJpeg(const QTemporaryDir& dir, int orientation, const QString& name = "camera.jpg");

// One reference encoder: how it turns a JPEG (with its EXIF) into its kind.
struct ModernEncoder {
    const char* name;      // test name
    const char* extension; // of the files it makes
    const char* tool;
    // The container's decoder turns the picture from the container's own
    // orientation, which the encoder took from the EXIF (cjxl); false when
    // the encoder leaves the EXIF Orientation as the only one (cwebp) or
    // writes none at all (heif-enc, whose pictures stay as stored).
    bool orientationInContainer;
    // The EXIF Orientation turns the opened photo (WebP has no other).
    bool exifTurns;
    const char* referenceDecoder; // of the same library, writing PNG
};
const std::vector<ModernEncoder>& modernEncoders();

// Encodes `jpeg` into `out` with its EXIF; throws std::runtime_error when the tool fails.
void encodeFromJpeg(const ModernEncoder& encoder, const QString& jpeg, const QString& out);
// The file as the library's own tool decodes it (heif-convert, dwebp,
// djxl: transformations applied, no EXIF turn), through a PNG.
QImage referenceDecoding(const ModernEncoder& encoder, const QString& file, const QTemporaryDir& dir);

// A phone's HEIC (or AVIF): the JPEG's pixels as stored, coded by libheif
// with the irot/imir that the EXIF Orientation asks for, and the JPEG's EXIF
// block (Orientation included, as phones leave it). Skips nothing: libheif is
// linked. Returns false when libheif has no encoder for the kind.
bool writePhoneHeif(const QString& jpeg, int orientation, bool avif, const QString& out);

// The photo as the program opens it: decoded, then turned upright from the
// EXIF the reader gives.
QImage openedPhoto(const QString& path);

// The mean of |a - b| over every channel of every pixel (colour ignored
// where both are transparent); -1 when the sizes differ.
double meanChannelDifference(const QImage& a, const QImage& b);

} // namespace bordalys::test
