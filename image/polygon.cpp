#include "image/polygon.h"

#include "image/blend.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace bordalys {
namespace {

// One polygon side going down (y0 < y1), x relative to the clip's left side;
// dir is the side's original direction, for the winding number.
struct Edge {
    double x0, y0, x1, y1, dir;
};

// Adds the side p-q, split where it crosses the clip's left and right sides,
// with x clamped into [0, width]: a part left of the clip still counts for
// every pixel to its right, so it becomes a vertical side on the clip's left
// edge; a part right of the clip counts for none.
void addSide(std::vector<Edge>& edges, FloatPoint p, FloatPoint q, double clipLeft, double width) {
    if (p.y == q.y)
        return;
    const double ax = p.x - clipLeft, bx = q.x - clipLeft;
    std::array<double, 4> cuts{0.0, 1.0, 1.0, 1.0};
    int count = 1;
    for (double bound : {0.0, width})
        if ((ax - bound) * (bx - bound) < 0)
            cuts[size_t(count++)] = (bound - ax) / (bx - ax);
    if (count == 3 && cuts[1] > cuts[2])
        std::swap(cuts[1], cuts[2]);
    count += 1; // the end, already 1.0
    for (int i = 0; i + 1 < count; ++i) {
        const double t0 = cuts[size_t(i)], t1 = cuts[size_t(i) + 1];
        if (t1 <= t0)
            continue;
        double xa = t0 == 0.0 ? ax : ax + (bx - ax) * t0;
        double ya = t0 == 0.0 ? p.y : p.y + (q.y - p.y) * t0;
        double xb = t1 == 1.0 ? bx : ax + (bx - ax) * t1;
        double yb = t1 == 1.0 ? q.y : p.y + (q.y - p.y) * t1;
        xa = std::clamp(xa, 0.0, width);
        xb = std::clamp(xb, 0.0, width);
        if (ya == yb)
            continue;
        if (ya < yb)
            edges.push_back({xa, ya, xb, yb, 1.0});
        else
            edges.push_back({xb, yb, xa, ya, -1.0});
    }
}

// The signed area of each sides' part within one pixel row, accumulated per
// cell; the running sum along the row is then each pixel's coverage (the
// accumulation scheme of the font rasterisers). Only touched cells are
// visited, so a wide fill costs its edges, not its width.
class CoverageRow {
public:
    explicit CoverageRow(int width)
        : width_(width), acc_(size_t(width) + 2, 0.0), touched_(size_t(width) + 2, 0) {}

    // The part of a side crossing this row from x = xa to x = xb, over a
    // height d (signed by the side's direction).
    void addSegment(double xa, double xb, double d) {
        const double x0 = std::min(xa, xb), x1 = std::max(xa, xb);
        const double x0floor = std::floor(x0), x1ceil = std::ceil(x1);
        const int x0i = int(x0floor), x1i = int(x1ceil);
        if (x1i <= x0i + 1) {
            const double xmf = 0.5 * (xa + xb) - x0floor;
            add(x0i, d - d * xmf);
            add(x0i + 1, d * xmf);
            return;
        }
        const double s = 1.0 / (x1 - x0);
        const double x0f = x0 - x0floor;
        const double a0 = 0.5 * s * (1.0 - x0f) * (1.0 - x0f);
        const double x1f = x1 - x1ceil + 1.0;
        const double am = 0.5 * s * x1f * x1f;
        add(x0i, d * a0);
        if (x1i == x0i + 2) {
            add(x0i + 1, d * (1.0 - a0 - am));
        } else {
            const double a1 = s * (1.5 - x0f);
            add(x0i + 1, d * (a1 - a0));
            for (int xi = x0i + 2; xi < x1i - 1; ++xi)
                add(xi, d * s);
            const double a2 = a1 + (x1i - x0i - 3) * s;
            add(x1i - 1, d * (1.0 - a2 - am));
        }
        add(x1i, d * am);
    }

    // Calls paint(x0, x1, alpha) for each run of pixels of equal coverage
    // (alpha 1..255), then clears the row.
    template <class Paint> void flush(Paint&& paint) {
        std::sort(cells_.begin(), cells_.end());
        double running = 0.0;
        for (size_t k = 0; k < cells_.size(); ++k) {
            const int cell = cells_[k];
            running += acc_[size_t(cell)];
            const int end = std::min(k + 1 < cells_.size() ? cells_[k + 1] : width_, width_);
            const uint32_t alpha = uint32_t(std::min(1.0, std::fabs(running)) * 255.0 + 0.5);
            if (alpha != 0 && cell < end)
                paint(cell, end, alpha);
        }
        for (int cell : cells_) {
            acc_[size_t(cell)] = 0.0;
            touched_[size_t(cell)] = 0;
        }
        cells_.clear();
    }

private:
    void add(int cell, double v) {
        if (!touched_[size_t(cell)]) {
            touched_[size_t(cell)] = 1;
            cells_.push_back(cell);
        }
        acc_[size_t(cell)] += v;
    }

    int width_;
    std::vector<double> acc_;
    std::vector<uint8_t> touched_;
    std::vector<int> cells_;
};

TRect clippedTo(const TRect& clip, const Bitmap32& dst) {
    return {std::max(clip.Left, 0), std::max(clip.Top, 0), std::min(clip.Right, dst.width()),
            std::min(clip.Bottom, dst.height())};
}

// paint(line, y, x0, x1, alpha) receives the runs in bitmap coordinates.
template <class Paint>
void rasterise(Bitmap32& dst, const Contours& polygon, const TRect& clipIn, Paint&& paint) {
    const TRect clip = clippedTo(clipIn, dst);
    if (clip.isEmpty())
        return;
    const int width = clip.width();
    std::vector<Edge> edges;
    for (const Contour& c : polygon)
        for (size_t i = 0; i < c.size(); ++i)
            addSide(edges, c[i], c[(i + 1) % c.size()], clip.Left, width);
    if (edges.empty())
        return;
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    double ymax = edges.front().y1;
    for (const Edge& e : edges)
        ymax = std::max(ymax, e.y1);
    // Clamped as reals first: a far-away vertex must not overflow an int.
    const int rowBegin = int(std::max<double>(clip.Top, std::floor(edges.front().y0)));
    const int rowEnd = int(std::min<double>(clip.Bottom, std::ceil(ymax)));

    CoverageRow row(width);
    std::vector<const Edge*> active;
    size_t next = 0;
    for (int y = rowBegin; y < rowEnd; ++y) {
        const double top = y, bottom = y + 1.0;
        while (next < edges.size() && edges[next].y0 < bottom)
            active.push_back(&edges[next++]);
        std::erase_if(active, [&](const Edge* e) { return e->y1 <= top; });
        for (const Edge* e : active) {
            const double ya = std::max(top, e->y0), yb = std::min(bottom, e->y1);
            if (yb <= ya)
                continue;
            const double slope = (e->x1 - e->x0) / (e->y1 - e->y0);
            const double xa = ya == e->y0 ? e->x0 : e->x0 + (ya - e->y0) * slope;
            const double xb = yb == e->y1 ? e->x1 : e->x0 + (yb - e->y0) * slope;
            row.addSegment(xa, xb, (yb - ya) * e->dir);
        }
        TColor32* line = dst.scanLine(y);
        row.flush(
            [&](int x0, int x1, uint32_t alpha) { paint(line, y, clip.Left + x0, clip.Left + x1, alpha); });
    }
}

int positiveModulo(int a, int b) {
    const int m = a % b;
    return m < 0 ? m + b : m;
}

double signedArea(const Contour& c) {
    double sum = 0.0;
    for (size_t i = 0; i < c.size(); ++i) {
        const FloatPoint& p = c[i];
        const FloatPoint& q = c[(i + 1) % c.size()];
        sum += p.x * q.y - q.x * p.y;
    }
    return sum / 2.0;
}

} // namespace

Contour rectangleContour(double left, double top, double right, double bottom) {
    return {{left, top}, {left, bottom}, {right, bottom}, {right, top}};
}

Contours translated(Contours polygon, double dx, double dy) {
    for (Contour& c : polygon)
        for (FloatPoint& p : c) {
            p.x += dx;
            p.y += dy;
        }
    return polygon;
}

void fillPolygon(Bitmap32& dst, const Contours& polygon, TColor32 colour, const TRect& clip) {
    const uint32_t colourAlpha = alphaOf(colour);
    const TColor32 opaque = colour | 0xFF000000u;
    rasterise(dst, polygon, clip, [&](TColor32* line, int, int x0, int x1, uint32_t alpha) {
        const uint32_t a = colourAlpha == 255 ? alpha : (alpha * colourAlpha + 127) / 255;
        if (a == 255)
            std::fill(line + x0, line + x1, opaque);
        else if (a != 0)
            for (int x = x0; x < x1; ++x)
                line[x] = blendColor32(colour, line[x], a);
    });
}

namespace {

// One run of tile pixels onto the bitmap, the tile counting as opaque.
template <class Pixel>
void paintRun(TColor32* out, const uint8_t* row, int tx, int run, uint32_t alpha, Pixel pixel) {
    if (alpha == 255)
        for (int i = 0; i < run; ++i)
            out[i] = pixel(row, tx + i);
    else
        for (int i = 0; i < run; ++i)
            out[i] = blendColor32(pixel(row, tx + i), out[i], alpha);
}

template <class Pixel>
void fillWithTile(Bitmap32& dst, const Contours& polygon, const QImage& tile, QPoint origin,
                  const TRect& clip, Pixel pixel) {
    const int tw = tile.width(), th = tile.height();
    rasterise(dst, polygon, clip, [&](TColor32* line, int y, int x0, int x1, uint32_t alpha) {
        const uint8_t* row = tile.constScanLine(positiveModulo(y - origin.y(), th));
        int tx = positiveModulo(x0 - origin.x(), tw);
        for (int x = x0; x < x1;) {
            const int run = std::min(x1 - x, tw - tx);
            paintRun(line + x, row, tx, run, alpha, pixel);
            x += run;
            tx = 0;
        }
    });
}

} // namespace

void fillPolygon(Bitmap32& dst, const Contours& polygon, const QImage& tile, QPoint origin,
                 const TRect& clip) {
    if (tile.isNull() || tile.width() == 0 || tile.height() == 0)
        return;
    switch (tile.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        fillWithTile(dst, polygon, tile, origin, clip, [](const uint8_t* row, int x) {
            return reinterpret_cast<const TColor32*>(row)[x] | 0xFF000000u;
        });
        break;
    case QImage::Format_RGB888: // the blurred photo, read as it is rather than copied
        fillWithTile(dst, polygon, tile, origin, clip, [](const uint8_t* row, int x) {
            const uint8_t* p = row + 3 * x;
            return 0xFF000000u | (TColor32(p[0]) << 16) | (TColor32(p[1]) << 8) | p[2];
        });
        break;
    default:
        fillPolygon(dst, polygon, tile.convertToFormat(QImage::Format_RGB32), origin, clip);
        break;
    }
}

void fillPolygon(Bitmap32& dst, const Contours& polygon, const Bitmap32& tile, QPoint origin,
                 const TRect& clip) {
    fillPolygon(dst, polygon, tile.image(), origin, clip);
}

Contour growContour(const Contour& contour, double delta, double edgeSharpness) {
    Contour c;
    for (const FloatPoint& p : contour)
        if (c.empty() || !(c.back() == p))
            c.push_back(p);
    while (c.size() > 1 && c.back() == c.front())
        c.pop_back();
    const size_t n = c.size();
    if (n < 2 || delta == 0.0)
        return c;

    // Outward normal of each side, whichever way the contour turns.
    const double side = signedArea(c) < 0 ? -1.0 : 1.0;
    std::vector<FloatPoint> normals(n);
    for (size_t i = 0; i < n; ++i) {
        const FloatPoint& p = c[i];
        const FloatPoint& q = c[(i + 1) % n];
        const double dx = q.x - p.x, dy = q.y - p.y;
        const double length = std::hypot(dx, dy);
        normals[i] = {side * dy / length, -side * dx / length};
    }
    // The mitre of a corner whose normals make an angle phi is delta / cos(phi / 2)
    // long; beyond delta / (1 - sharpness) it is cut square.
    const double keep = 1.0 - edgeSharpness;
    const double mitreLimit = 2.0 * keep * keep;
    Contour grown;
    for (size_t i = 0; i < n; ++i) {
        const FloatPoint& n1 = normals[(i + n - 1) % n];
        const FloatPoint& n2 = normals[i];
        const FloatPoint& v = c[i];
        const double onePlusCos = 1.0 + n1.x * n2.x + n1.y * n2.y;
        if (onePlusCos > 1e-12 && onePlusCos >= mitreLimit) {
            const double k = delta / onePlusCos;
            grown.push_back({v.x + k * (n1.x + n2.x), v.y + k * (n1.y + n2.y)});
        } else {
            grown.push_back({v.x + delta * n1.x, v.y + delta * n1.y});
            grown.push_back({v.x + delta * n2.x, v.y + delta * n2.y});
        }
    }
    return grown;
}

Contours strokeRectangle(double left, double top, double right, double bottom, double w) {
    const double l = std::min(left, right), r = std::max(left, right);
    const double t = std::min(top, bottom), b = std::max(top, bottom);
    const Contour outline = rectangleContour(l, t, r, b);
    Contours ring{growContour(outline, w)};
    if (2.0 * w < r - l && 2.0 * w < b - t) {
        Contour inner = growContour(outline, -w);
        std::reverse(inner.begin(), inner.end());
        ring.push_back(std::move(inner));
    }
    return ring;
}

} // namespace bordalys
