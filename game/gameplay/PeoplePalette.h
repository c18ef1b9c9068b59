// The colour-blind-safe body pool: with the option on, each slot of the level's pool takes the safe material
// of the same slot, so a target's MaterialIndex still names its slot.
#pragma once
#include <string>
#include <vector>

#include "engine/render/Material.h"

namespace game {

/// Safe materials shipped, "Materials/safe-00" .. "Materials/safe-11". [Limit: slots beyond keep their own]
constexpr int kSafeMaterialCount = 12;

std::string SafeMaterialPath(int slot);
/// Replaces the pool's slots by the safe ones when the option is on; a safe file that does not load leaves
/// its slot as it was (logged by the loader).
void ApplyPeoplePalette(std::vector<engine::render::MaterialRef>& pool);

}  // namespace game
