#include "ornaments/frames.h"

#include "image/polygon.h"
#include "settings/frame_types.h"

#include <algorithm>

namespace bordalys {
namespace {

// Where the frame goes: the image less the strip an external shadow falls in
// (bottom, and the side it falls to).
struct DrawingArea {
    int left = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    TRect rect() const { return {left, 0, left + width, height}; }
};

DrawingArea drawingArea(int W, int H, const FrameSettings& s) {
    const int E = s.ombreexterne ? s.tailleombre : 0;
    // The same side rule as the layout of the shadow: right when ombredroite
    // is checked, left otherwise, so the frame never covers its own shadow.
    return {s.ombredroite ? 0 : E, W - E, H - E};
}

// The fill tile. Without one (no settings applied yet) the frame colour
// stands in, which is what the tile holds outside rendering.
QImage fillTile(const QImage& motifremp, const FrameSettings& s) {
    if (!motifremp.isNull() && motifremp.width() > 0 && motifremp.height() > 0)
        return motifremp;
    QImage plain(1, 1, QImage::Format_ARGB32);
    plain.fill(s.couleurcadre32);
    return plain;
}

// The square tile turned clockwise by quarter turns.
Bitmap32 turned(const Bitmap32& tile, int quarterTurns) {
    const int n = tile.width();
    Bitmap32 out(n, n);
    for (int y = 0; y < n; ++y) {
        TColor32* line = out.scanLine(y);
        for (int x = 0; x < n; ++x) {
            switch (quarterTurns) {
            case 1:
                line[x] = tile.pixel(y, n - 1 - x);
                break;
            case 2:
                line[x] = tile.pixel(n - 1 - x, n - 1 - y);
                break;
            default:
                line[x] = tile.pixel(n - 1 - y, x);
                break;
            }
        }
    }
    return out;
}

// Line 1: the ring around the drawing area's outline; its outer half falls
// outside the area and is clipped away.
void drawLine1(Bitmap32& image, const DrawingArea& area, const FrameSettings& s) {
    if (s.lis1 == 0)
        return;
    const Contours ring = translated(strokeRectangle(0, 0, area.width, area.height, s.lis1), area.left, 0);
    fillPolygon(image, ring, Color32(s.lis1color), area.rect());
}

void lighten(TColor32* line, int from, int to, int amount) {
    for (int x = from; x < to; ++x) {
        const TColor32 c = line[x];
        const int r = std::clamp(int(redOf(c)) + amount, 0, 255);
        const int g = std::clamp(int(greenOf(c)) + amount, 0, 255);
        const int b = std::clamp(int(blueOf(c)) + amount, 0, 255);
        line[x] = color32(uint8_t(r), uint8_t(g), uint8_t(b), alphaOf(c));
    }
}

// Nearest-neighbour stretch of the whole of src into rows [top, top + rows) of dst.
void stretchIntoBand(Bitmap32& dst, int top, int rows, const Bitmap32& src) {
    for (int i = 0; i < rows; ++i) {
        const TColor32* from = src.scanLine(int(int64_t(i) * src.height() / rows));
        TColor32* to = dst.scanLine(top + i);
        for (int x = 0; x < dst.width(); ++x)
            to[x] = from[int64_t(x) * src.width() / dst.width()];
    }
}

} // namespace

void CreeCadreRemp(Bitmap32& image, int W, int H, const FrameSettings& s, const QImage& motifremp) {
    if (s.taillecadre == 0)
        return;
    const DrawingArea area = drawingArea(W, H, s);
    if (area.empty())
        return;
    // "Interne": the photo already lies under the frame and stays visible.
    if (!frameType(s).bandOverPhoto) {
        const Contours whole{rectangleContour(area.left, 0, area.left + area.width, area.height)};
        fillPolygon(image, whole, fillTile(motifremp, s), QPoint(area.left, 0), area.rect());
    }
    drawLine1(image, area, s);
}

void CreeCadre3D(Bitmap32& image, int W, int H, const FrameSettings& s, const QImage& motifremp) {
    CreeCadre3D(image, W, H, s, motifremp, FrameBand::uniform(s.taillecadre));
}

void CreeCadre3D(Bitmap32& image, int W, int H, const FrameSettings& s, const QImage& motifremp,
                 const FrameBand& band) {
    const int T = s.taillecadre, S = s.supl;
    if (T == 0)
        return;
    if (frameType(s).bandBlursPhoto) { // the blurred frame has no relief
        CreeCadreRemp(image, W, H, s, motifremp);
        return;
    }
    const DrawingArea area = drawingArea(W, H, s);
    if (area.empty())
        return;

    // One shaded tile per band width; a uniform band shares one.
    const QImage fill = fillTile(motifremp, s);
    auto shadedTile = [&](int side) {
        Bitmap32 tile(plainStretch(fill, QSize(side, side)));
        PaintBar(tile, TRect{0, 0, side, side}, s, side);
        return tile;
    };
    const Bitmap32 tile = shadedTile(band.top);
    auto tileFor = [&](int side) { return side == band.top ? tile : shadedTile(side); };

    // Each band's tile turned so that its top row faces the outer edge; the
    // side bands come last and their slanted ends mitre the corners.
    const int Wp = area.width, Hp = area.height;
    const int Lb = band.left, Tb = band.top, Rb = band.right, Bb = band.bottom;
    struct Band {
        Contour outline;
        int quarterTurns;
        QPoint origin;
        int side;
    };
    const Band bands[] = {
        {{{0, 0}, {0, double(Tb)}, {double(Wp), double(Tb)}, {double(Wp), 0}}, 0, {0, 0}, Tb},
        {{{0, double(Hp - Bb - S)},
          {0, double(Hp)},
          {double(Wp), double(Hp)},
          {double(Wp), double(Hp - Bb - S)}},
         2,
         {0, Hp - Bb - S},
         Bb},
        {{{double(Wp - Rb), double(Tb)},
          {double(Wp - Rb), double(Hp - Bb - S)},
          {double(Wp), double(Hp - S)},
          {double(Wp), 0}},
         1,
         {Wp - Rb, 0},
         Rb},
        {{{0, 0}, {double(Lb), double(Tb)}, {double(Lb), double(Hp - Bb - S)}, {0, double(Hp - S)}},
         3,
         {0, 0},
         Lb},
    };
    for (const Band& b : bands) {
        if (b.side <= 0)
            continue;
        const Bitmap32 sideTile = tileFor(b.side);
        const Bitmap32 bandTile = b.quarterTurns == 0 ? sideTile : turned(sideTile, b.quarterTurns);
        fillPolygon(image, translated({b.outline}, area.left, 0), bandTile, b.origin + QPoint(area.left, 0),
                    area.rect());
    }
    drawLine1(image, area, s);
}

void PaintBar(Bitmap32& tile, const TRect& R, const FrameSettings& s) {
    PaintBar(tile, R, s, s.taillecadre);
}

void PaintBar(Bitmap32& tile, const TRect& R, const FrameSettings& s, int T) {
    if (R.isEmpty() || T == 0 || tile.empty())
        return;
    const int P = s.intens, Hgt = R.Bottom - R.Top;
    const int from = std::max(R.Left, 0), to = std::min(R.Right, tile.width());
    auto row = [&](int y, int amount) {
        if (y >= 0 && y < tile.height())
            lighten(tile.scanLine(y), from, to, amount);
    };
    // A ridge: nothing on the first row, about P / 2 on the middle one.
    for (int y = R.Top; y <= R.Bottom / 2; ++y)
        row(y, y * P / Hgt);
    for (int y = R.Bottom - 1; y >= R.Bottom / 2 + 1; --y)
        row(y, (R.Bottom - y) * P / Hgt);

    // N mouldings stacked from the outer edge, each narrower than the last.
    const int N = std::clamp(s.repet, 1, 10);
    if (N == 1)
        return;
    const int n = N * (N + 1) / 2, q = T / n, r = T % n;
    const Bitmap32 shaded = tile;
    Bitmap32 stacked(T, T);
    int top = 0;
    for (int k = N; k >= 1; --k) {
        const int rows = k * q + (k == 1 ? r : 0);
        if (rows > 0)
            stretchIntoBand(stacked, top, rows, shaded);
        top += rows;
    }
    tile = stacked;
}

} // namespace bordalys
