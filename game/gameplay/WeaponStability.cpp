// The rifle's sway on game time, so it stops while the clock is frozen.
#include "game/gameplay/WeaponStability.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/reflect/FieldCodec.h"
#include "game/data/WeaponsManager.h"

namespace game {

// Start takes the selected rifle's stability once and sets working; without a rifle Update leaves
// the rotation alone. The angles are computed afresh from game time, not added up, so no error
// builds up between frames.
int WeaponStability::SwayDivisor(std::int32_t stability) { return std::max(1, static_cast<int>(stability / 5)); }

glm::vec2 WeaponStability::Sway(float t, std::int32_t stability) {
    const float d = static_cast<float>(SwayDivisor(stability));
    // A stability of 23 gives a divisor of 4, so x peaks at 0.25 degrees and y at 0.125. The
    // unequal rates keep the two axes from repeating together for about 63 seconds.
    return {std::sin(2.0f * t) / d, 0.5f * std::sin(1.3f * t) / d};
}

void WeaponStability::Start() {
    WeaponsManager* weapons = WeaponsManager::Instance;
    if (!weapons || !weapons->SelectedWeapon) {
        engine::Log::Warning("WeaponStability: no selected weapon; the rifle does not sway");
        return;
    }
    stabilityFactor = weapons->SelectedWeapon->Stability();
    working = true;
}

void WeaponStability::Update() {
    if (!working) return;
    // The sway keeps its own clock from the moment the rifle is raised: on the world's clock its phase, and so
    // where every shot goes, would depend on how long the process had been running before this mission.
    swayTime += engine::Time::DeltaTime();
    glm::vec2 sway = Sway(static_cast<float>(swayTime), stabilityFactor);
    StabilityPos.x = sway.x;
    StabilityPos.y = sway.y;
    transform().SetLocalEulerAngles(StabilityPos);
}

void WeaponStability::Register(engine::TypeBuilder<WeaponStability>& t) {
    t.Field("StabilityPos", &WeaponStability::StabilityPos);
}

}  // namespace game
