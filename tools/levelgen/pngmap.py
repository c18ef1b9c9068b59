# Top-down maps of a city and its levels' routes as PNG pictures (no imaging library needed): to see a level
# the way its designer thinks of it.
import struct
import zlib


class Canvas:
    def __init__(self, lo, hi, scale=3):
        self.lo, self.scale = lo, scale
        self.w = int((hi[0] - lo[0]) * scale)
        self.h = int((hi[1] - lo[1]) * scale)
        self.px = bytearray(self.w * self.h * 3)

    def at(self, x, z):
        return int((x - self.lo[0]) * self.scale), self.h - 1 - int((z - self.lo[1]) * self.scale)

    def dot(self, x, z, color, r=1):
        cx, cy = self.at(x, z)
        for py in range(cy - r, cy + r + 1):
            for px in range(cx - r, cx + r + 1):
                if 0 <= px < self.w and 0 <= py < self.h:
                    i = (py * self.w + px) * 3
                    self.px[i:i + 3] = bytes(color)

    def line(self, a, b, color):
        n = int(max(abs(b[0] - a[0]), abs(b[1] - a[1])) * self.scale) + 1
        for i in range(n + 1):
            self.dot(a[0] + (b[0] - a[0]) * i / n, a[1] + (b[1] - a[1]) * i / n, color, 0)

    def save(self, path):
        raw = b"".join(b"\x00" + bytes(self.px[y * self.w * 3:(y + 1) * self.w * 3]) for y in range(self.h))

        def chunk(kind, data):
            c = struct.pack(">I", len(data)) + kind + data
            return c + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
            f.write(chunk(b"IEND", b""))


def city_map(city, lo, hi, scale=3, step=1.0, level=None):
    cv = Canvas(lo, hi, scale)
    z = lo[1]
    while z < hi[1]:
        x = lo[0]
        while x < hi[0]:
            f = city.floor_height(x, z, level)
            if f is None:
                col = (40, 40, 48)
            elif city.walkable(x, z, 0.4, level):
                col = (200, 200, 190)
            else:
                col = (120, 110, 100)
            for py in range(int(step * scale)):
                for pxx in range(int(step * scale)):
                    cx, cy = cv.at(x, z)
                    cx += pxx
                    cy -= py
                    if 0 <= cx < cv.w and 0 <= cy < cv.h:
                        i = (cy * cv.w + cx) * 3
                        cv.px[i:i + 3] = bytes(col)
            x += step
        z += step
    for v in city.vantages:
        p, f = v["position"], v["forward"]
        cv.dot(p[0], p[2], (220, 30, 30), 2)
        cv.line((p[0], p[2]), (p[0] + f[0] * 12, p[2] + f[2] * 12), (220, 30, 30))
    for p in city.points["Spawn"]:
        cv.dot(p[0], p[2], (30, 160, 30), 1)
    for p in city.points["InitialS"]:
        cv.dot(p[0], p[2], (30, 30, 200), 1)
    return cv
