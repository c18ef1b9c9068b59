#!/usr/bin/env python3
# Writes the city environment templates (assets/Resources/Environments/*.json) from a few layout rules, so the
# three cities share one structure: ground and streets the navigation mesh walks on, solid buildings and props,
# rooftops marked "Vantage", street points tagged "Spawn" and "InitialS", a "StreetView", light, ambient and fog.
import json
import math
import os
import random
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Resources", "Environments")
# The world height of the walking ground (streets, squares, quays, the pier). A person who dies slides down to
# this fixed height while falling, so the body comes to rest on the pavement and not under it. Every city is laid
# out with its ground at 0 and stands on its root, lowered to this height.
GROUND = -1.15


def r3(v):
    return [round(float(x), 3) for x in v]


def rgb(hexcode, a=1.0):
    h = hexcode.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255.0, 3) for i in (0, 2, 4)] + [a]


def obj(name, pos=(0, 0, 0), rot=None, scale=None, components=None, children=None, tag=None, active=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    t = {"position": r3(pos)}
    if rot is not None and any(abs(x) > 1e-6 for x in rot):
        t["rotation"] = r3(rot)
    if scale is not None:
        t["scale"] = r3(scale)
    o["transform"] = t
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh(color, mesh_name="Cube", lit=True):
    c = {"type": "MeshRenderer", "mesh": mesh_name, "color": color}
    if not lit:
        c["lit"] = False
    return c


NAV = {"type": "NavMeshSource"}


def box(name, center, size, color, solid=True, rot=None):
    """A coloured box; solid boxes are navigation geometry (walkable on top, blocking at the sides)."""
    comps = [mesh(color)]
    if solid:
        comps.append(NAV)
    return obj(name, center, rot, size, comps)


def look(frm, to):
    """Euler angles (pitch down positive, yaw from +Z toward +X) that point local +Z from `frm` to `to`."""
    dx, dy, dz = to[0] - frm[0], to[1] - frm[1], to[2] - frm[2]
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return [pitch, yaw, 0]


class City:
    def __init__(self, name, seed):
        self.name = name
        self.rng = random.Random(seed)
        self.ground = []
        self.buildings = []
        self.props = []
        self.decor = []
        self.points = []
        self.count = 0

    def uid(self, base):
        self.count += 1
        return "%s%d" % (base, self.count)

    def building(self, name, x, z, w, d, h, wall, roof_kind, roof_color, focus, vantage=False, windows=None,
                 yaw=0.0, floors=3.2, bay=0.0):
        """A house block standing on the ground at (x, z): its body blocks walking; its roof may be a vantage."""
        kids = [box("Body", (0, h / 2, 0), (w, h, d), wall)]
        if windows:
            # Dark bands of windows on every side, slightly proud of the wall: reads as storeys from afar.
            n = max(1, int((h - 2.0) / floors))
            for i in range(n):
                y = 2.2 + i * floors + floors * 0.35
                if y + 0.6 > h - 0.5:
                    break
                kids.append(box("Windows", (0, y, d / 2 + 0.03), (w * 0.86, floors * 0.42, 0.06), windows, False))
                kids.append(box("Windows", (0, y, -d / 2 - 0.03), (w * 0.86, floors * 0.42, 0.06), windows, False))
                kids.append(box("Windows", (w / 2 + 0.03, y, 0), (0.06, floors * 0.42, d * 0.86), windows, False))
                kids.append(box("Windows", (-w / 2 - 0.03, y, 0), (0.06, floors * 0.42, d * 0.86), windows, False))
            if bay > 0:
                # Strips of wall across the bands every `bay` units: the bands break up into single windows.
                top_y, bottom_y = h - 0.6, 2.0
                for length, along_x in ((w, True), (d, False)):
                    n = max(1, int(length / bay))
                    for k in range(1, n):
                        t = -length / 2 + k * length / n
                        for side in (1, -1):
                            if along_x:
                                at, size = (t, (top_y + bottom_y) / 2, side * (d / 2 + 0.06)), (0.7, top_y - bottom_y, 0.08)
                            else:
                                at, size = (side * (w / 2 + 0.06), (top_y + bottom_y) / 2, t), (0.08, top_y - bottom_y, 0.7)
                            kids.append(box("Pier", at, size, wall, False))
        top = h
        if vantage and roof_kind == "pitched":
            roof_kind = "flat"  # a roof terrace: somewhere to stand
        if roof_kind == "pitched":
            # Two slabs meeting at a ridge along X, overhanging the walls a little.
            pitch = 28.0
            run = d / 2 + 0.5
            slope = run / math.cos(math.radians(pitch))
            rise = run * math.tan(math.radians(pitch))
            for side in (1, -1):
                kids.append(box("Roof", (0, h + rise / 2, side * run / 2), (w + 1.0, 0.35, slope),
                                roof_color, False, rot=(side * pitch, 0, 0)))
            kids.append(box("Ridge", (0, h + rise, 0), (w + 1.0, 0.3, 0.4), roof_color, False))
            top = h
        elif roof_kind == "flat":
            kids.append(box("Parapet", (0, h + 0.4, d / 2 - 0.15), (w, 0.8, 0.3), roof_color, False))
            kids.append(box("Parapet", (0, h + 0.4, -d / 2 + 0.15), (w, 0.8, 0.3), roof_color, False))
            kids.append(box("Parapet", (w / 2 - 0.15, h + 0.4, 0), (0.3, 0.8, d), roof_color, False))
            kids.append(box("Parapet", (-w / 2 + 0.15, h + 0.4, 0), (0.3, 0.8, d), roof_color, False))
            if self.rng.random() < 0.5 and not vantage:
                kids.append(box("RoofHut", (w * 0.2, h + 1.2, -d * 0.2), (min(4, w * 0.3), 2.4, min(3, d * 0.3)),
                                roof_color, False))
        if vantage:
            # The shooter stands on the roof's near edge, looking at the square or street it overlooks.
            fx, fz = focus[0] - x, focus[2] - z
            dist = math.hypot(fx, fz) or 1.0
            ux, uz = fx / dist, fz / dist
            # Right behind the parapet or the eaves on the side facing the focus: the street below is in view.
            edge = min(w / 2 / max(abs(ux), 1e-3), d / 2 / max(abs(uz), 1e-3)) - (0.7 if roof_kind == "flat" else 1.8)
            vx, vz = ux * edge, uz * edge
            eye = (x + vx, top + 1.7, z + vz)
            kids.append(obj("Vantage", (vx, top, vz), (look(eye, focus)[0], look(eye, focus)[1] - yaw, 0)))
        self.buildings.append(obj(name, (x, 0, z), (0, yaw, 0), None, None, kids))

    def point(self, tag, x, z, y=0.0):
        self.points.append(obj(tag, (x, y, z), tag=tag))

    def template(self, light_rot, light_color, intensity, ambient, fog_color, fog_start, fog_end, street_view,
                 sky=None):
        """`sky`: the time of day's sky colour straight up, ground light and shadows (RenderSettings fields)."""
        pos, at = street_view
        settings = {"type": "RenderSettings", "ambientLight": ambient, "fog": True, "fogColor": fog_color,
                    "fogStartDistance": fog_start, "fogEndDistance": fog_end}
        settings.update(sky or {})
        # The whole city is scenery that never moves: merged into batches ahead of time by longshot-batchbake.
        env = obj(self.name, (0, GROUND, 0), components=[settings, {"type": "StaticGeometry", "cellSize": 40,
                                                    "baked": "StaticBatches/" + self.name}],
            children=[
                obj("Sun", (0, 50, 0), light_rot, None,
                    [{"type": "Light", "color": light_color, "intensity": intensity}]),
                obj("Ground", children=self.ground),
                obj("Buildings", children=self.buildings),
                obj("Props", children=self.props),
                obj("Decor", children=self.decor),
                obj("StreetPoints", children=self.points),
                obj("StreetView", pos, look(pos, at)),
            ])
        return env


# --- Port Calder: quays on a calm harbour, cranes, stacks of containers and a row of warehouses ---------------

def port_calder():
    c = City("PortCalder", 11)
    asphalt, quay_stone = rgb("#6d6a64"), rgb("#8e8778")
    c.ground.append(box("Land", (0, -0.5, -45), (200, 1, 110), quay_stone))
    c.ground.append(box("Pier", (-20, -0.5, 32), (22, 1, 44), rgb("#8a7d68")))
    c.ground.append(box("Jetty", (45, -0.5, 22), (8, 1, 24), rgb("#7c6a54")))
    c.decor.append(box("Water", (0, -1.6, 60), (600, 0.2, 150), rgb("#2f5f72"), False))
    c.decor.append(box("Water", (0, -1.6, -200), (600, 0.2, 200), rgb("#2f5f72"), False))
    # Quay road and its markings: drawn on the ground, so they take no part in navigation.
    c.decor.append(box("Road", (0, 0.01, -18), (200, 0.02, 10), asphalt, False))
    for i in range(-9, 10):
        c.decor.append(box("Marking", (i * 10, 0.025, -18), (4, 0.02, 0.3), rgb("#e8e2c8"), False))
    c.decor.append(box("QuayEdge", (0, 0.08, 9.7), (200, 0.16, 0.6), rgb("#a89c80"), False))
    # Warehouses along the back of the quay, with alleys between them.
    colors = ["#8c4a3c", "#a0643c", "#6f7a82", "#9a8a6a", "#7b5a4a", "#5f6e5c"]
    focus = (-10, 0, 0)
    for i, x in enumerate(range(-80, 90, 26)):
        h = 9 + (i % 3) * 2.5
        c.building("Warehouse", x, -45, 20, 24, h, rgb(colors[i % len(colors)]), "pitched" if i % 2 else "flat",
                   rgb("#5a5550") if i % 2 else rgb("#4d4a46"), focus, vantage=(i in (2, 3, 5)),
                   windows=rgb("#3a3430"), floors=4.5, bay=4.0)
    # The harbour office: a taller tower at the pier's root, the best view over the quay.
    c.building("HarbourOffice", -45, -8, 10, 10, 18, rgb("#c9b99a"), "flat", rgb("#8a7f6c"), (0, 0, -8),
               vantage=True, windows=rgb("#2c3a44"))
    # Fish market hall on the pier: open-sided, a roof on posts.
    for px in (-28, -12):
        for pz in (26, 34, 42):
            c.props.append(box("Post", (px, 2, pz), (0.5, 4, 0.5), rgb("#5b4a3a")))
    c.decor.append(box("MarketRoof", (-20, 4.3, 34), (20, 0.5, 20), rgb("#b0472f"), False))
    for i in range(6):
        c.props.append(box("Stall", (-24 + (i % 3) * 4, 0.5, 28 + (i // 3) * 10), (2.4, 1, 1.2),
                           rgb(["#d8d0b0", "#4f7a8a", "#c07040"][i % 3])))
    # Container stacks on the east quay: blocks of walls with lanes between.
    cont = ["#b5532f", "#2f5d8a", "#3f7a4f", "#c9a03a", "#8a3a3a", "#4d6f80", "#d07a2a"]
    for bx in range(20, 90, 16):
        for bz in (-6, 0):
            stack = 1 + c.rng.randrange(3)
            for s in range(stack):
                c.props.append(box("Container", (bx, 1.3 + s * 2.6, bz * 1.0 - 2), (12, 2.6, 2.5),
                                   rgb(cont[c.rng.randrange(len(cont))]), solid=(s == 0)))
    # Gantry cranes on the quay edge, their booms over the water.
    for cx in (25, 60):
        for lx in (-4, 4):
            for lz in (2, 8):
                c.props.append(box("CraneLeg", (cx + lx, 9, lz), (0.8, 18, 0.8), rgb("#d9a63a")))
        c.decor.append(box("CraneBeam", (cx, 18.5, 5), (10, 1.6, 8), rgb("#d9a63a"), False))
        c.decor.append(box("CraneBoom", (cx, 19.5, 16), (2, 1.2, 30), rgb("#c8932a"), False))
        c.decor.append(box("CraneCab", (cx, 17, 10), (3, 2.4, 3), rgb("#e8e4da"), False))
        c.decor.append(box("Cable", (cx, 12, 28), (0.1, 14, 0.1), rgb("#303030"), False))
    # Boats moored in the water.
    for i, (bx, bz, l) in enumerate([(5, 22, 14), (-42, 30, 10), (30, 38, 26), (70, 30, 18)]):
        c.decor.append(box("Hull", (bx, -0.9, bz), (l * 0.35, 1.6, l), rgb(["#e8e4dc", "#294a6a", "#9a2a2a", "#e8e4dc"][i]), False))
        c.decor.append(box("Cabin", (bx, 0.6, bz - l * 0.15), (l * 0.25, 1.6, l * 0.3), rgb("#f2efe6"), False))
    c.decor.append(box("Lighthouse", (-20, 5, 58), (3, 10, 3), rgb("#f0ece4"), False))
    c.decor.append(box("Lamp", (-20, 10.8, 58), (2.2, 1.6, 2.2), rgb("#c83a2a"), False))
    c.ground.append(box("Breakwater", (-20, -0.6, 58), (6, 1.2, 6), rgb("#706a60")))
    # Bollards and crates along the quay: small things to walk round.
    for x in range(-90, 100, 12):
        if -32 < x < -8:
            continue
        c.props.append(box("Bollard", (x, 0.4, 8.5), (0.5, 0.8, 0.5), rgb("#2e2e2e")))
    for x, z in [(-60, -5), (-58, -3), (-5, -30), (10, -30), (-70, -25)]:
        c.props.append(obj("Crate", (x, 0.6, z), None, (1.2, 1.2, 1.2),
                           [mesh([1, 1, 1, 1], "Models/crate.glb"), NAV]))
    # Where people appear and walk to: the quay promenade, the road, the alleys and the pier.
    for x in range(-85, 90, 17):
        c.point("Spawn", x, 3)
        c.point("Spawn", x + 5, -18)
    for z in (15, 22, 33, 48):
        c.point("Spawn", -20, z)
    for x in range(-80, 85, 26):
        c.point("Spawn", x + 13, -45)
    for x in range(-70, 80, 12):
        c.point("InitialS", x + 2, 4.5)
    for z in (18, 30, 46):
        c.point("InitialS", -18, z)
    # Early morning: a low sun over the harbour, cool sea haze.
    return c.template([24, 120, 0], rgb("#ffd9b8"), 1.1, rgb("#8795ab"), rgb("#c4ccd6"), 110, 620,
                      ((-16, 1.7, 18), (15, 3, -30)),
                      {"skyColor": rgb("#6e98cc"), "groundLight": rgb("#6f6a62"), "sunSize": 1.6,
                       "shadows": True, "shadowStrength": 0.55, "shadowDistance": 150})


# --- Castelmora: narrow streets of plaster houses under terracotta, a cathedral square with arcades ----------

def castelmora():
    c = City("Castelmora", 23)
    c.ground.append(box("Paving", (0, -0.5, 0), (180, 1, 180), rgb("#9b8f7e")))
    c.decor.append(box("SquareStone", (0, 0.01, 0), (48, 0.02, 40), rgb("#c2b49a"), False))
    for i in range(-5, 6):
        c.decor.append(box("SquareBand", (i * 4.4, 0.02, 0), (0.35, 0.02, 40), rgb("#a89a82"), False))
    for i in range(-4, 5):
        c.decor.append(box("SquareBand", (0, 0.021, i * 4.4), (48, 0.02, 0.35), rgb("#a89a82"), False))
    plaster = ["#d8b07a", "#c98e62", "#e2c99a", "#c7a58a", "#b9836a", "#e0bfa0", "#cfa070", "#d6c4a6"]
    roof = ["#b0502e", "#a4472a", "#bf5f36", "#9a4428"]
    focus = (0, 0, 0)
    # The cathedral on the north side of the square: nave, transept, bell tower.
    c.building("Cathedral", 0, 36, 18, 30, 16, rgb("#e4dccb"), "pitched", rgb("#8a4a32"), focus,
               windows=rgb("#4a4038"), floors=6)
    c.buildings[-1]["transform"]["rotation"] = [0, 90, 0]
    c.building("BellTower", 16, 26, 7, 7, 30, rgb("#ddd3bf"), "flat", rgb("#c8bca6"), (-6, 0, -40), vantage=True,
               windows=rgb("#4a4038"), floors=6)
    c.decor.append(box("Dome", (-4, 22, 38), (9, 5, 9), rgb("#7f8f86"), False))
    # The west front faces the square: a portal and a rose window.
    c.decor.append(box("Portal", (0, 2.6, 26.8), (3.6, 5.2, 0.2), rgb("#3e3028"), False))
    c.decor.append(box("PortalArch", (0, 5.6, 26.75), (5, 0.8, 0.3), rgb("#cfc4ae"), False))
    c.decor.append(box("RoseWindow", (0, 11, 26.75), (3.2, 3.2, 0.2), rgb("#3f4a66"), False))
    c.decor.append(box("RoseFrame", (0, 11, 26.85), (4.2, 4.2, 0.15), rgb("#cfc4ae"), False))
    # Arcades on the east and west sides of the square: pillars block, the gallery above is scenery.
    for side in (-1, 1):
        x = side * 22
        for z in range(-16, 18, 4):
            c.props.append(box("Pillar", (x, 2, z), (0.7, 4, 0.7), rgb("#e6dcc6")))
        c.decor.append(box("Gallery", (x + side * 2, 5.5, 0), (5, 3, 36), rgb("#e1c9a0"), False))
        c.decor.append(box("GalleryRoof", (x + side * 2, 7.2, 0), (5.6, 0.4, 37), rgb(roof[0]), False))
        c.building("ArcadeHouse", x + side * 8.5, 0, 12, 36, 12, rgb(plaster[3 if side > 0 else 5]), "pitched",
                   rgb(roof[1]), focus, vantage=(side > 0), windows=rgb("#4d5a48"), bay=2.6)
    # The fountain in the middle of the square.
    c.props.append(box("FountainBasin", (0, 0.4, -2), (6, 0.8, 6), rgb("#d4ccba")))
    c.decor.append(box("FountainWater", (0, 0.82, -2), (5.2, 0.05, 5.2), rgb("#5a8a9a"), False))
    c.decor.append(box("FountainColumn", (0, 2, -2), (0.8, 3.2, 0.8), rgb("#ddd5c4"), False))
    # Old houses around the square in narrow blocks, streets 5 to 7 wide, heights and colours varied.
    # The square, its arcades and the cathedral keep their ground: no house stands there.
    taken = lambda x, z: abs(x) < 43 and -27 < z < 52
    zs = [-76, -58, -42, -26]
    xs = [-78, -62, -46, -30, -14, 2, 18, 34, 50, 66]
    for row in zs + [-6, 10, 26, 42, 58, 74]:
        for col in xs:
            x, z = col + 8, row - 8
            if taken(x, z):
                continue
            w = 10 + c.rng.randrange(3)
            d = 10 + c.rng.randrange(3)
            h = 9 + c.rng.randrange(3) * 2.5
            vant = (x, z) in [(10, -34), (-22, -34), (58, -14)]
            c.building("House", x, z, w, d, h, rgb(plaster[c.rng.randrange(len(plaster))]), "pitched",
                       rgb(roof[c.rng.randrange(len(roof))]), (0, 0, -4), vantage=vant, windows=rgb("#4d5a48"),
                       bay=2.6)
    # Cafe tables on the square, shutters of colour in the streets.
    for i in range(5):
        c.props.append(box("CafeTable", (-12 + i * 3, 0.37, -15), (0.8, 0.74, 0.8), rgb("#e6dfd0")))
        c.decor.append(box("Parasol", (-12 + i * 3, 2.4, -15), (2.4, 0.15, 2.4), rgb(["#9a2a2a", "#2a5a7a"][i % 2]), False))
        c.decor.append(box("ParasolPole", (-12 + i * 3, 1.6, -15), (0.08, 1.6, 0.08), rgb("#3a3632"), False))
    # Streets run between the rows of houses: x = -62, -46, ... 66 and z = -75, -58, -42, -24, 58.
    for x in range(-70, 75, 16):
        c.point("Spawn", x, -42)
        c.point("Spawn", x, -58)
    for z in range(-70, 75, 16):
        c.point("Spawn", -46, z)
        c.point("Spawn", 50, z)
    for x, z in [(-12, -10), (12, -10), (-12, 12), (12, 12), (0, 16), (0, -18)]:
        c.point("Spawn", x, z)
    for x in range(-16, 17, 4):
        for z in (-12, 4, 14):
            c.point("InitialS", x, z)
    # Late afternoon: warm, golden light across the roofs, a dusty haze.
    return c.template([30, 230, 0], rgb("#ffcf94"), 1.05, rgb("#8a8290"), rgb("#e0cdb0"), 100, 560,
                      ((-8, 1.7, -25), (4, 6, 34)),
                      {"skyColor": rgb("#7d9fcf"), "groundLight": rgb("#7a6350"), "sunSize": 1.4,
                       "shadows": True, "shadowStrength": 0.6, "shadowDistance": 150})


# --- Meridian City: wide avenues between glass towers, a plaza with trees and a fountain --------------------

def meridian():
    c = City("Meridian", 37)
    c.ground.append(box("Sidewalk", (0, -0.5, 0), (240, 1, 240), rgb("#a6a6a2")))
    asphalt = rgb("#4a4c50")
    # Avenues every 60 units both ways, 16 wide, with lane markings and crossings: paint on the ground.
    for a in (-60, 0, 60):
        if a != 0:
            c.decor.append(box("Avenue", (a, 0.01, 0), (16, 0.02, 240), asphalt, False))
            c.decor.append(box("Avenue", (0, 0.012, a), (240, 0.02, 16), asphalt, False))
        for i in range(-11, 12):
            if a != 0:
                c.decor.append(box("Lane", (a, 0.03, i * 10 + 5), (0.25, 0.02, 4), rgb("#e6e6e0"), False))
                c.decor.append(box("Lane", (i * 10 + 5, 0.03, a), (4, 0.02, 0.25), rgb("#e6e6e0"), False))
    for a in (-60, 60):
        for b in (-60, 60):
            for k in range(-3, 4):
                c.decor.append(box("Zebra", (a + k * 2, 0.04, b + 10), (1, 0.02, 3), rgb("#eeeeea"), False))
    # The plaza between the four central blocks.
    c.decor.append(box("Plaza", (0, 0.015, 0), (70, 0.02, 70), rgb("#b9ae9c"), False))
    for i in range(-3, 4):
        c.decor.append(box("PlazaBand", (i * 10, 0.03, 0), (0.5, 0.02, 70), rgb("#9c917e"), False))
    c.props.append(box("FountainBasin", (0, 0.45, 0), (10, 0.9, 10), rgb("#e2dfd8")))
    c.decor.append(box("FountainWater", (0, 0.92, 0), (9, 0.05, 9), rgb("#4f8fb0"), False))
    c.decor.append(box("Sculpture", (0, 3, 0), (1.2, 5, 1.2), rgb("#c06a3a"), False))
    for x, z in [(-22, -22), (22, -22), (-22, 22), (22, 22), (-22, 0), (22, 0), (0, -22), (0, 22)]:
        c.props.append(box("Planter", (x, 0.5, z), (3, 1, 3), rgb("#8a8478")))
        c.decor.append(box("TreeTrunk", (x, 2, z), (0.5, 3, 0.5), rgb("#5a4432"), False))
        c.decor.append(box("TreeCrown", (x, 4.6, z), (3.6, 2.8, 3.6), rgb("#4f7d3e"), False))
    # Boulevards of trees lead into the plaza from the four sides.
    for t in range(-110, -39, 12):
        if abs(t + 60) < 10:
            continue  # not on the avenue
        for side in (-6, 6):
            for x, z in ((side, t), (side, -t), (t, side), (-t, side)):
                c.props.append(box("Planter", (x, 0.4, z), (2, 0.8, 2), rgb("#8a8478")))
                c.decor.append(box("TreeTrunk", (x, 1.8, z), (0.4, 2.4, 0.4), rgb("#5a4432"), False))
                c.decor.append(box("TreeCrown", (x, 4.0, z), (2.8, 2.4, 2.8), rgb(["#4f7d3e", "#5d8a45"][(t // 12) % 2]), False))
    # Towers and mid-rise blocks in each city block (blocks are 44 wide between avenues).
    glass = ["#5d7f9a", "#6f8ea6", "#4f6e86", "#7f98aa", "#587890", "#8aa0ae"]
    stone = ["#b8b0a2", "#a49a8c", "#c4bcae", "#9a9690"]
    centers = [-90, -30, 30, 90]
    for bx in centers:
        for bz in centers:
            inner = abs(bx) == 30 and abs(bz) == 30
            lots = [(-11, -11), (11, -11), (-11, 11), (11, 11)]
            for k, (lx, lz) in enumerate(lots):
                x, z = bx + lx, bz + lz
                # Keep the plaza open: the four inner blocks are built only on their outer lots.
                if inner and (abs(x) < 35 and abs(z) < 35):
                    continue
                tall = c.rng.random() < 0.55
                if tall:
                    h = 45 + c.rng.randrange(8) * 7.5
                    c.building("Tower", x, z, 18, 18, h, rgb(glass[c.rng.randrange(len(glass))]), "flat",
                               rgb("#3c4650"), (0, 0, 0), windows=rgb("#d6e2ea"), floors=3.75)
                else:
                    h = 20 + c.rng.randrange(4) * 4
                    near = abs(x) < 50 and abs(z) < 50
                    c.building("Block", x, z, 18, 18, h, rgb(stone[c.rng.randrange(len(stone))]), "flat",
                               rgb("#7a746c"), (0, 0, 0), vantage=near, windows=rgb("#34404a"))
    # Street furniture: lamps and kiosks along the avenues, parked cars at the kerbs.
    for a in (-60, 60):
        for t in range(-110, 111, 20):
            for side in (-1, 1):
                c.props.append(box("LampPost", (a + side * 9.2, 2.5, t), (0.25, 5, 0.25), rgb("#2c2f33")))
                c.props.append(box("LampPost", (t, 2.5, a + side * 9.2), (0.25, 5, 0.25), rgb("#2c2f33")))
    cars = ["#b02a2a", "#e8e6e0", "#2a4a8a", "#1f1f22", "#d8a62a", "#6a7a84"]
    for i in range(24):
        a = (-60, 60)[i % 2]
        t = -100 + (i // 2) * 17
        side = (-1, 1)[(i // 4) % 2]
        if abs(t - a) < 12 or abs(t + a) < 12:
            continue
        col = rgb(cars[c.rng.randrange(len(cars))])
        if i % 4 < 2:
            c.decor.append(box("Car", (a + side * 6.2, 0.7, t), (1.9, 1.4, 4.2), col, False))
        else:
            c.decor.append(box("Car", (t, 0.7, a + side * 6.2), (4.2, 1.4, 1.9), col, False))
    for x, z in [(-12, -33), (14, 33), (33, 12), (-33, -14)]:
        c.props.append(box("Kiosk", (x, 1.3, z), (2.5, 2.6, 2.5), rgb("#2f6f5a")))
    for x in range(-100, 101, 25):
        c.point("Spawn", x, -55)
        c.point("Spawn", x, 55)
        c.point("Spawn", -55, x)
        c.point("Spawn", 55, x)
    for x, z in [(-15, -15), (15, -15), (-15, 15), (15, 15), (0, 28), (0, -28), (28, 0), (-28, 0)]:
        c.point("Spawn", x, z)
    for x in range(-27, 28, 6):
        for z in (-9, 9):
            c.point("InitialS", x, z)
    # Midday: a high white sun between the towers, a clear blue sky.
    return c.template([62, 20, 0], rgb("#fff8ec"), 0.75, rgb("#8e9bb0"), rgb("#cdd7e2"), 130, 700,
                      ((-2.5, 1.7, -57), (0, 3, 10)),
                      {"skyColor": rgb("#3f7cc4"), "groundLight": rgb("#857e74"), "sunSize": 1.1,
                       "shadows": True, "shadowStrength": 0.5, "shadowDistance": 150})


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, make in [("PortCalder", port_calder), ("Castelmora", castelmora), ("Meridian", meridian)]:
        path = os.path.join(OUT, name + ".json")
        with open(path, "w") as f:
            json.dump(make(), f, indent=1)
            f.write("\n")
        print("wrote", os.path.relpath(path))
    return 0


if __name__ == "__main__":
    sys.exit(main())
