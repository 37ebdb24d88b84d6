#!/usr/bin/env python3
"""Writes a small seed corpus for the fuzz targets: a few valid files of each
kind, made from the published layouts, one folder per target.

    fuzz/make_seeds.py OUT_DIR
"""
import os
import struct
import sys
import zlib


def packbits(row):
    out, i = bytearray(), 0
    while i < len(row):
        run = 1
        while i + run < len(row) and run < 128 and row[i + run] == row[i]:
            run += 1
        if run >= 3:
            out += bytes([257 - run, row[i]])
            i += run
            continue
        j = i
        while j < len(row) and j - i < 128 and not (j + 2 < len(row) and row[j] == row[j + 1] == row[j + 2]):
            j += 1
        out += bytes([j - i - 1]) + bytes(row[i:j])
        i = j
    return bytes(out)


def psd(width, height, mode, depth, planes, rle=True, palette=b"", layer_count=0):
    out = b"8BPS" + struct.pack(">H6xHIIHH", 1, len(planes), height, width, depth, mode)
    out += struct.pack(">I", len(palette)) + palette
    out += struct.pack(">I", 0)
    out += struct.pack(">IIhH", 8, 2, layer_count, 0) if layer_count else struct.pack(">I", 0)
    row_bytes = (width * depth + 7) // 8
    if not rle:
        return out + struct.pack(">H", 0) + b"".join(planes)
    rows = [packbits(p[y * row_bytes:(y + 1) * row_bytes]) for p in planes for y in range(height)]
    return out + struct.pack(">H", 1) + b"".join(struct.pack(">H", len(r)) for r in rows) + b"".join(rows)


def psp_block(major, block_id, fields, rest=b"", raw=False):
    if major >= 4:
        body = (b"" if raw else struct.pack("<I", len(fields) + 4)) + fields + rest
        return b"~BK\0" + struct.pack("<HI", block_id, len(body)) + body
    return b"~BK\0" + struct.pack("<HII", block_id, 0 if raw else len(fields), len(fields) + len(rest)) + fields + rest


def psp_channel(major, pixels, compression, bitmap_type, channel_type):
    data = zlib.compress(pixels) if compression == 2 else pixels
    fields = struct.pack("<IIHH", len(data), len(pixels), bitmap_type, channel_type)
    return psp_block(major, 5, fields, data)


def psp(major, width, height, compression, depth=24, palette=None, composite=False):
    out = b"Paint Shop Pro Image File\n\x1a".ljust(32, b"\0") + struct.pack("<HH", major, 0)
    attributes = struct.pack("<IIdBHHHIBIIH", width, height, 72.0, 1, compression, depth, 1, 1 << min(depth, 24), 0, 0,
                             0, 1)
    out += psp_block(major, 0, attributes + (struct.pack("<I", 1) if major >= 4 else b""))
    if palette:
        out += psp_block(major, 2, struct.pack("<I", len(palette)), b"".join(bytes([b, g, r, 0]) for r, g, b in palette))
    count = 3 if depth == 24 else 1
    row = (width * (8 if depth == 24 else depth) + 7) // 8
    channels = [bytes((x * 7 + c * 40) % 256 for x in range(row * height)) for c in range(count)]
    types = [1, 2, 3] if depth == 24 else [0]
    if composite and major >= 4:
        attrs = psp_block(major, 17, struct.pack("<IIHHHIH", width, height, depth, compression, 1, 1 << 24, 0))
        chans = b"".join(psp_channel(major, p, compression, 8, t) for p, t in zip(channels, types))
        image = psp_block(major, 9, struct.pack("<HH", 1, count), chans)
        out += psp_block(major, 16, struct.pack("<I", 1), attrs + image)
    name = struct.pack("<H", 1) + b"L" if major >= 4 else b"L".ljust(256, b"\0")
    info = name + bytes([1]) + struct.pack("<8i", 0, 0, width, height, 0, 0, width, height) + bytes([200, 0, 1, 0, 0])
    info += bytes(34)
    chans = b"".join(psp_channel(major, p, compression, 0, t) for p, t in zip(channels, types))
    chans += psp_channel(major, bytes((x * 3) % 256 for x in range(width * height)), compression, 1, 0)
    counts = struct.pack("<HH", 1, count + 1)
    if major >= 4:
        layer = psp_block(major, 4, info, struct.pack("<I", 8) + counts + chans)
    else:
        layer = psp_block(major, 4, info + counts, chans)
    return out + psp_block(major, 3, b"", layer, raw=True)


def cel(width, height):
    header = struct.pack("<HHHHHBBI16x", 0x9119, width, height, 0, 0, 8, 0, width * height)
    return header + bytes(i % 64 for i in range(768)) + bytes(i % 256 for i in range(width * height))


def dos_eps(wmf=b"", tiff=b""):
    ps = b"%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 4 4\n"
    wmf_at, tiff_at = 30 + len(ps), 30 + len(ps) + len(wmf)
    header = b"\xC5\xD0\xD3\xC6" + struct.pack("<6IH", 30, len(ps), wmf_at if wmf else 0, len(wmf),
                                               tiff_at if tiff else 0, len(tiff), 0xFFFF)
    return header + ps + wmf + tiff


def main(out):
    grad = lambda n, k=1: bytes((i * k) % 256 for i in range(n))
    seeds = {
        "psd": {
            "rgb8-rle.psd": psd(9, 5, 3, 8, [grad(45, k) for k in (1, 3, 5)]),
            "rgba16-raw.psd": psd(5, 3, 3, 16, [grad(30, k) for k in (1, 2, 3, 4)], rle=False, layer_count=-1),
            "grey8-rle.psd": psd(17, 4, 1, 8, [bytes(68)]),
            "indexed.psd": psd(6, 6, 2, 8, [grad(36, 7)], palette=grad(768, 11)),
            "bitmap.psd": psd(12, 3, 0, 1, [bytes([0xA5, 0xF0] * 3)]),
            "cmyka8-rle.psd": psd(4, 4, 4, 8, [grad(16, k) for k in (1, 2, 3, 4, 5)], layer_count=-2),
        },
        "psp": {
            "v6-composite-lz77.psp": psp(6, 5, 4, 2, composite=True),
            "v6-layer-none.psp": psp(6, 7, 3, 0),
            "v6-palette-8bit-lz77.psp": psp(6, 6, 2, 2, depth=8, palette=[(i, 255 - i, i // 2) for i in range(256)]),
            "v6-palette-4bit-none.psp": psp(6, 5, 2, 0, depth=4, palette=[(i * 16, 0, 0) for i in range(16)]),
            "v3-layer-lz77.psp": psp(3, 4, 4, 2),
        },
        "autodesk": {"small.cel": cel(6, 4), "wide.cel": cel(40, 1)},
        "eps": {
            "tiff.eps": dos_eps(tiff=b"II*\0" + bytes(20)),
            "wmf.eps": dos_eps(wmf=b"\xD7\xCD\xC6\x9A" + bytes(18)),
            "plain.eps": b"%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 4 4\n",
        },
    }
    seeds["recognition"] = {
        "cut.cut": struct.pack("<HHH", 4, 2, 0) + b"\x03\x00\x84\x07\x00" * 2,
        "tga.tga": bytes([0, 1, 9, 0, 0, 0, 1, 24, 0, 0, 0, 0, 32, 0, 16, 0, 8, 0]) + bytes(64),
        "pcx.pcx": bytes([10, 5, 1, 8, 0, 0, 0, 0, 7, 0, 7, 0]) + bytes(116),
        "sgi.sgi": bytes([1, 0xDA, 1, 1, 0, 3, 0, 32, 0, 32, 0, 3]) + bytes(500),
        "rla.rla": struct.pack(">13h", 0, 69, 0, 45, 0, 69, 0, 45, 1, 0, 3, 1, 0) + b"2.2".ljust(714, b"\0"),
        "pcd.pcd": bytes(2048) + b"PCD_IPI" + bytes(10),
        "ppm.ppm": b"P6\n2 2\n255\n" + bytes(12),
    }
    for kind in ("psd", "psp", "autodesk", "eps"):
        seeds["recognition"].update({kind + "-" + k: v for k, v in seeds[kind].items()})
    for folder, files in seeds.items():
        os.makedirs(os.path.join(out, folder), exist_ok=True)
        for name, data in files.items():
            with open(os.path.join(out, folder, name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "fuzz-out/seeds")
