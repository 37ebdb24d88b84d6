// LittleCMS behind colour_transform.h. 8-bit transforms, relative
// colorimetric (perceptual tables, where a profile has them, differ from
// one program to the next; the matrix profiles of cameras and phones give
// the same either way); ARGB32 is B, G, R, A in memory on the little-endian
// machines Qt runs us on.

#include "colour/colour_transform.h"

#include "colour/colour_profile.h"
#include "util/parallel.h"

#include <QtEndian>
#include <lcms2.h>

#include <QCryptographicHash>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <list>
#include <mutex>
#include <new>

namespace bordalys {

namespace {

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "ARGB32 is read as BGRA bytes");

struct ProfileCloser {
    void operator()(void* p) const { cmsCloseProfile(p); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

Profile openProfile(const QByteArray& icc) {
    if (icc.isEmpty())
        return Profile(cmsCreate_sRGBProfile());
    if (icc.size() > (qsizetype(64) << 20))
        return Profile();
    return Profile(cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size())));
}

bool isRgbSpace(cmsHPROFILE p) {
    return p && cmsGetColorSpace(p) == cmsSigRgbData;
}

bool isGreySpace(cmsHPROFILE p) {
    return p && cmsGetColorSpace(p) == cmsSigGrayData;
}

// A grey photo reaches us as ARGB32 with equal channels: its first byte
// (blue) is read as the grey, the other three skipped; written back in
// place as BGRA, the alpha byte is left as it was.
constexpr cmsUInt32Number kGreyInBgra = COLORSPACE_SH(PT_GRAY) | CHANNELS_SH(1) | BYTES_SH(1) | EXTRA_SH(3);

bool isGreyRow(const uchar* row, int width) {
    for (int x = 0; x < width; ++x, row += 4)
        if (row[0] != row[1] || row[1] != row[2])
            return false;
    return true;
}

class LcmsTransform final : public ColourTransform {
public:
    LcmsTransform(cmsHTRANSFORM t, bool fromGrey) : transform_(t), fromGrey_(fromGrey) {}
    ~LcmsTransform() override { cmsDeleteTransform(transform_); }

    void apply(QImage& image) const override {
        if (image.isNull())
            return;
        if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_RGB32)
            image.convertTo(QImage::Format_ARGB32);
        if (!fits(image))
            return;
        uchar* bits = image.bits(); // detaches once, here, not per thread
        transformRows(bits, bits, image.width(), image.height(), image.bytesPerLine(), image.bytesPerLine());
    }

    QImage converted(const QImage& picture) const override {
        if (picture.isNull() ||
            (picture.format() != QImage::Format_ARGB32 && picture.format() != QImage::Format_RGB32) ||
            fromGrey_) {
            // Grey pixels are written in place, over their own alpha.
            QImage copy = picture;
            apply(copy);
            return copy;
        }
        QImage out(picture.size(), picture.format());
        if (out.isNull())
            throw std::bad_alloc();
        transformRows(picture.constBits(), out.bits(), picture.width(), picture.height(),
                      picture.bytesPerLine(), out.bytesPerLine());
        return out;
    }

    TColor32 apply(TColor32 pixel) const override {
        uchar bytes[4];
        qToLittleEndian(pixel, bytes);
        if (fromGrey_ && !isGreyRow(bytes, 1))
            return pixel;
        cmsDoTransform(transform_, bytes, bytes, 1);
        return qFromLittleEndian<TColor32>(bytes);
    }

private:
    // A grey profile on a picture in colour describes something else: the
    // picture is left as it is.
    bool fits(const QImage& image) const {
        if (fromGrey_)
            for (int y = 0; y < image.height(); ++y)
                if (!isGreyRow(image.constScanLine(y), image.width()))
                    return false;
        return true;
    }

    // A few rows per chunk: a whole photo takes a fraction of a second on
    // one core.
    void transformRows(const uchar* from, uchar* to, int width, int height, qsizetype fromStride,
                       qsizetype toStride) const {
        parallelChunks(
            height, std::min(hardwareThreads(), std::max(1, height / 64)), [&](int begin, int end) {
                cmsDoTransformLineStride(transform_, from + begin * fromStride, to + begin * toStride,
                                         cmsUInt32Number(width), cmsUInt32Number(end - begin),
                                         cmsUInt32Number(fromStride), cmsUInt32Number(toStride), 0, 0);
            });
    }

    cmsHTRANSFORM transform_;
    bool fromGrey_;
};

// Over a lattice of colours, enough to tell a conversion between two spaces
// from one between two descriptions of the same space, whose tabulated
// curves round a few values to the next level and none further.
bool changesColours(const ColourTransform& t) {
    const auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
    for (int r = 0; r <= 255; r += 15)
        for (int g = 0; g <= 255; g += 15)
            for (int b = 0; b <= 255; b += 15) {
                const TColor32 c = color32(uint8_t(r), uint8_t(g), uint8_t(b));
                const TColor32 d = t.apply(c);
                if (!near(redOf(c), redOf(d)) || !near(greenOf(c), greenOf(d)) || !near(blueOf(c), blueOf(d)))
                    return true;
            }
    return false;
}

std::shared_ptr<const ColourTransform> makeTransform(const QByteArray& fromIcc, const QByteArray& toIcc) {
    const Profile from = openProfile(fromIcc);
    const Profile to = openProfile(toIcc);
    const bool fromGrey = isGreySpace(from.get());
    if (!(isRgbSpace(from.get()) || fromGrey) || !isRgbSpace(to.get()))
        return nullptr;
    // No cache: one transform converts rows on several threads at once.
    const cmsHTRANSFORM t = cmsCreateTransform(from.get(), fromGrey ? kGreyInBgra : TYPE_BGRA_8, to.get(),
                                               TYPE_BGRA_8, INTENT_RELATIVE_COLORIMETRIC,
                                               (fromGrey ? 0 : cmsFLAGS_COPY_ALPHA) | cmsFLAGS_NOCACHE);
    if (!t)
        return nullptr;
    auto transform = std::make_shared<LcmsTransform>(t, fromGrey);
    // A profile that is sRGB under another name (the 3 KB one of most
    // cameras, its curves in tables) converts nothing: its pixels are left
    // exactly as they are.
    return changesColours(*transform) ? transform : nullptr;
}

QByteArray digest(const QByteArray& icc) {
    return icc.isEmpty() ? QByteArray() : QCryptographicHash::hash(icc, QCryptographicHash::Sha1);
}

// A photo, its display and sRGB make a handful of pairs in a session.
class TransformCache {
public:
    std::shared_ptr<const ColourTransform> get(const QByteArray& fromIcc, const QByteArray& toIcc) {
        const QByteArray from = digest(fromIcc), to = digest(toIcc);
        if (from == to)
            return nullptr;
        std::lock_guard lock(mutex_);
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->from == from && it->to == to) {
                entries_.splice(entries_.begin(), entries_, it);
                return it->transform;
            }
        entries_.push_front({from, to, makeTransform(fromIcc, toIcc)});
        if (entries_.size() > kKept)
            entries_.pop_back();
        return entries_.front().transform;
    }

private:
    struct Entry {
        QByteArray from, to;
        std::shared_ptr<const ColourTransform> transform;
    };
    static constexpr size_t kKept = 8;
    std::mutex mutex_;
    std::list<Entry> entries_;
};

cmsCIExyY xyY(double x, double y) {
    return {x, y, 1.0};
}

QByteArray saved(cmsHPROFILE p) {
    cmsUInt32Number size = 0;
    if (!cmsSaveProfileToMem(p, nullptr, &size) || size == 0)
        return {};
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    if (!cmsSaveProfileToMem(p, bytes.data(), &size))
        return {};
    // lcms2 stamps the time of the call: a fixed one keeps saved files
    // the same from one run to the next. (The profile ID stays zero, "not
    // computed", which the header allows.)
    static constexpr std::array<uint16_t, 6> kCreated{2027, 1, 1, 0, 0, 0};
    for (size_t i = 0; i < kCreated.size(); ++i)
        qToBigEndian(kCreated[i], bytes.data() + 24 + 2 * i);
    return bytes;
}

void describe(cmsHPROFILE p, const char* description) {
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(text, "en", "US", description);
    cmsWriteTag(p, cmsSigProfileDescriptionTag, text);
    cmsMLUfree(text);
    cmsMLU* copyright = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(copyright, "en", "US", "No copyright, use freely");
    cmsWriteTag(p, cmsSigCopyrightTag, copyright);
    cmsMLUfree(copyright);
}

// Parametric curve of type 4: Y = (aX + b)^g from X = d, Y = cX below.
QByteArray rgbProfile(const cmsCIExyY& white, const cmsCIExyYTRIPLE& primaries,
                      const std::array<double, 5>& curve, const char* description) {
    cmsToneCurve* c = cmsBuildParametricToneCurve(nullptr, 4, curve.data());
    if (!c)
        return {};
    cmsToneCurve* curves[3] = {c, c, c};
    cmsHPROFILE p = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(c);
    if (!p)
        return {};
    cmsSetProfileVersion(p, 4.3);
    describe(p, description);
    QByteArray bytes = saved(p);
    cmsCloseProfile(p);
    return bytes;
}

constexpr std::array<double, 5> kSrgbCurve{2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
constexpr std::array<double, 5> kBt709Curve{1 / 0.45, 1 / 1.099, 0.099 / 1.099, 1 / 4.5, 0.081};
constexpr std::array<double, 5> gammaCurve(double g) {
    return {g, 1, 0, 0, 0};
}

} // namespace

std::shared_ptr<const ColourTransform> colourTransform(const QByteArray& fromIcc, const QByteArray& toIcc) {
    static TransformCache cache;
    return cache.get(fromIcc, toIcc);
}

bool isUsableRgbProfile(QByteArrayView icc) {
    return !icc.isEmpty() && isRgbSpace(openProfile(icc.toByteArray()).get());
}

const QByteArray& compactSrgbProfile() {
    static const QByteArray profile = rgbProfile(
        xyY(0.3127, 0.3290), {xyY(0.64, 0.33), xyY(0.30, 0.60), xyY(0.15, 0.06)}, kSrgbCurve, "sRGB");
    return profile;
}

QByteArray iccFromNclx(const NclxColour& n) {
    const cmsCIExyY d65 = xyY(0.3127, 0.3290);
    cmsCIExyY white = d65;
    cmsCIExyYTRIPLE primaries;
    switch (n.primaries) {
    case 1:
    case 2: // unspecified: as BT.709, the primaries of sRGB
        primaries = {xyY(0.64, 0.33), xyY(0.30, 0.60), xyY(0.15, 0.06)};
        break;
    case 4:
        primaries = {xyY(0.67, 0.33), xyY(0.21, 0.71), xyY(0.14, 0.08)};
        white = xyY(0.310, 0.316);
        break;
    case 5:
        primaries = {xyY(0.64, 0.33), xyY(0.29, 0.60), xyY(0.15, 0.06)};
        break;
    case 6:
    case 7:
        primaries = {xyY(0.630, 0.340), xyY(0.310, 0.595), xyY(0.155, 0.070)};
        break;
    case 9:
        primaries = {xyY(0.708, 0.292), xyY(0.170, 0.797), xyY(0.131, 0.046)};
        break;
    case 11:
        primaries = {xyY(0.680, 0.320), xyY(0.265, 0.690), xyY(0.150, 0.060)};
        white = xyY(0.314, 0.351);
        break;
    case 12:
        primaries = {xyY(0.680, 0.320), xyY(0.265, 0.690), xyY(0.150, 0.060)};
        break;
    case 22:
        primaries = {xyY(0.630, 0.340), xyY(0.295, 0.605), xyY(0.155, 0.077)};
        break;
    default:
        return {};
    }
    std::array<double, 5> curve;
    switch (n.transfer) {
    case 2: // unspecified: as sRGB
    case 13:
        curve = kSrgbCurve;
        break;
    case 1:
    case 6:
    case 14:
    case 15:
        curve = kBt709Curve;
        break;
    case 4:
        curve = gammaCurve(2.2);
        break;
    case 5:
        curve = gammaCurve(2.8);
        break;
    case 8:
        curve = gammaCurve(1.0);
        break;
    default:
        return {};
    }
    if ((n.primaries == 1 || n.primaries == 2) && curve == kSrgbCurve)
        return {};
    return rgbProfile(white, primaries, curve, "HEIF nclx colours");
}

} // namespace bordalys
