# The mission screen's city map pictures, drawn top-down from each city's own environment template (the boxes it
# is built of, in their own colours, lit from the north-west), so every city shows its real streets and quays.
#
#   python3 tools/levelgen/citymaps.py            (then commit assets/Resources/UI/Maps/*.png)
#
# It also prints, per city, where each mission group's rooftops fall on the picture (0..1 from the bottom-left),
# which is where the scene puts that group's marker.
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import citymodel  # noqa: E402
import missions  # noqa: E402

OUT = os.path.join(citymodel.ROOT, "assets", "Resources", "UI", "Maps")
WIDTH, HEIGHT = 640, 480          # pixels; the map panel is about 4:3
MARGIN = 28.0                     # world units kept round the places the missions use
LIGHT = (-0.6, 0.8)               # the sun's direction on the ground (x, z): from the north-west
# The coming-soon city has no streets yet: its picture is a blank survey sheet.
COMING_SOON = {1: "Ironridge"}


def write_png(path, w, h, rgb):
    raw = b"".join(b"\x00" + bytes(rgb[y * w * 3:(y + 1) * w * 3]) for y in range(h))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def city_boxes(name):
    """Every drawn box of the city with its colour, walked the way citymodel walks it."""
    city = citymodel.City(name)
    boxes = []

    def walk(o, ppos, prot, pscale):
        t = o.get("transform", {})
        lp = t.get("position", [0, 0, 0])
        lr = citymodel.qeuler(t.get("rotation", [0, 0, 0]))
        ls = t.get("scale", [1, 1, 1])
        sp = citymodel.qrot(prot, (lp[0] * pscale[0], lp[1] * pscale[1], lp[2] * pscale[2]))
        pos = (ppos[0] + sp[0], ppos[1] + sp[1], ppos[2] + sp[2])
        rot = citymodel.qmul(prot, lr)
        scale = (pscale[0] * ls[0], pscale[1] * ls[1], pscale[2] * ls[2])
        if o.get("active", True):
            for c in o.get("components", []):
                if c["type"] == "MeshRenderer":
                    half = tuple(abs(scale[i]) / 2 for i in range(3))
                    boxes.append((citymodel.Box(o.get("name"), pos, half, rot, False), c.get("color", [0.6, 0.6, 0.6])))
            for ch in o.get("children", []):
                walk(ch, pos, rot, scale)

    walk(city.root, (0.0, 0.0, 0.0), citymodel.IDENTITY, (1.0, 1.0, 1.0))
    return city, boxes


def frame(city, city_id):
    """The world rectangle (x0, z0, x1, z1) the picture shows: the city's vantages and street points with a margin,
    widened to the picture's shape."""
    pts = [(v["position"][0], v["position"][2]) for v in city.vantages]
    pts += [(p[0], p[2]) for kind in ("Spawn", "InitialS") for p in city.points[kind]]
    for d in missions.MISSIONS:
        if d["city"] == city_id:
            pts += [(x, z) for x, z in d["exits"]]
    x0, x1 = min(p[0] for p in pts) - MARGIN, max(p[0] for p in pts) + MARGIN
    z0, z1 = min(p[1] for p in pts) - MARGIN, max(p[1] for p in pts) + MARGIN
    want = WIDTH / HEIGHT
    if (x1 - x0) / (z1 - z0) < want:
        grow = (z1 - z0) * want - (x1 - x0)
        x0, x1 = x0 - grow / 2, x1 + grow / 2
    else:
        grow = (x1 - x0) / want - (z1 - z0)
        z0, z1 = z0 - grow / 2, z1 + grow / 2
    return x0, z0, x1, z1


def draw_city(name, city_id):
    city, boxes = city_boxes(name)
    x0, z0, x1, z1 = frame(city, city_id)
    k = WIDTH / (x1 - x0)  # pixels per world unit
    top = [-1e9] * (WIDTH * HEIGHT)
    col = [(0.09, 0.11, 0.14)] * (WIDTH * HEIGHT)
    for box, colour in boxes:
        if box.hi[1] - box.lo[1] < 0.02 and box.hi[1] < -50:
            continue
        px0 = max(0, int((box.lo[0] - x0) * k)); px1 = min(WIDTH - 1, int((box.hi[0] - x0) * k) + 1)
        py0 = max(0, int((box.lo[2] - z0) * k)); py1 = min(HEIGHT - 1, int((box.hi[2] - z0) * k) + 1)
        h = box.hi[1]
        for py in range(py0, py1 + 1):
            wz = z0 + (py + 0.5) / k
            row = (HEIGHT - 1 - py) * WIDTH
            for px in range(px0, px1 + 1):
                i = row + px
                if h <= top[i]:
                    continue
                wx = x0 + (px + 0.5) / k
                if box.footprint_distance(wx, wz) > 0.0:
                    continue
                top[i] = h
                col[i] = tuple(colour[:3])
    rgb = bytearray(WIDTH * HEIGHT * 3)
    ground = min(t for t in top if t > -1e8) if any(t > -1e8 for t in top) else 0.0
    lx, lz = LIGHT
    for py in range(HEIGHT):
        for px in range(WIDTH):
            i = py * WIDTH + px
            h = top[i]
            r, g, b = col[i]
            shade = 1.0
            if h > -1e8:
                # Taller things a little lighter, so roofs read above the street.
                shade *= 0.86 + min(0.22, max(0.0, (h - ground)) * 0.012)
                # A shadow where something taller stands between this point and the sun.
                for step in range(1, 14):
                    sx = px + int(round(-lx * step * 1.5)); sy = py - int(round(-lz * step * 1.5))
                    if not (0 <= sx < WIDTH and 0 <= sy < HEIGHT):
                        break
                    if top[sy * WIDTH + sx] - h > step * 1.5 / k * 0.9:
                        shade *= 0.62
                        break
                # A dark rim on the sunny side of an edge, so blocks and quays have outlines.
                for nx, ny in ((px + 1, py), (px, py + 1), (px - 1, py), (px, py - 1)):
                    if 0 <= nx < WIDTH and 0 <= ny < HEIGHT and abs(top[ny * WIDTH + nx] - h) > 1.2:
                        shade *= 0.8
                        break
            rgb[i * 3:i * 3 + 3] = bytes(max(0, min(255, int(c * shade * 255))) for c in (r, g, b))
    groups = {}
    for d in missions.MISSIONS:
        if d["city"] != city_id:
            continue
        v = d["vantage"]
        p = v if isinstance(v, tuple) else city.vantages[v]["position"]
        groups.setdefault(d["group"], []).append(((p[0] - x0) / (x1 - x0), (p[2] - z0) / (z1 - z0)))
    return rgb, {g: (sum(u for u, _ in ps) / len(ps), sum(v for _, v in ps) / len(ps)) for g, ps in groups.items()}


def draw_blank():
    """A survey sheet: dark paper with a faint grid, for a city whose streets are not built yet."""
    rgb = bytearray(WIDTH * HEIGHT * 3)
    for py in range(HEIGHT):
        for px in range(WIDTH):
            line = px % 40 == 0 or py % 40 == 0
            c = (38, 44, 52) if line else (26, 30, 36)
            rgb[(py * WIDTH + px) * 3:(py * WIDTH + px) * 3 + 3] = bytes(c)
    return rgb


def main():
    os.makedirs(OUT, exist_ok=True)
    for city_id, name in sorted(missions.CITIES.items()):
        rgb, groups = draw_city(name, city_id)
        write_png(os.path.join(OUT, name + ".png"), WIDTH, HEIGHT, rgb)
        print("%s (city %d): %s" % (name, city_id, ", ".join(
            "group %d at %.3f, %.3f" % (g, u, v) for g, (u, v) in sorted(groups.items()))))
    for city_id, name in COMING_SOON.items():
        write_png(os.path.join(OUT, name + ".png"), WIDTH, HEIGHT, draw_blank())
        print("%s (city %d): blank" % (name, city_id))
    return 0


if __name__ == "__main__":
    sys.exit(main())
