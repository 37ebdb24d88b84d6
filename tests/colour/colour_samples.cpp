/*
 * Builds colour-managed sample pictures in memory and works out, with lcms2, the colours they
 * should convert to. An ICC profile is split over JPEG segments by jpegWithProfile, or deflated by
 * iccpPayload into the chunk data that pngWithProfile embeds. The patch functions share one
 * layout, four patches of 40 pixels across a width of 160, so a change to it must reach both the
 * drawing and the centres. colourMismatch then words the gap between two colours, within a
 * tolerance.
 */
#include "colour_samples.h"

#include "output/jpeg_encoder.h"

#include <QtEndian>
#include <cmath>
#include <lcms2.h>
#include <stdexcept>
#include <zlib.h>

using namespace bordalys;

namespace colour_test {

// Takes ownership of p: the handle is closed here and must not be used afterwards.
QByteArray savedProfile(cmsHPROFILE p) {
    cmsUInt32Number size = 0;
    // With no buffer, this call only reports the size needed; the second one writes the bytes.
    cmsSaveProfileToMem(p, nullptr, &size);
    QByteArray icc(qsizetype(size), Qt::Uninitialized);
    cmsSaveProfileToMem(p, icc.data(), &size);
    cmsCloseProfile(p);
    return icc;
}

QByteArray adobeRgbProfile() {
    const cmsCIExyY d65{0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
    // 563/256 is 2.19921875. One curve serves the three channels and is freed once, since the
    // profile keeps its own copy.
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 563.0 / 256.0);
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE p = cmsCreateRGBProfile(&d65, &primaries, curves);
    cmsFreeToneCurve(gamma);
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(text, "en", "US", "Adobe RGB (1998) compatible");
    cmsWriteTag(p, cmsSigProfileDescriptionTag, text);
    cmsMLUfree(text);
    return savedProfile(p);
}

// An empty profile stands for sRGB. Channels pass through lcms2 as doubles, so the only rounding
// to 8 bits is the final one, and alpha is copied unconverted.
TColor32 referenceConversion(const QByteArray& from, const QByteArray& to, TColor32 pixel) {
    const auto open = [](const QByteArray& icc) {
        return icc.isEmpty() ? cmsCreate_sRGBProfile()
                             : cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size()));
    };
    cmsHPROFILE in = open(from), out = open(to);
    if (!in || !out)
        throw std::runtime_error("lcms2 refused a test profile");
    cmsHTRANSFORM t =
        cmsCreateTransform(in, TYPE_RGB_DBL, out, TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    // The transform no longer needs the profiles once it is created.
    cmsCloseProfile(in);
    cmsCloseProfile(out);
    double rgb[3] = {redOf(pixel) / 255.0, greenOf(pixel) / 255.0, blueOf(pixel) / 255.0};
    double converted[3];
    cmsDoTransform(t, rgb, converted, 1);
    cmsDeleteTransform(t);
    // Doubles may leave 0..1 for colours outside the target gamut, so they are clamped first: 1.02
    // gives 255, not a wrapped byte.
    const auto level = [](double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    return color32(level(converted[0]), level(converted[1]), level(converted[2]), alphaOf(pixel));
}

const std::vector<TColor32>& patchColours() {
    static const std::vector<TColor32> colours{color32(0, 220, 40), color32(230, 20, 10),
                                               color32(20, 200, 200), color32(40, 30, 230)};
    return colours;
}

QImage patchPicture() {
    QImage picture(160, 60, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, patchColours()[size_t(x / 40)]);
    return picture;
}

// Scales the patch centre to where the picture was drawn: patch 2 in a rectangle at left 10, 80
// wide, gives 10 + 100 * 80 / 160 = 60.
QPoint patchCentre(int i, const QRect& drawnAt) {
    return {drawnAt.left() + (40 * i + 20) * drawnAt.width() / 160, drawnAt.top() + drawnAt.height() / 2};
}

// chunk is the most profile bytes one segment carries. It must be at least 1 and at most 65519,
// for the 16-bit length to hold it with its 16 bytes of overhead, and the count must fit in a
// byte.
QByteArray jpegWithProfile(const QImage& picture, const QByteArray& icc, int chunk, bool reversed) {
    const QByteArray encoded = encodeJpeg(Bitmap32(picture), 100);
    // SOI, then the encoder's JFIF APP0.
    const qsizetype afterJfif = 4 + qFromBigEndian<quint16>(encoded.constData() + 4);
    // Rounds up: 3000 bytes in chunks of 1400 make 3 segments. An empty profile makes none.
    const int count = int((icc.size() + chunk - 1) / chunk);
    std::vector<QByteArray> segments;
    for (int i = 0; i < count; ++i) {
        const QByteArray part = icc.mid(qsizetype(i) * chunk, chunk);
        QByteArray s("\xFF\xE2", 2);
        // The length counts itself, the 12-byte identifier and the two numbering bytes, but not
        // the marker.
        const quint16 length = quint16(2 + 12 + 2 + part.size());
        s.append(char(length >> 8)).append(char(length & 0xFF));
        s.append(QByteArray("ICC_PROFILE\0", 12)).append(char(i + 1)).append(char(count)).append(part);
        segments.push_back(s);
    }
    // Each segment keeps its own number, counted from 1, so a reader has to sort by number rather
    // than by position.
    if (reversed)
        std::reverse(segments.begin(), segments.end());
    QByteArray file = encoded.left(afterJfif);
    for (const QByteArray& s : segments)
        file += s;
    return file + encoded.mid(afterJfif);
}

namespace {

QByteArray bigEndian32(quint32 v) {
    QByteArray b(4, 0);
    qToBigEndian(v, b.data());
    return b;
}

// The CRC covers the type and the data, but not the length.
QByteArray pngChunk(const QByteArray& type, const QByteArray& data) {
    const QByteArray typed = type + data;
    return bigEndian32(quint32(data.size())) + typed +
           bigEndian32(
               quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))));
}

QByteArray deflated(const QByteArray& data) {
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
             uLong(data.size()));
    out.truncate(qsizetype(size));
    return out;
}

} // namespace

// An 8-bit RGB PNG written by hand, so that the iCCP chunk is exactly ours.
QByteArray pngWithProfile(const QImage& picture, const QByteArray& iccp) {
    QByteArray header = bigEndian32(quint32(picture.width())) + bigEndian32(quint32(picture.height()));
    header.append(char(8)).append(char(2)).append(3, char(0));
    QByteArray rows;
    for (int y = 0; y < picture.height(); ++y) {
        // Each row starts with filter type 0, meaning unfiltered bytes.
        rows.append(char(0));
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            rows.append(char(qRed(p))).append(char(qGreen(p))).append(char(qBlue(p)));
        }
    }
    QByteArray file("\x89PNG\r\n\x1A\n", 8);
    file += pngChunk("IHDR", header);
    // Only a null array leaves the chunk out; an empty but non-null one still writes an iCCP chunk
    // with no data.
    if (!iccp.isNull())
        file += pngChunk("iCCP", iccp);
    file += pngChunk("IDAT", deflated(rows));
    file += pngChunk("IEND", {});
    return file;
}

QByteArray iccpPayload(const QByteArray& icc) {
    // The explicit 11 keeps both zeros: the end of the name and the compression method.
    return QByteArray("Adobe RGB\0\0", 11) + deflated(icc);
}

// Returns an empty string on a match. The largest channel difference decides, and alpha is
// ignored.
QString colourMismatch(TColor32 got, TColor32 want, int tolerance) {
    const int d = std::max({std::abs(redOf(got) - redOf(want)), std::abs(greenOf(got) - greenOf(want)),
                            std::abs(blueOf(got) - blueOf(want))});
    if (d <= tolerance)
        return {};
    return QString("got %1, want %2")
        .arg(got & 0xFFFFFF, 6, 16, QChar('0'))
        .arg(want & 0xFFFFFF, 6, 16, QChar('0'));
}

} // namespace colour_test
