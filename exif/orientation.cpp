#include "exif/orientation.h"

#include "exif/exif_reader.h"

#include <QColorSpace>

#include <algorithm>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif
#include <new>
#include <utility>

namespace bordalys {

namespace {

// A quarter turn reads down columns of one image while it writes along rows
// of the other. Done tile by tile, both tiles stay in the first-level cache
// (2 x 16 KiB), where a whole-row sweep would miss on every column read; inside
// a tile, 4 x 4 blocks are transposed in registers.
constexpr int kTile = 64;

// A fresh photo-sized destination costs more in first-touch page faults than
// the turn itself (about 25 ms for 24 megapixels); backed by huge pages, a
// third of that. Only a hint: where it is refused, nothing changes.
void preferHugePages([[maybe_unused]] QImage& img) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (img.sizeInBytes() < (qsizetype(8) << 20))
        return;
    const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<uintptr_t>(img.bits());
    const uintptr_t first = (begin + page - 1) & ~(page - 1);
    const uintptr_t last = (begin + uintptr_t(img.sizeInBytes())) & ~(page - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

QImage newTurnedImage(const QImage& src, int width, int height, bool quarter) {
    QImage dst(width, height, QImage::Format_ARGB32);
    if (dst.isNull())
        throw std::bad_alloc();
    preferHugePages(dst);
    dst.setColorSpace(src.colorSpace());
    dst.setDotsPerMeterX(quarter ? src.dotsPerMeterY() : src.dotsPerMeterX());
    dst.setDotsPerMeterY(quarter ? src.dotsPerMeterX() : src.dotsPerMeterY());
    return dst;
}

// d[j][k] = r[k][j] for a 4 x 4 block.
inline void transpose4(const TColor32* const r[4], TColor32* const d[4]) {
#if defined(__SSE2__)
    const __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r[0]));
    const __m128i r1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r[1]));
    const __m128i r2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r[2]));
    const __m128i r3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r[3]));
    const __m128i t0 = _mm_unpacklo_epi32(r0, r1), t1 = _mm_unpackhi_epi32(r0, r1);
    const __m128i t2 = _mm_unpacklo_epi32(r2, r3), t3 = _mm_unpackhi_epi32(r2, r3);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d[0]), _mm_unpacklo_epi64(t0, t2));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d[1]), _mm_unpackhi_epi64(t0, t2));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d[2]), _mm_unpacklo_epi64(t1, t3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d[3]), _mm_unpackhi_epi64(t1, t3));
#else
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 4; ++k)
            d[j][k] = r[k][j];
#endif
}

// Clockwise, dst(X, Y) = src(Y, H-1-X); counter-clockwise, src(W-1-Y, X).
template <bool Clockwise> void quarterTurn(const QImage& src, QImage& dst) {
    const int w = src.width(), h = src.height();
    const auto* s = reinterpret_cast<const TColor32*>(src.constBits());
    auto* d = reinterpret_cast<TColor32*>(dst.bits());
    const qsizetype ss = src.bytesPerLine() / qsizetype(sizeof(TColor32));
    const qsizetype ds = dst.bytesPerLine() / qsizetype(sizeof(TColor32));
    const auto from = [&](int x, int y) -> const TColor32* {
        return Clockwise ? s + qsizetype(h - 1 - x) * ss + y : s + qsizetype(x) * ss + (w - 1 - y);
    };
    for (int y0 = 0; y0 < w; y0 += kTile) {
        const int y1 = std::min(y0 + kTile, w);
        for (int x0 = 0; x0 < h; x0 += kTile) {
            const int x1 = std::min(x0 + kTile, h);
            int y = y0;
            for (; y + 4 <= y1; y += 4) {
                int x = x0;
                for (; x + 4 <= x1; x += 4) {
                    // Clockwise, dst row y+j is source column y+j read upwards;
                    // counter-clockwise, dst row y+j is source column W-1-y-j.
                    const int c = Clockwise ? y : y + 3;
                    const TColor32* const r[4] = {from(x, c), from(x + 1, c), from(x + 2, c), from(x + 3, c)};
                    TColor32* const o[4] = {
                        d + (Clockwise ? y : y + 3) * ds + x, d + (Clockwise ? y + 1 : y + 2) * ds + x,
                        d + (Clockwise ? y + 2 : y + 1) * ds + x, d + (Clockwise ? y + 3 : y) * ds + x};
                    transpose4(r, o);
                }
                for (; x < x1; ++x)
                    for (int k = 0; k < 4; ++k)
                        d[(y + k) * ds + x] = *from(x, y + k);
            }
            for (; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    d[y * ds + x] = *from(x, y);
        }
    }
}

void halfTurnInPlace(QImage& img) {
    const int w = img.width(), h = img.height();
    for (int y = 0; y < h / 2; ++y) {
        auto* top = reinterpret_cast<TColor32*>(img.scanLine(y));
        auto* bottom = reinterpret_cast<TColor32*>(img.scanLine(h - 1 - y));
        for (int x = 0; x < w; ++x)
            std::swap(top[x], bottom[w - 1 - x]);
    }
    if (h % 2) {
        auto* middle = reinterpret_cast<TColor32*>(img.scanLine(h / 2));
        std::reverse(middle, middle + w);
    }
}

void halfTurnInto(const QImage& src, QImage& dst) {
    const int w = src.width(), h = src.height();
    for (int y = 0; y < h; ++y) {
        const auto* from = reinterpret_cast<const TColor32*>(src.constScanLine(y));
        std::reverse_copy(from, from + w, reinterpret_cast<TColor32*>(dst.scanLine(h - 1 - y)));
    }
}

} // namespace

PhotoTurn turnForOrientation(const QString& valueText) {
    if (valueText == QString::fromUtf8("CounterClockwise 90°"))
        return PhotoTurn::Clockwise90;
    if (valueText == QString::fromUtf8("Rotated 180°"))
        return PhotoTurn::Half;
    if (valueText == QString::fromUtf8("Clockwise 90°"))
        return PhotoTurn::CounterClockwise90;
    return PhotoTurn::None;
}

void turnPhoto(Bitmap32& photo, PhotoTurn turn) {
    if (turn == PhotoTurn::None || photo.empty())
        return;
    QImage& img = photo.image();
    // The turns move whole 32-bit pixels; anything else put into the bitmap
    // from outside is brought back to its format first.
    if (img.format() != QImage::Format_ARGB32)
        img.convertTo(QImage::Format_ARGB32);
    if (turn == PhotoTurn::Half) {
        if (img.isDetached()) {
            halfTurnInPlace(img);
        } else {
            // Writing would copy the shared pixels first; write them turned instead.
            QImage dst = newTurnedImage(img, img.width(), img.height(), false);
            halfTurnInto(img, dst);
            img = std::move(dst);
        }
        return;
    }
    QImage dst = newTurnedImage(img, img.height(), img.width(), true);
    if (turn == PhotoTurn::Clockwise90)
        quarterTurn<true>(img, dst);
    else
        quarterTurn<false>(img, dst);
    img = std::move(dst);
}

PhotoTurn orientPhoto(Bitmap32& photo, const ExifReader& exif, bool autoorient) {
    if (!exif.hasExif() || !autoorient)
        return PhotoTurn::None;
    const PhotoTurn turn = turnForOrientation(exif.orientationText());
    turnPhoto(photo, turn);
    return turn;
}

} // namespace bordalys
