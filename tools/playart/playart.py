#!/usr/bin/env python3
"""Writes the play screen's pictures into a folder (assets/Resources/PlayScreen):
scope-lens.png  a clear round lens with a soft inner shadow, a dark metal rim and black outside it (clear
                within 0.79 of its half size, which the play scene leaves undrawn: clearRadius);
disc.png        a white antialiased disc that round buttons tint;
cartridge.png   one cartridge of the ammunition row, brass case and copper tip, upright.
Run: tools/playart/playart.py assets/Resources/PlayScreen"""
import math
import os
import struct
import sys
import zlib


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
                chunk(b"IEND", b""))


def lens(x, y, size=1024, radius=0.455, shadow=0.06, rim=0.03):
    c = (size - 1) / 2.0
    r = math.hypot(x - c, y - c) / size
    if r < radius - shadow:
        return (0, 0, 0, 0)
    if r < radius:
        t = (r - (radius - shadow)) / shadow
        return (0, 0, 0, int(255 * (t ** 2.2) * 0.85))
    if r < radius + rim:
        # A dull ring with a faint highlight at its inner edge, so the lens reads as glass in metal.
        t = (r - radius) / rim
        shade = int(38 + 22 * math.exp(-((t - 0.15) ** 2) / 0.01))
        return (shade, shade, shade + 4, 255)
    return (6, 7, 9, 255)


def disc(x, y, size=256):
    c = (size - 1) / 2.0
    a = max(0.0, min(1.0, (size / 2 - 1.5) - math.hypot(x - c, y - c) + 0.5))
    return (255, 255, 255, int(255 * a))


def cartridge(x, y, w=32, h=96):
    # Rows from the top: rounded copper tip, brass case with a neck, a darker rim at the base.
    cx = (w - 1) / 2.0
    half = 11.0 if y >= 36 else (7.0 if y >= 26 else 7.0 * math.sqrt(max(0.0, 1 - ((26 - y) / 22.0) ** 2)))
    if y < 4:
        half = 0.0
    if 28 <= y < 36:
        half = 7.0 + (y - 28) * 0.5
    a = max(0.0, min(1.0, half - abs(x - cx) + 0.5))
    if a <= 0:
        return (0, 0, 0, 0)
    light = 1.0 - 0.35 * abs(x - cx) / max(half, 1.0)
    if y < 28:
        base = (200, 110, 60)
    elif y >= h - 8:
        base = (150, 115, 50)
    else:
        base = (225, 180, 85)
    return tuple(int(min(255, v * light)) for v in base) + (int(255 * a),)


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    write_png(os.path.join(out, "scope-lens.png"), 1024, 1024, lens)
    write_png(os.path.join(out, "disc.png"), 256, 256, disc)
    write_png(os.path.join(out, "cartridge.png"), 32, 96, cartridge)
