/*
 * Refuses impossible or oversized pictures before any pixel memory is requested: allocateImage
 * runs checkImageSize first and then turns a failed allocation into an Error as well.
 */
#include "image/decode_limits.h"

#include "util/error.h"

#include <QImageReader>
#include <QLocale>

namespace bordalys {

DecodeLimits& pictureLimits() {
    // One object for the whole process, handed out by reference without a lock; a change applies
    // to every later use.
    static DecodeLimits limits;
    return limits;
}

void checkImageSize(int64_t width, int64_t height, const DecodeLimits& limits) {
    if (width <= 0 || height <= 0)
        throw Error(QString::fromUtf8("Dimensions d'image invalides (%1 × %2).").arg(width).arg(height));
    // QImage addresses rows with int: a row of ARGB32 must fit in 2^31 bytes.
    if (width > (INT32_MAX / 4) || height > INT32_MAX)
        throw Error(QString::fromUtf8("Dimensions d'image trop grandes (%1 × %2).").arg(width).arg(height));
    int64_t pixels = 0;
    // The budget itself is accepted: at the default limit 20000 × 20000 passes and 20001 × 20000
    // throws.
    if (__builtin_mul_overflow(width, height, &pixels) || pixels > limits.maxPixels)
        throw Error(QString::fromUtf8("L'image (%1 × %2) dépasse la limite de %3 mégapixels.")
                        .arg(width)
                        .arg(height)
                        .arg(limits.maxPixels / 1'000'000));
}

QImage allocateImage(int64_t width, int64_t height, QImage::Format format, const DecodeLimits& limits) {
    checkImageSize(width, height, limits);
    // The narrowing to int loses nothing, since checkImageSize has bounded both dimensions.
    QImage image(int(width), int(height), format);
    if (image.isNull())
        throw Error(
            QString::fromUtf8("Mémoire insuffisante pour une image de %1 × %2.").arg(width).arg(height));
    return image;
}

} // namespace bordalys
