#!/usr/bin/env python3
"""The autoplayer over every mission of the campaign, in the real game: each mission with the rifle the mission
screen's warning asks for (the cheapest rifle and steps sold for coins that reach its health, or the diamond
rifle where only one reaches it) and with the starting rifle as it comes, a few seeds each, every play on a fresh
data folder. Prints one line per mission and a summary.

    tools/balance/sweep.py [--binary build/longshot] [--seeds 3] [--jobs 4] [--only CITY/GROUP/MISSION]

The rifle is given by writing the player's data (owned rifles, levels, selection) before the game starts; the
mission is reached with the mission screen's own buttons and played by `autoplay`.
"""
import argparse
import concurrent.futures
import json
import os
import shutil
import sqlite3
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import campaign  # noqa: E402

STARTING = "Dragunov SVD"


def upgrades_text(rifles, owned):
    """The "UserUpgrades" save of a set of owned rifles: {name: levels}."""
    entries = []
    for name in rifles:
        levels = owned.get(name, [0] * len(campaign.SLOTS))
        entry = {"Name": name}
        for slot in ("Ammo", "Body", "Clip", "Grip", "Muzzle", "Scope"):
            entry[slot] = str(levels[campaign.SLOTS.index(slot)])
        entry["Purchased"] = "true" if name in owned else "false"
        entries.append(entry)
    return json.dumps({"Weapons": entries})


def warned_loadout(rifles, need):
    """The rifle and levels the warning asks for, from nothing owned: the cheapest way to `need` in coins among the
    rifles sold for coins, and where none of them reaches it, the diamond rifle whose steps cost the fewest coins."""
    best = None
    for rifle in rifles.values():
        up = rifle.cheapest(need, [0] * len(campaign.SLOTS))
        if up is None:
            continue
        cost = (rifle.diamonds, (0 if rifle.name == STARTING or rifle.diamonds else rifle.price) + up[0])
        if best is None or cost < best[0]:
            levels = [0] * len(campaign.SLOTS)
            for slot, level in up[1]:
                levels[slot] = max(levels[slot], level)
            best = (cost, rifle.name, levels)
    return best


def progress_text(numbers, mission):
    """The "LevelSaveData" of a player who has won every mission before `mission`, so its start button is open."""
    cities, before = [], True
    for c in numbers:
        groups = []
        for g in c["MissionGroups"]:
            flags = []
            for m in g["Missions"]:
                before = before and (c["Id"], g["Id"], m["Id"]) != mission
                flags.append("true" if before and c["Id"] != campaign.COMING_SOON_CITY else "false")
            groups.append({"Missions": flags})
        cities.append({"MissionGroups": groups})
    return json.dumps({"Cities": cities})


def play(binary, mission, rifle, levels, rifles, numbers, seed):
    city, group, index = mission
    folder = tempfile.mkdtemp(prefix="longshot-sweep-")
    try:
        db = sqlite3.connect(os.path.join(folder, "prefs.sqlite"))
        db.execute("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)")
        db.execute("PRAGMA user_version = 1")  # the store's own schema version
        owned = {STARTING: [0] * len(campaign.SLOTS)}
        owned[rifle] = levels
        for key, kind, value in (("UserUpgrades", "string", upgrades_text(rifles, owned)),
                                 ("SelectedWeaponName", "string", rifle),
                                 ("LevelSaveData", "string", progress_text(numbers, mission))):
            db.execute("INSERT INTO prefs VALUES (?, ?, ?)", (key, kind, value))
        db.commit()
        db.close()
        game = campaign.Game(binary, folder, seed)
        game.send("wait-scene MainMenu 20", "load MissionScreen", "wait-scene MissionScreen 20")
        runner = campaign.Campaign.__new__(campaign.Campaign)
        runner.game = game
        runner.go_to(city, group, index)
        game.send("tap Canvas/MissionDetail/StartButton", "wait-scene PlayScene 30", "frames 2", "autoplay 240")
        outcome = game.read("autoplay")["autoplay"]
        game.close()
        return outcome
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--binary", default=os.path.join(campaign.ROOT, "build", "longshot"))
    ap.add_argument("--assets", default=os.path.join(campaign.ROOT, "assets"))
    ap.add_argument("--seeds", type=int, default=3)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--only")
    args = ap.parse_args()
    numbers = campaign.load(os.path.join(args.assets, "Resources", "campaign.json"))["Cities"]
    rifles = {r["Name"]: campaign.Rifle(r)
              for r in campaign.load(os.path.join(args.assets, "Resources", "weapons.json"))["Weapons"]}
    missions = [((c["Id"], g["Id"], m["Id"]), int(m["Health"])) for c in numbers if c["Id"] != campaign.COMING_SOON_CITY
                for g in c["MissionGroups"] for m in g["Missions"]]
    if args.only:
        missions = [m for m in missions if "%d/%d/%d" % m[0] == args.only]
    jobs = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for key, health in missions:
            _, name, levels = warned_loadout(rifles, health)
            for seed in range(1, args.seeds + 1):
                jobs[(key, "warned", seed)] = pool.submit(play, args.binary, key, name, levels, list(rifles), numbers, seed)
                jobs[(key, "starting", seed)] = pool.submit(play, args.binary, key, STARTING, [0] * len(campaign.SLOTS),
                                                            list(rifles), numbers, seed)
        print(f"{'mission':<8} {'health':>6}  {'warned rifle':<36} {'won':>5}  {'starting rifle won':>18}  failures")
        summary = {"warned": [0, 0], "starting": {}}
        for key, health in missions:
            cost, name, levels = warned_loadout(rifles, health)
            warned = [jobs[(key, "warned", s)].result() for s in range(1, args.seeds + 1)]
            starting = [jobs[(key, "starting", s)].result() for s in range(1, args.seeds + 1)]
            w = sum(o["outcome"] == "won" for o in warned)
            s = sum(o["outcome"] == "won" for o in starting)
            steps = " ".join(f"{campaign.SLOTS[i]}{lv}" for i, lv in enumerate(levels) if lv)
            fails = sorted({o.get("failure") or o["outcome"] for o in warned if o["outcome"] != "won"})
            print(f"{'%d/%d/%d' % key:<8} {health:>6}  {(name + ' ' + steps):<36} {w:>3}/{args.seeds}  {s:>16}/{args.seeds}  "
                  f"{','.join(fails)}", flush=True)
            summary["warned"][0] += w >= (2 * args.seeds + 2) // 3
            summary["warned"][1] += 1
            city = key[0]
            won, played = summary["starting"].get(city, (0, 0))
            summary["starting"][city] = (won + s, played + args.seeds)
        print(f"warned rifle: {summary['warned'][0]} of {summary['warned'][1]} missions won at least 2 of 3 times")
        for city, (won, played) in sorted(summary["starting"].items()):
            print(f"starting rifle, city {city}: {won} of {played} plays won")
    return 0


if __name__ == "__main__":
    sys.exit(main())
