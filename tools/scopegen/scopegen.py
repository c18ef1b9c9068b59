#!/usr/bin/env python3
"""Writes the play screen's scope lens picture: a clear round lens with a soft inner shadow, a dark metal rim
and black outside it. Run: tools/scopegen/scopegen.py assets/Resources/PlayScreen/scope-lens.png"""
import math
import struct
import sys
import zlib

SIZE = 1024
LENS = 0.455   # radius of the clear lens, as a fraction of the picture's size
SHADOW = 0.06  # width of the darkening toward the rim
RIM = 0.03     # width of the metal ring around the lens


def pixel(x, y):
    c = (SIZE - 1) / 2.0
    r = math.hypot(x - c, y - c) / SIZE
    if r < LENS - SHADOW:
        return (0, 0, 0, 0)
    if r < LENS:
        t = (r - (LENS - SHADOW)) / SHADOW
        return (0, 0, 0, int(255 * (t ** 2.2) * 0.85))
    if r < LENS + RIM:
        # A dull ring with a faint highlight at its inner edge, so the lens reads as glass in metal.
        t = (r - LENS) / RIM
        shade = int(38 + 22 * math.exp(-((t - 0.15) ** 2) / 0.01))
        return (shade, shade, shade + 4, 255)
    return (6, 7, 9, 255)


def write_png(path):
    rows = bytearray()
    for y in range(SIZE):
        rows.append(0)
        for x in range(SIZE):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
                chunk(b"IEND", b""))


if __name__ == "__main__":
    write_png(sys.argv[1] if len(sys.argv) > 1 else "scope-lens.png")
