#!/usr/bin/env python3
"""Economy model of the campaign: a player who plays the missions in order and wins each the first time,
buying the cheapest rifle and upgrades that kill the next mission's targets with one hit (a diamond rifle when
the diamonds earned so far pay for it), and replaying won missions for their replay reward when the coins fall
short. Reads the shipped JSON; prints one line per mission. tools/balance/campaign.py plays the same in the game.

    tools/balance/economy.py [--assets DIR] [--headshots RATE ...] [--check]

RATE is the share of first wins taken with a headshot (each pays HEADSHOT_BONUS coins and HEADSHOT_DIAMONDS);
by default the model plays a player who never takes one, one who takes one every other win and one who always
does, because the diamonds, and so when the diamond rifles come, hang on it.

--check exits with status 1 when the curve is not good for any of them: a mission that cannot be reached, fewer
than MIN_REPLAYS or more than MAX_REPLAYS replays in all, more than MAX_GROUP_REPLAYS in a group, more than
MAX_UNSPENT of the coins held left unspent at the end, or a rifle that is never the cheapest way past a mission.
The numbers come from Resources/campaign.json, where they are kept once for every language.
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


def simulate(assets, rate, out):
    """Plays the campaign on paper for a player who takes a headshot on `rate` of the first wins. Returns
    (replays in all, replays per group, stuck, unspent share of the coins earned, the first mission each rifle
    was the cheapest way past)."""
    campaign = load(os.path.join(assets, "Resources", "campaign.json"))
    diamonds = START_DIAMONDS
    earned = 0
    rifles = [Rifle(w) for w in load(os.path.join(assets, "Resources", "weapons.json"))["Weapons"]]
    selected = next(r for r in rifles if r.owned)
    coins = START_COINS
    first_wins = 0
    won = []  # missions won so far: (health, replay coin)
    group_replays = {}
    total_replays = 0
    out.write(f"{'mission':<8}{'health':>7}{'dmg':>5}{'coins':>7}{'spent':>7}{'replays':>8}{'after':>7}{'diam':>5}  bought\n")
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
                        # Replay the best-paying mission this rifle still kills with one hit (no headshot bonus
                        # counted: a replay is played for its coins).
                        can = [c for h, c in won if h <= selected.damage()]
                        if not can:
                            break
                        coins += max(can)
                        earned += max(can)
                        replays += 1
                    if plan is None or coins < plan[0]:
                        out.write(f"{key}/{m['Id']:<4}{need:>7}{selected.damage():>5}{coins:>7}  cannot reach the damage\n")
                        return total_replays, group_replays, True, 0.0, {}
                    cost, rifle, levels, price = plan
                    bought = describe(rifle, rifle.levels if rifle.owned else [0] * len(SLOTS), levels, price)
                    if not rifle.owned:
                        if not rifle.gold:
                            diamonds -= rifle.price
                            bought = f"{rifle.name} ({rifle.price} diamonds), " + bought
                    rifle.owned = True
                    rifle.levels = levels
                    selected = rifle
                    coins -= cost
                    spent = cost
                if selected.bought_for is None:
                    selected.bought_for = f"{key}/{m['Id']}"
                headshot = (first_wins + 1) * rate // 1 > first_wins * rate // 1
                first_wins += 1
                pay = int(m["Rewards"]["First"]["Coin"]) + (HEADSHOT_BONUS if headshot else 0)
                coins += pay
                earned += pay
                diamonds += int(m["Rewards"]["First"].get("Diamond", 0)) + (HEADSHOT_DIAMONDS if headshot else 0)
                won.append((need, int(m["Rewards"]["Replay"]["Coin"])))
                total_replays += replays
                group_replays[key] = group_replays.get(key, 0) + replays
                out.write(f"{key}/{m['Id']:<4}{need:>7}{selected.damage():>5}{before:>7}{spent:>7}{replays:>8}{coins:>7}"
                          f"{diamonds:>5}  {bought}\n")
    share = coins / earned if earned else 0.0
    out.write(f"end: {coins} coins unspent of {earned} earned ({share:.0%}), {diamonds} diamonds, {selected.name} at "
              f"{selected.damage()} damage, {total_replays} replays\n")
    out.write("cheapest way past: " + ", ".join(f"{r.name} {r.bought_for or 'never'}" for r in rifles) + "\n")
    return total_replays, group_replays, False, share, {r.name: r.bought_for for r in rifles}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--assets", default=os.path.normpath(os.path.join(here, "..", "..", "assets")))
    ap.add_argument("--headshots", type=float, nargs="+", default=[0.0, 0.5, 1.0], metavar="RATE")
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()

    ok = True
    for rate in args.headshots:
        print(f"== a headshot on {rate:.0%} of the first wins ==")
        total, groups, stuck, unspent, first = simulate(args.assets, rate, sys.stdout)
        faults = []
        if stuck:
            faults.append("a mission cannot be reached")
        else:
            if not MIN_REPLAYS <= total <= MAX_REPLAYS:
                faults.append(f"{total} replays in all, not {MIN_REPLAYS}-{MAX_REPLAYS}")
            faults += [f"group {g} needs {n} replays" for g, n in groups.items() if n > MAX_GROUP_REPLAYS]
            if unspent > MAX_UNSPENT:
                faults.append(f"{unspent:.0%} of the coins earned left unspent, more than {MAX_UNSPENT:.0%}")
            faults += [f"{name} is never the cheapest way past a mission" for name, m in first.items() if m is None]
        for fault in faults:
            print("curve: " + fault)
        ok = ok and not faults
    return 0 if ok or not args.check else 1


if __name__ == "__main__":
    sys.exit(main())
