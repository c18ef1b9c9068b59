// The countdown runs on real time, so it keeps going while game time is frozen. Each whole second, the first
// display to see it shows the time left and counts it down.
#include "game/wallet/EnergyTimerController.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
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
    const auto second = static_cast<std::int64_t>(std::floor(engine::Time::RealTime()));
    if (second == lastSecond) return;
    lastSecond = second;
    std::int32_t& remaining = EnergyManager::RemainingTime;
    // Counted already this second (by any display) and not set afresh since: that second's time was shown.
    const bool counted = second == countedSecond && remaining == countedTo && remaining < std::numeric_limits<std::int32_t>::max();
    const std::int32_t shown = counted ? remaining + 1 : remaining;
    if (auto* text = GetComponent<engine::ui::Text>()) text->text = shown < 1 ? std::string() : TimeText(shown);
    if (counted) return;
    // Shown, then counted: the next whole second shows one less, so the display keeps to the refill's clock.
    if (remaining > std::numeric_limits<std::int32_t>::min()) --remaining;
    countedSecond = second;
    countedTo = remaining;
}

void EnergyTimerController::Register(engine::TypeBuilder<EnergyTimerController>&) {}

}  // namespace game
