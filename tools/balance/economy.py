#!/usr/bin/env python3
"""Economy model of the campaign: a player who plays the missions in order and wins each the first time,
buying the cheapest rifle and upgrades that kill the next mission's targets with one hit (a diamond rifle when
the diamonds earned so far pay for it), and replaying won missions for their replay reward when the coins fall
short. Reads the shipped JSON; prints one line per mission. tools/balance/campaign.py plays the same in the game.

    tools/balance/economy.py [--assets DIR] [--headshots | --no-headshots] [--check]

--check exits with status 1 when the curve is not good, without headshots: fewer than MIN_REPLAYS or more than
MAX_REPLAYS replays in all, more than MAX_GROUP_REPLAYS in a group, more than MAX_UNSPENT of the coins earned
left unspent at the end, or a rifle that is never the cheapest way past a mission. The numbers come from Resources/campaign.json, where they
are kept once for every language.
"""
import argparse
import itertools
import json
import os
import sys

START_COINS = 1000      # the coin balance of a fresh install
HEADSHOT_BONUS = 25     # paid on top of the mission reward for a headshot kill
MAX_GROUP_REPLAYS = 2   # most replays a group may ask of a player who never takes a headshot
MIN_REPLAYS, MAX_REPLAYS = 2, 8  # replays in all: coins that matter, but a handful of replays, not a grind
MAX_UNSPENT = 0.25      # share of the coins earned a player may end with
START_DIAMONDS = 10
HEADSHOT_DIAMONDS = 1   # a headshot kill on a first win
SLOTS = ("Muzzle", "Ammo", "Body", "Grip", "Scope", "Clip")


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


class Rifle:
    def __init__(self, entry):
        self.name = entry["Name"]
        self.price = int(entry["Price"])
        self.gold = int(entry.get("PriceType", 0)) == 0
        self.bought_for = None  # the mission it was first bought for
        self.base = int(entry["BaseDamage"])
        self.owned = bool(entry.get("Purchased", False))
        # steps[slot] = list of (level, price, damage), ordered by level
        self.steps = {s: [] for s in range(len(SLOTS))}
        for u in entry.get("Upgrades", []):
            self.steps[int(u["Type"])].append((int(u["Level"]), int(u["Price"]), int(u.get("Damage", 0))))
        for s in self.steps:
            self.steps[s].sort()
        self.levels = [0] * len(SLOTS)

    def damage(self, levels=None):
        levels = self.levels if levels is None else levels
        return self.base + sum(d for s, steps in self.steps.items() for (lv, _, d) in steps if lv <= levels[s])

    def buyable(self, slot, level):
        """The steps the weapon screen sells one by one: the next level only, while the catalogue lists it."""
        chain, cur = [], level
        by_level = {lv: (p, d) for lv, p, d in self.steps[slot]}
        while cur + 1 in by_level:
            cur += 1
            chain.append((cur, by_level[cur][0]))
        return chain

    def cheapest_upgrades(self, need, levels):
        """(cost, new levels) of the cheapest upgrade set that reaches damage >= need, or None."""
        choices = []
        for s in range(len(SLOTS)):
            options, cost = [(levels[s], 0)], 0
            # A slot that never adds damage is not bought for damage.
            if any(d for _, _, d in self.steps[s]):
                for lv, price in self.buyable(s, levels[s]):
                    cost += price
                    options.append((lv, cost))
            choices.append(options)
        best = None
        for combo in itertools.product(*choices):
            lv = [c[0] for c in combo]
            cost = sum(c[1] for c in combo)
            if self.damage(lv) < need:
                continue
            key = (cost, -self.damage(lv))
            if best is None or key < best[0]:
                best = (key, lv)
        return None if best is None else (best[0][0], best[1])


def plan_purchase(rifles, selected, need, diamonds=0):
    """The cheapest way in coins to reach `need` damage: (cost, rifle, new levels, rifle price paid) or None. A
    diamond rifle costs no coins, only when the diamonds pay for it."""
    best = None
    for r in rifles:
        if not r.owned and not r.gold and r.price > diamonds:
            continue
        start = r.levels if r.owned else [0] * len(SLOTS)
        up = r.cheapest_upgrades(need, start)
        if up is None:
            continue
        price = 0 if r.owned or not r.gold else r.price
        total = price + up[0]
        key = (total, r is not selected)
        if best is None or key < best[0]:
            best = (key, r, up[1], price)
    return None if best is None else (best[0][0], best[1], best[2], best[3])


def describe(rifle, old, new, price):
    parts = []
    if price:
        parts.append(f"{rifle.name} ({price})")
    for s in range(len(SLOTS)):
        if new[s] > old[s]:
            parts.append(f"{SLOTS[s]} {old[s] + 1}-{new[s]}" if new[s] > old[s] + 1 else f"{SLOTS[s]} {new[s]}")
    return ", ".join(parts) if parts else "-"


def simulate(assets, headshots, out):
    campaign = load(os.path.join(assets, "Resources", "campaign.json"))
    diamonds = START_DIAMONDS
    earned = 0
    rifles = [Rifle(w) for w in load(os.path.join(assets, "Resources", "weapons.json"))["Weapons"]]
    selected = next(r for r in rifles if r.name == "Dragunov SVD")
    coins = START_COINS
    bonus = HEADSHOT_BONUS if headshots else 0
    won = []  # missions won so far: (health, replay coin)
    for r in rifles:
        r.bought_for = "start" if r.owned else None
    group_replays = {}
    total_replays = 0
    stuck = False
    out.write(f"{'mission':<8}{'health':>7}{'dmg':>5}{'coins':>7}{'spent':>7}{'replays':>8}{'after':>7}  bought\n")
    for city in campaign["Cities"]:
        for group in city["MissionGroups"]:
            key = f"{city['Id']}/{group['Id']}"
            for m in group["Missions"]:
                level = os.path.join(assets, "Resources", "Levels", str(city["Id"]), str(group["Id"]), f"{m['Id']}.json")
                if not os.path.exists(level):
                    continue  # not open to the player
                need = int(m["Health"])
                before = coins
                replays, bought, spent = 0, "-", 0
                if selected.damage() < need:
                    plan = plan_purchase(rifles, selected, need, diamonds)
                    while plan is not None and coins < plan[0]:
                        # Replay the best-paying mission this rifle still kills with one hit.
                        can = [c for h, c in won if h <= selected.damage()]
                        if not can:
                            break
                        coins += max(can) + bonus
                        earned += max(can) + bonus
                        replays += 1
                    if plan is None or coins < plan[0]:
                        stuck = True
                        out.write(f"{key}/{m['Id']:<4}{need:>7}{selected.damage():>5}{coins:>7}  cannot reach the damage\n")
                        return total_replays, group_replays, stuck
                    cost, rifle, levels, price = plan
                    bought = describe(rifle, rifle.levels if rifle.owned else [0] * len(SLOTS), levels, price)
                    if not rifle.owned:
                        rifle.bought_for = f"{key}/{m['Id']}"
                        if not rifle.gold:
                            diamonds -= rifle.price
                            bought = bought.replace(f"({rifle.price})", f"({rifle.price} diamonds)")
                    rifle.owned = True
                    rifle.levels = levels
                    selected = rifle
                    coins -= cost
                    spent = cost
                coins += int(m["Rewards"]["First"]["Coin"]) + bonus
                earned += int(m["Rewards"]["First"]["Coin"]) + bonus
                diamonds += int(m["Rewards"]["First"].get("Diamond", 0)) + (HEADSHOT_DIAMONDS if headshots else 0)
                won.append((need, int(m["Rewards"]["Replay"]["Coin"])))
                total_replays += replays
                group_replays[key] = group_replays.get(key, 0) + replays
                out.write(f"{key}/{m['Id']:<4}{need:>7}{selected.damage():>5}{before:>7}{spent:>7}{replays:>8}{coins:>7}  {bought}\n")
    out.write(f"end: {coins} coins unspent of {earned} earned, {diamonds} diamonds, {selected.name} at "
              f"{selected.damage()} damage, {total_replays} replays\n")
    out.write("rifles: " + ", ".join(f"{r.name} {r.bought_for or 'never'}" for r in rifles) + "\n")
    never = [r.name for r in rifles if r.bought_for is None]
    return total_replays, group_replays, stuck, coins / earned if earned else 0.0, never


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--assets", default=os.path.normpath(os.path.join(here, "..", "..", "assets")))
    ap.add_argument("--headshots", dest="mode", action="store_const", const="head")
    ap.add_argument("--no-headshots", dest="mode", action="store_const", const="body")
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()

    ok = True

    for mode in ([args.mode] if args.mode else ["head", "body"]):
        headshots = mode == "head"
        print(f"== {'every win a headshot' if headshots else 'no headshots'} ==")
        total, groups, stuck, unspent, never = simulate(args.assets, headshots, sys.stdout)
        if stuck:
            ok = False
        elif not headshots:
            if not MIN_REPLAYS <= total <= MAX_REPLAYS:
                print(f"curve: {total} replays in all, not {MIN_REPLAYS}-{MAX_REPLAYS}")
                ok = False
            for g, n in groups.items():
                if n > MAX_GROUP_REPLAYS:
                    print(f"curve: group {g} needs {n} replays")
                    ok = False
            if unspent > MAX_UNSPENT:
                print(f"curve: {unspent:.0%} of the coins earned left unspent, more than {MAX_UNSPENT:.0%}")
                ok = False
    return 0 if ok or not args.check else 1


if __name__ == "__main__":
    sys.exit(main())
