// The countdown runs on real time, so it keeps going while game time is frozen.
#include "game/wallet/EnergyTimerController.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Graphic.h"
#include "game/wallet/EnergyManager.h"

namespace game {

// Whole minutes come from the division and the rest from the remainder, so 75 gives 75 / 60 = 1
// and 75 % 60 = 15, shown as "1:15".
std::string EnergyTimerController::TimeText(std::int32_t seconds) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d:%02d", seconds / 60, seconds % 60);
    return buffer;
}

void EnergyTimerController::Update() {
    // Rounding down to whole seconds lets many frames share one value, and the check below lets
    // just the first of them through. lastSecond starts at the lowest value, so the first Update
    // draws at once.
    const auto second = static_cast<std::int64_t>(std::floor(engine::Time::RealTime()));
    if (second == lastSecond) return;
    // A reference, so the decrement below changes the value that EnergyManager sets when it
    // schedules a unit.
    std::int32_t& remaining = EnergyManager::RemainingTime;
    if (auto* text = GetComponent<engine::ui::Text>()) text->text = remaining < 1 ? std::string() : TimeText(remaining);
    // The value is drawn before it is lowered. It may run below 1, where the text is blank, and
    // the guard stops it before a signed overflow.
    if (remaining > std::numeric_limits<std::int32_t>::min()) --remaining;
    lastSecond = second;
}

void EnergyTimerController::Register(engine::TypeBuilder<EnergyTimerController>&) {}

}  // namespace game
