// The safe colours were picked so every pair differs in lightness by a wide margin under normal sight and
// the three common colour-blindness kinds; tests/options checks the margin.
#include "game/gameplay/PeoplePalette.h"

#include <cstdio>

#include "game/wallet/SettingsManager.h"

namespace game {

std::string SafeMaterialPath(int slot) {
    char name[32];
    std::snprintf(name, sizeof name, "Materials/safe-%02d", slot);
    return name;
}

void ApplyPeoplePalette(std::vector<engine::render::MaterialRef>& pool) {
    if (!SettingsManager::COLOUR_SAFE_PEOPLE) return;
    for (int i = 0; i < static_cast<int>(pool.size()) && i < kSafeMaterialCount; ++i)
        if (auto safe = engine::render::Material::Load(SafeMaterialPath(i))) pool[static_cast<std::size_t>(i)] = safe;
}

}  // namespace game
