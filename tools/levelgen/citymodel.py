# The city environments as levelgen sees them: world-space boxes that the navigation mesh is built from, the
# boxes that are drawn (for lines of sight), and the rooftop vantages; read from the environment templates.
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
ENVIRONMENTS = os.path.join(ROOT, "assets", "Resources", "Environments")

# People are 1.8 tall and 0.3 wide (the agent settings of the navigation mesh); a route point keeps this much
# free floor around it so it stays on the mesh after Recast erodes the walls by the agent's radius.
CLEARANCE = 0.8
MAX_CLIMB = 0.4


# ---- quaternions (w, x, y, z) as the engine uses them: Euler degrees applied Z, then X, then Y ----------------

def qmul(a, b):
    aw, ax, ay, az = a
    bw, bx, by, bz = b
    return (aw * bw - ax * bx - ay * by - az * bz,
            aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw)


def qaxis(deg, axis):
    h = math.radians(deg) / 2
    s = math.sin(h)
    return (math.cos(h), axis[0] * s, axis[1] * s, axis[2] * s)


def qeuler(e):
    return qmul(qmul(qaxis(e[1], (0, 1, 0)), qaxis(e[0], (1, 0, 0))), qaxis(e[2], (0, 0, 1)))


def qrot(q, v):
    w, x, y, z = q
    p = (0.0, v[0], v[1], v[2])
    r = qmul(qmul(q, p), (w, -x, -y, -z))
    return (r[1], r[2], r[3])


IDENTITY = (1.0, 0.0, 0.0, 0.0)


class Box:
    """A box in world space: centre, half sizes along its own axes, rotation."""

    def __init__(self, name, center, half, rot, solid):
        self.name, self.center, self.half, self.rot, self.solid = name, center, half, rot, solid
        corners = [qrot(rot, (sx * half[0], sy * half[1], sz * half[2]))
                   for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
        self.lo = [center[i] + min(c[i] for c in corners) for i in range(3)]
        self.hi = [center[i] + max(c[i] for c in corners) for i in range(3)]
        w, x, y, z = rot
        self.inv = (w, -x, -y, -z)

    def local(self, p):
        d = (p[0] - self.center[0], p[1] - self.center[1], p[2] - self.center[2])
        return qrot(self.inv, d)

    def footprint_distance(self, x, z):
        """Horizontal distance from (x, z) to the box's footprint; 0 inside."""
        lx, _, lz = self.local((x, self.center[1], z))
        dx = max(abs(lx) - self.half[0], 0.0)
        dz = max(abs(lz) - self.half[2], 0.0)
        return math.hypot(dx, dz)

    def ray(self, origin, direction, length):
        """Distance along the ray to the box, or None (slab test in the box's own space)."""
        o = self.local(origin)
        d = qrot(self.inv, direction)
        t0, t1 = 0.0, length
        for i in range(3):
            if abs(d[i]) < 1e-9:
                if abs(o[i]) > self.half[i]:
                    return None
                continue
            a = (-self.half[i] - o[i]) / d[i]
            b = (self.half[i] - o[i]) / d[i]
            if a > b:
                a, b = b, a
            t0, t1 = max(t0, a), min(t1, b)
            if t0 > t1:
                return None
        return t0


class City:
    def __init__(self, name):
        self.name = name
        with open(os.path.join(ENVIRONMENTS, name + ".json")) as f:
            self.root = json.load(f)
        self.solids, self.drawn, self.vantages = [], [], []
        self.points = {"Spawn": [], "InitialS": []}
        # The walking ground's world height: the city's root stands on it. Designs give heights above it.
        self.ground = float(self.root.get("transform", {}).get("position", [0, 0, 0])[1])
        self._walk(self.root, (0.0, 0.0, 0.0), IDENTITY, (1.0, 1.0, 1.0), None)

    def _walk(self, o, ppos, prot, pscale, building):
        t = o.get("transform", {})
        lp = t.get("position", [0, 0, 0])
        lr = qeuler(t.get("rotation", [0, 0, 0]))
        ls = t.get("scale", [1, 1, 1])
        sp = qrot(prot, (lp[0] * pscale[0], lp[1] * pscale[1], lp[2] * pscale[2]))
        pos = (ppos[0] + sp[0], ppos[1] + sp[1], ppos[2] + sp[2])
        rot = qmul(prot, lr)
        scale = (pscale[0] * ls[0], pscale[1] * ls[1], pscale[2] * ls[2])
        if o.get("name") in ("Warehouse", "HarbourOffice", "House", "Tower", "Block", "BellTower", "ArcadeHouse",
                             "Cathedral"):
            building = o.get("name")
        for c in o.get("components", []):
            if c["type"] == "NavMeshSource":
                size = c.get("size", [1, 1, 1])
                half = tuple(abs(size[i] * scale[i]) / 2 for i in range(3))
                self.solids.append(Box(o.get("name"), pos, half, rot, True))
            elif c["type"] == "MeshRenderer":
                half = tuple(abs(scale[i]) / 2 for i in range(3))
                self.drawn.append(Box(o.get("name"), pos, half, rot, False))
        if o.get("name") == "Vantage":
            self.vantages.append({"position": pos, "forward": qrot(rot, (0, 0, 1)), "building": building})
        if o.get("tag") in self.points:
            self.points[o["tag"]].append(pos)
        for ch in o.get("children", []):
            self._walk(ch, pos, rot, scale, building)

    # ---- the street floor ----

    def floor_height(self, x, z, level=None):
        """Height of the walkable floor at (x, z) near the world height `level` (the ground when None, or a roof),
        or None where a wall rises or nothing stands."""
        if level is None:
            level = self.ground
        tops = [b.hi[1] for b in self.solids if b.lo[1] < level + MAX_CLIMB and b.footprint_distance(x, z) == 0.0]
        if not tops:
            return None
        top = max(tops)
        if top > level + MAX_CLIMB or top < level - MAX_CLIMB:
            return None
        return top

    def walkable(self, x, z, clearance=CLEARANCE, level=None):
        floor = self.floor_height(x, z, level)
        if floor is None:
            return False
        for b in self.solids:
            if b.hi[1] > floor + MAX_CLIMB and b.lo[1] < floor + 1.8 and b.footprint_distance(x, z) < clearance:
                return False
        # The floor must reach round the point too: not on the lip of a quay or a roof.
        for dx, dz in ((clearance, 0), (-clearance, 0), (0, clearance), (0, -clearance)):
            f = self.floor_height(x + dx, z + dz, floor)
            if f is None or abs(f - floor) > MAX_CLIMB:
                return False
        return True

    def sight(self, eye, point):
        """True when nothing drawn stands between the eye and the point (people are not in the city)."""
        return self.blocker(eye, point) is None

    def blocker(self, eye, point):
        """The first drawn box found between the eye and the point, or None."""
        d = [point[i] - eye[i] for i in range(3)]
        length = math.sqrt(sum(c * c for c in d))
        u = [c / length for c in d]
        lo = [min(eye[i], point[i]) for i in range(3)]
        hi = [max(eye[i], point[i]) for i in range(3)]
        for b in self.drawn:
            if any(b.hi[i] < lo[i] or b.lo[i] > hi[i] for i in range(3)):
                continue
            # The roof the shooter stands on (and its parapet right at the eye's feet) does not hide the street.
            if b.footprint_distance(eye[0], eye[2]) < 0.8 and b.hi[1] <= eye[1] - 0.7:
                continue
            t = b.ray(eye, u, length - 0.3)
            if t is not None and t > 0.5:
                return b
        return None
