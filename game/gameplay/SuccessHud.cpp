// Placeholder bodies: the success display is being built.
#include "game/gameplay/SuccessHud.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {
void SuccessHud::UpdateHeadshot(std::int32_t point) { headshot = point; }
std::int32_t SuccessHud::GetTotalReward() const { return reward + headshot; }
void SuccessHud::Register(engine::TypeBuilder<SuccessHud>& t) {
    t.Method("UpdateHeadshot", &SuccessHud::UpdateHeadshot);
}
}  // namespace game
