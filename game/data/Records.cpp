// The rifle statistics, computed from the base values and the owned upgrade steps.
#include "game/data/Records.h"

namespace game {

std::int32_t Weapon::LevelOf(Enums::Upgrade slot) const {
    auto it = UpgradeLevels.find(slot);
    return it == UpgradeLevels.end() ? 0 : it->second;
}

WeaponUpgradePtr Weapon::StepAt(Enums::Upgrade slot, std::int32_t level) const {
    const auto* levels = WeaponUpgrades.Find(slot);
    if (!levels) return nullptr;
    const auto* step = levels->Find(level);
    return step ? *step : nullptr;
}

template <class T>
T Weapon::Total(T base, T BaseWaponUpgrade::*field) const {
    // Integers add up in 64 bits and wrap once at the end; the float sum keeps the load order of the steps.
    using Sum = std::conditional_t<std::is_integral_v<T>, std::int64_t, T>;
    Sum total = base;
    for (const auto& [slot, levels] : WeaponUpgrades) {
        std::int32_t owned = LevelOf(slot);
        for (const auto& [level, step] : levels)
            if (step && level <= owned) total += (*step).*field;
    }
    return static_cast<T>(total);
}

std::int32_t Weapon::Damage() const { return Total(BaseDamage, &BaseWaponUpgrade::Damage); }
std::int32_t Weapon::Range() const { return Total(BaseRange, &BaseWaponUpgrade::Range); }
std::int32_t Weapon::Stability() const { return Total(BaseStability, &BaseWaponUpgrade::Stability); }
std::int32_t Weapon::MaxZoom() const { return Total(BaseMaxZoom, &BaseWaponUpgrade::MaxZoom); }
std::int32_t Weapon::ClipSize() const { return Total(BaseClipSize, &BaseWaponUpgrade::ClipSize); }
float Weapon::ReloadTime() const { return Total(BaseReloadTime, &BaseWaponUpgrade::ReloadTime); }

}  // namespace game
