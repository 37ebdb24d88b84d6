#!/usr/bin/env python3
"""Writes a camera-like DNG from a 16-bit PPM: an uncompressed RGGB mosaic
of the picture's samples (big-endian, as the PPM stores them), with DNG's
colour tags (linear sRGB as the camera's space, neutral white balance).

    bench/make_dng.py PICTURE.ppm OUT.dng
"""
import struct
import sys


def read_ppm16(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    if fields[0] != b"P6" or int(fields[3]) != 65535:
        sys.exit("make_dng.py: a 16-bit binary PPM is needed")
    return int(fields[1]), int(fields[2]), memoryview(data)[at + 1:]


def mosaic(width, height, rgb):
    row_in, row_out = width * 6, width * 2
    out = bytearray(row_out * height)
    for y in range(height):
        src = rgb[y * row_in:(y + 1) * row_in]
        dst = memoryview(out)[y * row_out:(y + 1) * row_out]
        # R G on even rows, G B on odd ones: each sample is two bytes.
        first, second = (0, 8) if y % 2 == 0 else (2, 10)
        for k in range(2):
            dst[k::4] = src[first + k::12]
            dst[2 + k::4] = src[second + k::12]
    return bytes(out)


def dng(width, height, samples):
    def ascii(text):
        return text.encode() + b"\0"

    def srational(values, d=10000):
        return b"".join(struct.pack(">iI", round(v * d), d) for v in values)

    xyz_to_srgb = [3.2404542, -1.5371385, -0.4985314, -0.9692660, 1.8760108, 0.0415560, 0.0556434, -0.2040259,
                   1.0572252]
    entries = [
        (254, 4, 1, struct.pack(">I", 0)), (256, 4, 1, struct.pack(">I", width)),
        (257, 4, 1, struct.pack(">I", height)), (258, 3, 1, struct.pack(">H", 16)), (259, 3, 1, struct.pack(">H", 1)),
        (262, 3, 1, struct.pack(">H", 32803)), (271, 2, 6, ascii("Canon")), (272, 2, 11, ascii("Bench DNG")),
        (273, 4, 1, None), (274, 3, 1, struct.pack(">H", 1)), (277, 3, 1, struct.pack(">H", 1)),
        (278, 4, 1, struct.pack(">I", height)), (279, 4, 1, struct.pack(">I", len(samples))),
        (284, 3, 1, struct.pack(">H", 1)), (33421, 3, 2, struct.pack(">HH", 2, 2)), (33422, 1, 4, bytes([0, 1, 1, 2])),
        (50706, 1, 4, bytes([1, 4, 0, 0])), (50717, 4, 1, struct.pack(">I", 65535)),
        (50721, 10, 9, srational(xyz_to_srgb)), (50728, 5, 3, struct.pack(">6I", 1, 1, 1, 1, 1, 1)),
        (50778, 3, 1, struct.pack(">H", 21)),
    ]
    values_at = 8 + 2 + 12 * len(entries) + 4
    values = b""
    directory = struct.pack(">H", len(entries))
    data_at = values_at + sum(len(v) + (len(v) & 1) for (_, _, _, v) in entries if v and len(v) > 4)
    for tag, kind, count, value in entries:
        if value is None:
            value = struct.pack(">I", data_at)
        directory += struct.pack(">HHI", tag, kind, count)
        if len(value) <= 4:
            directory += value.ljust(4, b"\0")
        else:
            directory += struct.pack(">I", values_at + len(values))
            values += value + (b"\0" if len(value) & 1 else b"")
    return b"MM\0*" + struct.pack(">I", 8) + directory + struct.pack(">I", 0) + values + samples


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    width, height, rgb = read_ppm16(sys.argv[1])
    with open(sys.argv[2], "wb") as f:
        f.write(dng(width, height, mosaic(width, height, rgb)))


if __name__ == "__main__":
    main()
