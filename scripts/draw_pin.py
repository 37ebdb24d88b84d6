#!/usr/bin/env python3
"""Draws resources/pin.png, the push-pin of the sticky notes: 31 x 38 pixels,
a purple round head at the upper right and a steel needle pointing down to
the left, on pure black, which the notes image leaves out. Each pixel is
sampled 8 x 8 times; a pixel less than half covered stays pure black and a
covered one never is, so the picture has no dark fringe on a light note."""
import math
import struct
import sys
import zlib

W, H, SS = 31, 38, 8
HEAD = (21.0, 9.6, 7.6)  # centre x, y and radius of the head
TIP = (2.2, 36.6)        # the needle's point
# Along the axis from the head's centre to the point: the collar flares out of
# the head, then the needle runs thin to the point.
COLLAR_START, COLLAR_END = 5.0, 12.5
COLLAR_HALF_WIDTHS = (3.6, 1.4)
NEEDLE_HALF_WIDTHS = (0.95, 0.3)


def axis(x, y):
    """Distance along the axis from the head's centre, and from the axis."""
    cx, cy, _ = HEAD
    ax, ay = TIP[0] - cx, TIP[1] - cy
    length = math.hypot(ax, ay)
    ux, uy = ax / length, ay / length
    dx, dy = x - cx, y - cy
    return dx * ux + dy * uy, abs(-dx * uy + dy * ux), length


def head_colour(x, y):
    # Lit from the upper left: a soft highlight, a darker rim.
    cx, cy, r = HEAD
    hx, hy = cx - 3.0, cy - 3.2
    light = max(0.0, 1.0 - math.hypot(x - hx, y - hy) / (1.4 * r))
    rim = math.hypot(x - cx, y - cy) / r
    base = (130, 34, 152)
    shade = 1.0 - 0.4 * max(0.0, rim - 0.65) / 0.35
    return tuple(min(255, int(c * shade + (255 - c) * light ** 2.2 * 0.85)) for c in base)


def lerp(a, b, t):
    return a + (b - a) * t


def sample(x, y):
    cx, cy, r = HEAD
    if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
        return head_colour(x, y)
    s, d, length = axis(x, y)
    if COLLAR_START <= s <= COLLAR_END:
        t = (s - COLLAR_START) / (COLLAR_END - COLLAR_START)
        half = lerp(*COLLAR_HALF_WIDTHS, t)
        if d <= half:
            k = 1.0 - 0.45 * d / half
            return (int(104 * k), int(28 * k), int(122 * k))
    if COLLAR_END < s <= length:
        t = (s - COLLAR_END) / (length - COLLAR_END)
        half = lerp(*NEEDLE_HALF_WIDTHS, t)
        if d <= half:
            grey = int(220 - 80 * d / half)
            return (grey, grey, min(255, grey + 14))
    return None


def pixel(px, py):
    hits = []
    for i in range(SS):
        for j in range(SS):
            c = sample(px + (i + 0.5) / SS, py + (j + 0.5) / SS)
            if c is not None:
                hits.append(c)
    if len(hits) * 2 < SS * SS:
        return (0, 0, 0)
    r, g, b = (sum(c[k] for c in hits) // len(hits) for k in range(3))
    return (max(r, 1), max(g, 1), max(b, 1))


def png(rows):
    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in rows)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "resources/pin.png"
    with open(out, "wb") as f:
        f.write(png([[pixel(x, y) for x in range(W)] for y in range(H)]))
