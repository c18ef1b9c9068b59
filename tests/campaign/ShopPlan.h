// The shopping a player does before a mission: the cheapest rifle and upgrade steps in coins that kill its targets
// with one hit, bought one step at a time as the weapon screen sells them; a diamond rifle the diamonds pay for costs
// no coins. The economy model and the campaign tool in tools/balance choose the same.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/data/Records.h"

namespace campaign {

struct ShopPlan {
    std::string rifle;      ///< The rifle to equip (bought first when not owned).
    std::int32_t cost = 0;  ///< Coins the whole plan takes.
    std::int32_t diamonds = 0;  ///< Diamonds it takes: a diamond rifle's price.
    std::int32_t damage = 0;
    std::vector<game::WeaponUpgradePtr> steps;  ///< Upgrade steps in the order they are bought.
};

/// Damage of `w` with `levels` owned per slot (the rifle's own rule: every step at or below the level counts).
inline std::int32_t DamageAt(const game::Weapon& w, const std::map<game::Enums::Upgrade, std::int32_t>& levels) {
    std::int32_t total = w.BaseDamage;
    for (const auto& [slot, steps] : w.WeaponUpgrades) {
        auto it = levels.find(slot);
        const std::int32_t owned = it == levels.end() ? 0 : it->second;
        for (const auto& [level, step] : steps)
            if (level <= owned) total += step->Damage;
    }
    return total;
}

/// The cheapest plan in coins over every rifle that is owned, sold for coins or paid by `diamonds`; nullopt when none
/// reaches `need`.
inline std::optional<ShopPlan> CheapestPlan(const std::vector<game::WeaponPtr>& rifles, const std::string& equipped,
                                            std::int32_t need, std::int32_t diamonds) {
    std::optional<ShopPlan> best;
    for (const game::WeaponPtr& w : rifles) {
        const bool forDiamonds = !w->Purchased && w->PriceType != game::Enums::CoinType::Gold;
        if (forDiamonds && w->Price > diamonds) continue;
        // Per slot that adds damage: the chain of next steps the screen sells, one after another.
        std::vector<std::vector<game::WeaponUpgradePtr>> chains;
        std::map<game::Enums::Upgrade, std::int32_t> start;
        for (const auto& [slot, steps] : w->WeaponUpgrades) {
            const std::int32_t owned = w->Purchased ? w->LevelOf(slot) : 0;
            start[slot] = owned;
            bool adds = false;
            for (const auto& [level, step] : steps) adds |= step->Damage != 0;
            if (!adds) continue;
            std::vector<game::WeaponUpgradePtr> chain;
            for (std::int32_t level = owned + 1;; ++level) {
                const game::WeaponUpgradePtr* step = steps.Find(level);
                if (!step) break;
                chain.push_back(*step);
            }
            chains.push_back(std::move(chain));
        }
        // Every combination of how far along each chain to buy (a few hundred at most).
        std::vector<std::size_t> take(chains.size(), 0);
        for (;;) {
            ShopPlan plan{w->Name, w->Purchased || forDiamonds ? 0 : w->Price, forDiamonds ? w->Price : 0, 0, {}};
            auto levels = start;
            for (std::size_t c = 0; c < chains.size(); ++c)
                for (std::size_t k = 0; k < take[c]; ++k) {
                    plan.cost += chains[c][k]->Price;
                    plan.steps.push_back(chains[c][k]);
                    levels[chains[c][k]->Type] = chains[c][k]->Level;
                }
            plan.damage = DamageAt(*w, levels);
            if (plan.damage >= need) {
                const bool better = !best || plan.cost < best->cost ||
                                    (plan.cost == best->cost && plan.damage > best->damage) ||
                                    (plan.cost == best->cost && plan.damage == best->damage && w->Name == equipped);
                if (better) best = plan;
            }
            std::size_t c = 0;
            while (c < chains.size() && ++take[c] > chains[c].size()) take[c++] = 0;
            if (c == chains.size()) break;
        }
    }
    return best;
}

}  // namespace campaign
