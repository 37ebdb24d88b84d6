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

// dst(X, Y) = src(FlipX ? W-1-Y : Y, FlipY ? H-1-X : X): clockwise flips Y,
// counter-clockwise X, the transverse both and the transpose neither.
template <bool FlipX, bool FlipY> void quarterTurn(const QImage& src, QImage& dst) {
    const int w = src.width(), h = src.height();
    const auto* s = reinterpret_cast<const TColor32*>(src.constBits());
    auto* d = reinterpret_cast<TColor32*>(dst.bits());
    const qsizetype ss = src.bytesPerLine() / qsizetype(sizeof(TColor32));
    const qsizetype ds = dst.bytesPerLine() / qsizetype(sizeof(TColor32));
    const auto from = [&](int x, int y) -> const TColor32* {
        return s + qsizetype(FlipY ? h - 1 - x : x) * ss + (FlipX ? w - 1 - y : y);
    };
    for (int y0 = 0; y0 < w; y0 += kTile) {
        const int y1 = std::min(y0 + kTile, w);
        for (int x0 = 0; x0 < h; x0 += kTile) {
            const int x1 = std::min(x0 + kTile, h);
            int y = y0;
            for (; y + 4 <= y1; y += 4) {
                int x = x0;
                for (; x + 4 <= x1; x += 4) {
                    // Dst row y+j is a source column read along the source
                    // rows; with FlipX those columns run right to left, so
                    // the four loaded pixels land in dst rows y+3 .. y.
                    const int c = FlipX ? y + 3 : y;
                    const TColor32* const r[4] = {from(x, c), from(x + 1, c), from(x + 2, c), from(x + 3, c)};
                    TColor32* const o[4] = {
                        d + (FlipX ? y + 3 : y) * ds + x, d + (FlipX ? y + 2 : y + 1) * ds + x,
                        d + (FlipX ? y + 1 : y + 2) * ds + x, d + (FlipX ? y : y + 3) * ds + x};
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

// The turns that keep the size: a half turn is both mirrors at once.
void mirrorInPlace(QImage& img, bool leftRight, bool topBottom) {
    const int w = img.width(), h = img.height();
    const auto row = [&](int y) { return reinterpret_cast<TColor32*>(img.scanLine(y)); };
    if (topBottom) {
        for (int y = 0; y < h / 2; ++y) {
            TColor32* top = row(y);
            TColor32* bottom = row(h - 1 - y);
            if (leftRight)
                for (int x = 0; x < w; ++x)
                    std::swap(top[x], bottom[w - 1 - x]);
            else
                std::swap_ranges(top, top + w, bottom);
        }
        if (h % 2 && leftRight)
            std::reverse(row(h / 2), row(h / 2) + w);
    } else if (leftRight) {
        for (int y = 0; y < h; ++y)
            std::reverse(row(y), row(y) + w);
    }
}

void mirrorInto(const QImage& src, QImage& dst, bool leftRight, bool topBottom) {
    const int w = src.width(), h = src.height();
    for (int y = 0; y < h; ++y) {
        const auto* from = reinterpret_cast<const TColor32*>(src.constScanLine(y));
        auto* to = reinterpret_cast<TColor32*>(dst.scanLine(topBottom ? h - 1 - y : y));
        if (leftRight)
            std::reverse_copy(from, from + w, to);
        else
            std::copy(from, from + w, to);
    }
}

} // namespace

PhotoTurn turnForOrientation(int64_t orientation) {
    switch (orientation) {
    case 2:
        return PhotoTurn::MirrorLeftRight;
    case 3:
        return PhotoTurn::Half;
    case 4:
        return PhotoTurn::MirrorTopBottom;
    case 5:
        return PhotoTurn::Transpose;
    case 6:
        return PhotoTurn::Clockwise90;
    case 7:
        return PhotoTurn::Transverse;
    case 8:
        return PhotoTurn::CounterClockwise90;
    default:
        return PhotoTurn::None;
    }
}

void turnPhoto(Bitmap32& photo, PhotoTurn turn) {
    if (turn == PhotoTurn::None || photo.empty())
        return;
    QImage& img = photo.image();
    // The turns move whole 32-bit pixels; anything else put into the bitmap
    // from outside is brought back to its format first.
    if (img.format() != QImage::Format_ARGB32)
        img.convertTo(QImage::Format_ARGB32);
    const bool leftRight = turn == PhotoTurn::Half || turn == PhotoTurn::MirrorLeftRight;
    const bool topBottom = turn == PhotoTurn::Half || turn == PhotoTurn::MirrorTopBottom;
    if (leftRight || topBottom) {
        if (img.isDetached()) {
            mirrorInPlace(img, leftRight, topBottom);
        } else {
            // Writing would copy the shared pixels first; write them turned instead.
            QImage dst = newTurnedImage(img, img.width(), img.height(), false);
            mirrorInto(img, dst, leftRight, topBottom);
            img = std::move(dst);
        }
        return;
    }
    QImage dst = newTurnedImage(img, img.height(), img.width(), true);
    switch (turn) {
    case PhotoTurn::Clockwise90:
        quarterTurn<false, true>(img, dst);
        break;
    case PhotoTurn::CounterClockwise90:
        quarterTurn<true, false>(img, dst);
        break;
    case PhotoTurn::Transpose:
        quarterTurn<false, false>(img, dst);
        break;
    default: // Transverse
        quarterTurn<true, true>(img, dst);
        break;
    }
    img = std::move(dst);
}

PhotoTurn orientPhoto(Bitmap32& photo, const ExifReader& exif, bool autoorient) {
    if (!exif.hasExif() || !autoorient)
        return PhotoTurn::None;
    const PhotoTurn turn = turnForOrientation(exif.orientation());
    turnPhoto(photo, turn);
    return turn;
}

} // namespace bordalys
