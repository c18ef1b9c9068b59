// The rifle the mission screen's warning asks for, given without shopping: tests that play a mission for what
// happens in it, not for the economy, make the selected rifle kill its targets with one hit, as a player who
// bought what the warning asks would. (From the second city on, a hit that does not kill loses the mission.)
#pragma once
#include <algorithm>

#include "game/data/Records.h"
#include "game/data/WeaponsManager.h"

namespace scenario {

inline void ArmFor(const game::Mission& mission) {
    game::WeaponsManager* weapons = game::WeaponsManager::Instance;
    if (!weapons || !weapons->SelectedWeapon) return;
    game::Weapon& rifle = *weapons->SelectedWeapon;
    rifle.BaseDamage += std::max(0, mission.Health - rifle.Damage());
}

}  // namespace scenario
