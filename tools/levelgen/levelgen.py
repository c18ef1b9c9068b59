#!/usr/bin/env python3
# Writes the level templates assets/Resources/Levels/<city>/<group>/<mission>.json from missions.py, on the city
# environments: the vantage tagged "PlayerPos" with its look limits, the street's "Spawn" exits and "InitialS"
# crowd, and one "TargetData" per target with its route. Every point is checked against the city first (on free
# floor, 40 to 150 units from the eye, the waits in plain view); a level that fails is not written.
#   python3 tools/levelgen/levelgen.py [--maps DIR]     (then commit the JSON it writes)
import argparse
import json
import math
import os
import random
import re
import sys

sys.dont_write_bytecode = True  # the test run leaves no cache in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import citymodel  # noqa: E402
import missions  # noqa: E402
import pngmap  # noqa: E402

RESOURCES = os.path.join(citymodel.ROOT, "assets", "Resources")


def level_path(city, group, mission):
    """The mission's level template path, by the game's own rule: the pattern in game/data/LevelPath.h."""
    with open(os.path.join(citymodel.ROOT, "game", "data", "LevelPath.h"), encoding="utf-8") as f:
        pattern = re.search(r'kLevelPathPattern = "([^"]+)"', f.read()).group(1)
    return pattern.format(city=city, group=group, mission=mission)


EYE = 1.6           # the shooter's eye above the roof
EDGE = 0.35         # how far behind the roof's edge the eye stays (the parapet is 0.3 thick)
CHEST = 1.2         # where a person is aimed at, above the floor
NEAR, FAR = 40.0, 150.0
LOOK_MARGIN = 12    # degrees of look beyond the farthest route point in sight
MAX_TURN = 90       # no vantage lets the shooter turn his back on the street
ACTIONS = {"Spawn": 0, "Walk": 1, "Run": 2, "Wait": 3, "Speak": 4}


def r3(v):
    return [round(float(x), 3) for x in v]


def material_pool():
    """The play scene's body material pool as body numbers (Materials/body-07 -> 7), in its order: the `Materials`
    of its GameController when the scene lists them, else every body material in number order."""
    scene = os.path.join(citymodel.ROOT, "assets", "Scenes", "PlayScene.json")
    found = []

    def walk(node):
        if isinstance(node, dict):
            if node.get("type") == "GameController" and isinstance(node.get("Materials"), list) and not found:
                found.append(node["Materials"])
            for v in node.values():
                walk(v)
        elif isinstance(node, list):
            for v in node:
                walk(v)
    if os.path.exists(scene):
        with open(scene) as f:
            walk(json.load(f))
    if found:
        return [int(os.path.basename(str(m)).split("-")[-1]) if str(m).rsplit("/", 1)[-1].startswith("body-") else -1
                for m in found[0]]
    folder = os.path.join(citymodel.ROOT, "assets", "Resources", "Materials")
    return sorted(int(n[5:-5]) for n in os.listdir(folder) if n.startswith("body-") and n.endswith(".json"))


POOL = material_pool()


def look_angles(eye, at):
    dx, dy, dz = at[0] - eye[0], at[1] - eye[1], at[2] - eye[2]
    return math.degrees(math.atan2(-dy, math.hypot(dx, dz))), math.degrees(math.atan2(dx, dz))


def wrap(deg):
    return (deg + 180.0) % 360.0 - 180.0


class Level:
    def __init__(self, design, city):
        self.design, self.city = design, city
        self.problems = []
        # A vantage is one of the city's marked roofs, or a spot on a roof given as (x, roof height, z). A design
        # gives its heights above the walking ground; the level is written in world heights.
        v = self.above_ground(design["vantage"]) if isinstance(design["vantage"], tuple) \
            else city.vantages[design["vantage"]]["position"]
        self.look = self.above_ground(design["look"])
        self.eye = self.to_edge((v[0], v[1] + EYE, v[2]), self.look)
        self.points = []  # every route point: (target index, step index, kind, position)

    def above_ground(self, p):
        return (p[0], p[1] + self.city.ground, p[2])

    def to_edge(self, eye, look):
        """Moves the eye toward the look point to just behind the roof's edge, so the roof itself stays out of
        the view: the shooter leans on the parapet."""
        floor = eye[1] - EYE
        roof = [b for b in self.city.solids if abs(b.hi[1] - floor) < 0.2 and b.footprint_distance(eye[0], eye[2]) == 0.0]
        if not roof:
            self.problem("the vantage at (%.1f, %.1f) stands on no roof" % (eye[0], eye[2]))
            return eye
        body = roof[0]
        dx, dz = look[0] - eye[0], look[2] - eye[2]
        n = math.hypot(dx, dz) or 1.0
        dx, dz = dx / n, dz / n

        def inside(x, z):
            lx, _, lz = body.local((x, body.center[1], z))
            return abs(lx) <= body.half[0] - EDGE and abs(lz) <= body.half[2] - EDGE

        x, z = eye[0], eye[2]
        while inside(x + dx * 0.05, z + dz * 0.05):
            x, z = x + dx * 0.05, z + dz * 0.05
        return (round(x, 2), eye[1], round(z, 2))

    def problem(self, text):
        path = level_path(self.design["city"], self.design["group"], self.design["mission"])
        self.problems.append("%s: %s" % (path, text))

    def route(self, t, target):
        y = target.get("y", 0.0) + self.city.ground
        steps, here = [], None
        for i, step in enumerate(target["route"]):
            kind = step[0]
            options = step[-1] if isinstance(step[-1], dict) else {}
            if kind == "Wait":
                if here is None:
                    self.problem("%s waits before it appears" % target["name"])
                    continue
                steps.append(dict(kind=kind, pos=here, time=float(step[1]), can_die=options.get("CanDie", True)))
                continue
            x, z = step[1], step[2]
            floor = self.city.floor_height(x, z, y)
            if floor is None or not self.city.walkable(x, z, level=y):
                self.problem("%s step %d (%s at %s, %s) is not on free floor" % (target["name"], i, kind, x, z))
                floor = y
            here = (x, floor, z)
            steps.append(dict(kind=kind, pos=here, time=0.0, can_die=options.get("CanDie", True)))
        if not steps or steps[0]["kind"] != "Spawn":
            self.problem("%s: a route starts with Spawn" % target["name"])
        if steps and not steps[-1]["can_die"]:
            self.problem("%s: the last step must allow death" % target["name"])
        # A moment that forbids death is fair only after one that allows it: a wait in plain view to shoot in.
        for i, s in enumerate(steps):
            if not s["can_die"] and not any(e["kind"] == "Wait" and e["can_die"] for e in steps[:i]):
                self.problem("%s: step %d forbids death before any wait allows it" % (target["name"], i))
        for s in steps:
            p = s["pos"]
            chest = (p[0], p[1] + CHEST, p[2])
            d = math.dist(self.eye, chest)
            if not NEAR <= d <= FAR:
                self.problem("%s: %s at (%.1f, %.1f) is %.1f from the eye, not %d-%d" %
                             (target["name"], s["kind"], p[0], p[2], d, NEAR, FAR))
            s["visible"] = self.city.sight(self.eye, chest)
            if not s["can_die"] and not s["visible"]:
                self.problem("%s must not die at (%.1f, %.1f), out of sight: a player cannot see the moment pass" %
                             (target["name"], p[0], p[2]))
            if s["kind"] == "Wait" and not s["visible"]:
                b = self.city.blocker(self.eye, chest)
                self.problem("%s waits at (%.1f, %.1f) out of sight behind %s at (%.1f, %.1f, %.1f)" %
                             (target["name"], p[0], p[2], b.name, b.center[0], b.center[1], b.center[2]))
        return steps

    def build(self):
        design, city = self.design, self.city
        routes = [self.route(t, target) for t, target in enumerate(design["targets"])]
        materials = [t["material"] for t in design["targets"]]
        if len(set(materials)) != len(materials):
            self.problem("two targets share a material")
        for t in design["targets"]:
            if t["material"] not in POOL:
                self.problem("%s wears body-%02d, which the play scene's material pool lacks" % (t["name"], t["material"]))

        pitch, yaw = look_angles(self.eye, self.look)
        # The limits frame the places a target can be shot at: every route point in sight, and the look point.
        yaws, pitches = [0.0], [0.0]
        for steps in routes:
            for s in steps:
                if not s["visible"]:
                    continue
                p, w = look_angles(self.eye, (s["pos"][0], s["pos"][1] + CHEST, s["pos"][2]))
                yaws.append(wrap(w - yaw))
                pitches.append(p - pitch)
        def limit(v):
            return min(MAX_TURN, int(math.ceil(max(0.0, v) + LOOK_MARGIN)))
        limits = {"type": "PlayerLookLimit", "left": limit(-min(yaws)), "right": limit(max(yaws)),
                  "up": limit(-min(pitches)), "down": limit(max(pitches))}

        rng = random.Random(1000 * design["city"] + 100 * design["group"] + design["mission"])
        street = []
        for x, z in design["exits"]:
            if not city.walkable(x, z):
                self.problem("the exit (%s, %s) is not on free floor" % (x, z))
            street.append({"name": "Exit", "tag": "Spawn", "transform": {"position": r3((x, city.ground, z))}})
        crowd = []
        for (x0, z0), (x1, z1), count in design["crowd"]:
            placed, tries = 0, 0
            while placed < count and tries < count * 60:
                tries += 1
                x, z = round(rng.uniform(x0, x1), 1), round(rng.uniform(z0, z1), 1)
                if not city.walkable(x, z) or any(math.dist((x, z), c) < 1.5 for c in crowd):
                    continue
                crowd.append((x, z))
                placed += 1
            if placed < count:
                self.problem("only %d of %d people fit in the crowd at %s-%s" % (placed, count, (x0, z0), (x1, z1)))
        for x, z in crowd:
            street.append({"name": "Crowd", "tag": "InitialS", "transform": {"position": r3((x, city.ground, z))}})

        targets = []
        for t, (target, steps) in enumerate(zip(design["targets"], routes)):
            kids, refs = [], []
            for i, s in enumerate(steps):
                ident = "t%d-%d" % (t + 1, i)
                refs.append("@" + ident)
                data = {"type": "TargetActionData", "Type": ACTIONS[s["kind"]], "Time": s["time"], "CanDie": s["can_die"]}
                kids.append({"name": "%d %s" % (i, s["kind"]), "id": ident,
                             "transform": {"position": r3(s["pos"])}, "components": [data]})
            targets.append({"name": "Target %d (%s)" % (t + 1, target["name"]), "tag": "TargetData",
                            "components": [{"type": "TargetScript", "MaterialIndex": POOL.index(target["material"])
                                            if target["material"] in POOL else -1, "Route": refs}],
                            "children": kids})

        env = missions.CITIES[design["city"]]
        level = {
            "name": "Level %d-%d-%d" % (design["city"], design["group"], design["mission"]),
            "components": [{"type": "LevelNavigation", "source": "Environments/" + env, "baked": "NavMeshes/" + env,
                            "replacedPoints": "StreetPoints"}],
            "children": [
                {"template": "Environments/" + env},
                {"name": "PlayerPos", "tag": "PlayerPos",
                 "transform": {"position": r3(self.eye), "rotation": r3((pitch, yaw, 0))},
                 "components": [limits]},
                {"name": "Street", "children": street},
                {"name": "Targets", "children": targets},
            ],
        }
        self.routes, self.crowd, self.limits = routes, crowd, limits
        return level

    def summary(self):
        n = sum(len(r) for r in self.routes)
        seen = sum(1 for r in self.routes for s in r if s["visible"])
        dists = [math.dist(self.eye, s["pos"]) for r in self.routes for s in r]
        waits = [s["time"] for r in self.routes for s in r if s["kind"] == "Wait"]
        return "%d targets, %d-%d away, %d/%d points in sight, waits %s, crowd %d, look L%d R%d U%d D%d" % (
            len(self.routes), min(dists), max(dists), seen, n, "/".join("%g" % w for w in waits) or "none",
            len(self.crowd), self.limits["left"], self.limits["right"], self.limits["up"], self.limits["down"])

    def draw(self, path):
        xs = [s["pos"][0] for r in self.routes for s in r] + [self.eye[0]] + [e[0] for e in self.design["exits"]]
        zs = [s["pos"][2] for r in self.routes for s in r] + [self.eye[2]] + [e[1] for e in self.design["exits"]]
        lo, hi = (min(xs) - 10, min(zs) - 10), (max(xs) + 10, max(zs) + 10)
        cv = pngmap.city_map(self.city, lo, hi, scale=4, step=1.0, level=self.routes[0][0]["pos"][1])
        colors = [(220, 40, 40), (40, 90, 220), (200, 120, 0)]
        for t, steps in enumerate(self.routes):
            for a, b in zip(steps, steps[1:]):
                cv.line((a["pos"][0], a["pos"][2]), (b["pos"][0], b["pos"][2]), colors[t % 3])
            for s in steps:
                cv.dot(s["pos"][0], s["pos"][2], (0, 0, 0) if s["visible"] else (255, 0, 255), 2 if s["kind"] == "Wait" else 1)
        for x, z in self.crowd:
            cv.dot(x, z, (30, 30, 200), 1)
        for x, z in self.design["exits"]:
            cv.dot(x, z, (30, 160, 30), 2)
        cv.dot(self.eye[0], self.eye[2], (255, 255, 0), 3)
        cv.save(path)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--maps", help="also write a top-down map of each level into this folder")
    ap.add_argument("--only", help="only this level, as CITY/GROUP/MISSION")
    ap.add_argument("--check", action="store_true",
                    help="write nothing; exit 1 when a committed level differs from what would be written")
    args = ap.parse_args()
    cities = {cid: citymodel.City(name) for cid, name in missions.CITIES.items()}
    problems = []
    for design in missions.MISSIONS:
        key = "%d/%d/%d" % (design["city"], design["group"], design["mission"])
        if args.only and key != args.only:
            continue
        level = Level(design, cities[design["city"]])
        document = level.build()
        print("%s: %s" % (key, level.summary()))
        if args.maps:
            os.makedirs(args.maps, exist_ok=True)
            level.draw(os.path.join(args.maps, "level-%s.png" % key.replace("/", "-")))
        if level.problems:
            problems += level.problems
            continue
        level_file = level_path(design["city"], design["group"], design["mission"])
        path = os.path.join(RESOURCES, level_file + ".json")
        text = json.dumps(document, indent=1) + "\n"
        if args.check:
            old = open(path).read() if os.path.exists(path) else None
            if old != text:
                problems.append("%s: the committed level is not what levelgen writes (rerun it)" % level_file)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
    for p in problems:
        print("levelgen: " + p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
