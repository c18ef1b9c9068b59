#!/usr/bin/env python3
"""Plays whole campaigns in the real game, headless, from a fresh install, the way a player would: missions are
started with the mission screen's own buttons and played by `autoplay`, rifles and steps are bought with the
weapon screen's buttons, and energy runs out and is waited for on the clock. Prints one line per campaign and
under it the first mission each rifle was the cheapest way past: won with it killing in one hit, bought (or kept)
because it was the cheapest way to the mission's health.

    tools/balance/campaign.py [--binary build/longshot] [--policy warning|losses|never|all] [--runs N] [--jobs N]
                              [--seed N] [--verbose]

Policies:
  warning  buy what the mission screen's rifle warning asks for (the cheapest rifle and steps that reach the
           mission's health) before starting a mission it shows for;
  losses   play on with what is owned, and buy what the warning asks only after two losses in a row;
  never    never buy anything: how far the starting rifle goes.
A policy short of coins replays the won mission that pays the most and the equipped rifle kills with one hit.
Diamonds buy a diamond rifle when it reaches the health the warning asks and the player has enough of them.

The game's own numbers (health, rewards, prices) come from the assets; everything else is what the game says
through `print`.
"""
import argparse
import concurrent.futures
import itertools
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SLOTS = ("Muzzle", "Ammo", "Body", "Grip", "Scope", "Clip")
SLOT_BUTTONS = ("MuzzleButton", "AmmoButton", "BodyButton", "GripButton", "ScopeButton", "ClipButton")
COMING_SOON_CITY = 1
MAX_ATTEMPTS = 6          # a mission lost this many times in a row with the damage it asks for ends the run
MAX_PLAYS = 400           # a campaign that takes more plays than this is stuck


class Game:
    """The game binary driven line by line through its automation script on standard input."""

    def __init__(self, binary, data_dir, seed=None, verbose=False):
        args = [binary, "--headless", "--script", "-", "--data-dir", data_dir, "--clock", "2030-01-01 09:00:00"]
        if seed is not None:
            args += ["--seed", str(seed)]
        self.errors = tempfile.TemporaryFile(mode="w+")
        self.proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.errors,
                                     text=True, bufsize=1)
        self.verbose = verbose

    def send(self, *lines):
        for line in lines:
            if self.verbose:
                print("  >", line, file=sys.stderr)
            self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def read(self, key):
        """The next JSON line of the game's output that has `key`."""
        while True:
            line = self.proc.stdout.readline()
            if not line:
                self.proc.wait()
                self.errors.seek(0)
                failed = [l.strip() for l in self.errors if l.startswith("stdin:")]
                raise RuntimeError("the game ended: " + (failed[-1] if failed else f"status {self.proc.returncode}"))
            if line.startswith("{"):
                data = json.loads(line)
                if key in data:
                    return data

    def state(self):
        self.send("print state")
        return self.read("scene")

    def active(self, path):
        self.send(f"print active {path}")
        return self.read("active")["active"]

    def pref(self, key):
        self.send(f"print pref {key}")
        return self.read("pref")["value"]

    def close(self):
        try:
            self.send("quit")
            self.proc.communicate(timeout=30)
        except Exception:
            self.proc.kill()


class Rifle:
    def __init__(self, entry):
        self.name = entry["Name"]
        self.price = int(entry["Price"])
        self.diamonds = int(entry.get("PriceType", 0)) == 1
        self.base = int(entry["BaseDamage"])
        self.steps = {s: {} for s in range(len(SLOTS))}
        for u in entry.get("Upgrades", []):
            self.steps[int(u["Type"])][int(u["Level"])] = (int(u["Price"]), int(u.get("Damage", 0)))

    def damage(self, levels):
        return self.base + sum(d for s in range(len(SLOTS)) for lv, (_, d) in self.steps[s].items() if lv <= levels[s])

    def cheapest(self, need, levels):
        """(coins, [(slot, level)...]) of the cheapest steps, bought one level at a time, reaching `need`."""
        options = []
        for s in range(len(SLOTS)):
            chain, cost, lv, row = [(levels[s], 0, [])], 0, levels[s], []
            if any(d for _, d in self.steps[s].values()):
                while lv + 1 in self.steps[s]:
                    lv += 1
                    cost += self.steps[s][lv][0]
                    row = row + [(s, lv)]
                    chain.append((lv, cost, row))
            options.append(chain)
        best = None
        for combo in itertools.product(*options):
            lv = [c[0] for c in combo]
            if self.damage(lv) < need:
                continue
            key = (sum(c[1] for c in combo), -self.damage(lv))
            if best is None or key < best[0]:
                best = (key, [st for c in combo for st in c[2]])
        return None if best is None else (best[0][0], best[1])


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


class Campaign:
    """One whole campaign under one policy."""

    def __init__(self, args, policy, seed):
        self.policy = policy
        assets = args.assets
        self.numbers = load(os.path.join(assets, "Resources", "campaign.json"))["Cities"]
        self.rifles = {r["Name"]: Rifle(r) for r in load(os.path.join(assets, "Resources", "weapons.json"))["Weapons"]}
        self.order = []  # the playable missions in campaign order: (city, group, mission, health, replay coin)
        for city in self.numbers:
            if city["Id"] == COMING_SOON_CITY:
                continue
            for group in city["MissionGroups"]:
                for m in group["Missions"]:
                    self.order.append((city["Id"], group["Id"], m["Id"], int(m["Health"]), int(m["Rewards"]["Replay"]["Coin"])))
        self.folder = tempfile.mkdtemp(prefix="longshot-balance-")
        self.game = Game(args.binary, self.folder, seed, args.verbose)
        self.verbose = args.verbose
        self.plays = self.replays = self.losses = 0
        self.earned = self.spent = self.waited = 0
        self.diamonds_earned = 0
        self.won = set()
        self.first_past = {}  # rifle: the first mission won with it killing in one hit, as the warning asked
        self.lost_in_group = {}
        self.replays_in_group = {}
        self.log = []

    # ---- what the game says ----

    def owned(self):
        text = self.game.pref("UserUpgrades")
        out = {}
        for w in json.loads(text)["Weapons"] if text else []:
            out[w["Name"]] = (str(w["Purchased"]).lower() == "true", [int(w[s]) for s in SLOTS])
        return out

    # ---- screens ----

    def mission_screen(self):
        self.game.send("load MissionScreen", "wait-scene MissionScreen 20")

    def go_to(self, city, group, mission):
        """Moves the mission screen to a mission with its own buttons: city arrows, group markers, mission arrows."""
        for _ in range(40):
            st = self.game.state()
            if (st["cityId"], st["groupId"], st["missionId"]) == (city, group, mission):
                return
            if st["cityId"] != city:
                self.game.send("tap Canvas/Map/CityNext" if st["cityId"] < city else "tap Canvas/Map/CityBack", "frames 1")
            elif st["groupId"] != group:
                self.game.send(f"tap Canvas/Map/Terrain/Marker{group}", "frames 1")
            else:
                self.game.send("tap Canvas/MissionDetail/LevelNext" if st["missionId"] < mission
                               else "tap Canvas/MissionDetail/LevelBack", "frames 1")
        raise RuntimeError(f"the mission screen does not reach {city}/{group}/{mission}")

    def buy(self, need):
        """Buys, with the weapon screen's buttons, the cheapest way to `need` damage. False when out of reach."""
        st = self.game.state()
        coins, diamonds = st["coin"], st["diamond"]
        owned = self.owned()
        plan = None
        for rifle in self.rifles.values():
            have, levels = owned.get(rifle.name, (False, [0] * len(SLOTS)))
            up = rifle.cheapest(need, levels if have else [0] * len(SLOTS))
            if up is None:
                continue
            if have:
                coin_cost, diamond_cost = up[0], 0
            elif rifle.diamonds:
                if rifle.price > diamonds:
                    continue
                coin_cost, diamond_cost = up[0], rifle.price
            else:
                coin_cost, diamond_cost = rifle.price + up[0], 0
            key = (coin_cost, diamond_cost, rifle.name != st["weapon"])
            if plan is None or key < plan[0]:
                plan = (key, rifle, have, up[1])
        if plan is None:
            return None
        (coin_cost, diamond_cost, _), rifle, have, steps = plan
        if coin_cost > coins:
            return coin_cost  # short: the caller earns first
        self.game.send("load WeaponScreen", "wait-scene WeaponScreen 20")
        before = self.game.state()
        # The rifle list opens from the bottom menu; the back button closes it, and the upgrades open from there.
        self.game.send("tap Canvas/BottomMenu/WeaponsButton", "frames 40",
                       f'tap "Canvas/WeaponListPanel/Entry{list(self.rifles).index(rifle.name)}"', "frames 1")
        if not have:
            # Bought is not equipped: the rifle is picked in the list again for its select button.
            self.game.send("tap Canvas/WeaponListPanel/BuyButton", "frames 2",
                           f'tap "Canvas/WeaponListPanel/Entry{list(self.rifles).index(rifle.name)}"', "frames 1")
        if self.game.state()["weapon"] != rifle.name:
            self.game.send("tap Canvas/WeaponListPanel/SelectButton", "frames 2")
        self.game.send("tap Canvas/BackButton", "frames 40")
        if steps:
            self.game.send("tap Canvas/BottomMenu/UpgradeButton", "frames 40")
        for slot, _ in steps:
            self.game.send(f"tap Canvas/UpgradePanel/{SLOT_BUTTONS[slot]}", "frames 1",
                           "tap Canvas/UpgradePanel/BuyButton", "frames 2")
        after = self.game.state()
        if after["weapon"] != rifle.name:
            raise RuntimeError(f"could not equip {rifle.name}")
        self.spent += before["coin"] - after["coin"]
        what = ("" if have else f"{rifle.name} ") + " ".join(f"{SLOTS[s]}{lv}" for s, lv in steps)
        self.note(f"  bought {what.strip()} for {before['coin'] - after['coin']} coins"
                  + (f" and {before['diamond'] - after['diamond']} diamonds" if before['diamond'] != after['diamond'] else ""))
        return 0

    def note(self, text):
        self.log.append(text)
        if self.verbose:
            print(text, file=sys.stderr)

    def play(self, city, group, mission):
        """Starts a mission from the mission screen and lets the autoplayer play it; True when won."""
        self.mission_screen()
        self.go_to(city, group, mission)
        st = self.game.state()
        if st["energy"] <= 0:
            # Out of energy: the phone goes away until one unit is back.
            minutes = max(1, (int(st["remainingTime"] or 0) + 59) // 60)
            self.waited += minutes
            self.game.send("pause", f"clock +{minutes}", "resume", "frames 2")
        key = (city, group, mission)
        replay = key in self.won
        coins = self.game.state()["coin"]
        diamonds = self.game.state()["diamond"]
        self.game.send("tap Canvas/MissionDetail/StartButton", "wait-scene PlayScene 30", "frames 2", "autoplay 240")
        outcome = self.game.read("autoplay")["autoplay"]
        self.plays += 1
        self.replays += replay
        g = (city, group)
        if replay:
            # Counted against the group the coins are for, as "a group needing more than two replays" reads.
            self.replays_in_group[self.for_group] = self.replays_in_group.get(self.for_group, 0) + 1
        if outcome["outcome"] == "won":
            self.game.send("wait 4")
            after = self.game.state()
            self.earned += after["coin"] - coins
            self.diamonds_earned += after["diamond"] - diamonds
            self.won.add(key)
            self.note(f"{city}/{group}/{mission} won{' (replay)' if replay else ''} in {outcome['seconds']} s, "
                      f"{outcome['shots']} shots, +{after['coin'] - coins} coins")
            return True
        self.losses += 1
        self.lost_in_group[g] = self.lost_in_group.get(g, 0) + 1
        self.note(f"{city}/{group}/{mission} {outcome['outcome']}: {outcome.get('failure')}, {outcome['shots']} shots")
        return False

    def earn(self, cost):
        """Replays the best-paying won mission the equipped rifle kills in one hit until `cost` coins are there."""
        while self.game.state()["coin"] < cost:
            weapon = self.game.state()["weapon"]
            levels = self.owned()[weapon][1]
            damage = self.rifles[weapon].damage(levels)
            choices = [(r, (c, g, m)) for c, g, m, h, r in self.order if (c, g, m) in self.won and h <= damage]
            if not choices or self.plays > MAX_PLAYS:
                return False
            _, (c, g, m) = max(choices)
            self.play(c, g, m)
        return True

    def run(self):
        self.game.send("wait-scene MainMenu 20")
        start = self.game.state()["coin"]
        self.start_diamonds = self.game.state()["diamond"]
        stopped = None
        for city, group, mission, health, _ in self.order:
            lost = 0
            self.for_group = (city, group)
            while (city, group, mission) not in self.won:
                weapon = self.game.state()["weapon"]
                damage = self.rifles[weapon].damage(self.owned()[weapon][1])
                wants = damage < health
                if wants and (self.policy == "warning" or (self.policy == "losses" and lost >= 2)):
                    while True:
                        short = self.buy(health)
                        if short is None:
                            stopped = f"no rifle reaches {health} at {city}/{group}/{mission}"
                            break
                        if short == 0:
                            break
                        if not self.earn(short):
                            stopped = f"cannot earn {short} coins for {city}/{group}/{mission}"
                            break
                    if stopped:
                        break
                weapon = self.game.state()["weapon"]
                damage = self.rifles[weapon].damage(self.owned()[weapon][1])
                if self.play(city, group, mission):
                    if damage >= health:
                        self.first_past.setdefault(weapon, f"{city}/{group}/{mission}")
                    break
                lost += 1
                if (lost >= MAX_ATTEMPTS and not wants) or (self.policy == "never" and lost >= 3) \
                        or self.plays > MAX_PLAYS:
                    stopped = f"stopped at {city}/{group}/{mission} ({health} health, {damage} damage) after {lost} losses"
                    break
            if stopped:
                break
        end = self.game.state()
        self.unspent = end["coin"]
        self.start = start
        self.diamonds = end["diamond"]
        self.stopped = stopped
        self.game.close()
        shutil.rmtree(self.folder, ignore_errors=True)
        return self


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "longshot"))
    ap.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    ap.add_argument("--policy", default="all", choices=["warning", "losses", "never", "all"])
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--jobs", type=int, default=1, help="campaigns played at once")
    ap.add_argument("--seed", type=int, default=None, help="first seed of the runs (when the game takes --seed)")
    ap.add_argument("--verbose", action="store_true")
    args = ap.parse_args()
    policies = ["warning", "losses", "never"] if args.policy == "all" else [args.policy]
    total = sum(1 for c in load(os.path.join(args.assets, "Resources", "campaign.json"))["Cities"]
                if c["Id"] != COMING_SOON_CITY for g in c["MissionGroups"] for m in g["Missions"])
    print(f"{'policy':<8} {'run':>3} {'won':>7} {'plays':>5} {'replays':>7} {'max/grp':>7} {'losses':>6} "
          f"{'earned':>7} {'spent':>7} {'unspent':>7} {'unsp%':>5} {'diam+':>5} {'diam':>4} {'waited':>7}  end")
    runs = [(policy, run) for policy in policies for run in range(args.runs)]
    # Each campaign is its own game process, so a few play at once; the lines come out in order.
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        played = [pool.submit(lambda p, r: Campaign(args, p, None if args.seed is None else args.seed + r).run(),
                              policy, run) for policy, run in runs]
        for (policy, run), job in zip(runs, played):
            c = job.result()
            share = 100.0 * c.unspent / c.earned if c.earned else 0.0  # of the coins earned, as the goal reads
            worst = max(c.replays_in_group.values(), default=0)
            print(f"{policy:<8} {run + 1:>3} {len(c.won):>3}/{total:<3} {c.plays:>5} {c.replays:>7} {worst:>7} {c.losses:>6} "
                  f"{c.earned:>7} {c.spent:>7} {c.unspent:>7} {share:>4.0f}% {c.diamonds_earned:>5} {c.diamonds:>4} "
                  f"{c.waited:>5} m  {c.stopped or 'finished'}", flush=True)
            print("    cheapest way past: " + ", ".join(f"{name} {c.first_past.get(name, 'never')}" for name in c.rifles),
                  flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
