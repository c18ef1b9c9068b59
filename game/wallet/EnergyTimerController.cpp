// The countdown runs on real time, so it keeps going while game time is frozen. The time left is the value shown
// at the next whole second; each whole second, the first display to see it shows that value and counts it down.
#include "game/wallet/EnergyTimerController.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Graphic.h"
#include "game/wallet/EnergyManager.h"

namespace game {

std::string EnergyTimerController::TimeText(std::int32_t seconds) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d:%02d", seconds / 60, seconds % 60);
    return buffer;
}

void EnergyTimerController::OnEnable() { appearing = true; }

void EnergyTimerController::Update() {
    const auto second = static_cast<std::int64_t>(std::floor(engine::Time::RealTime()));
    if (second == lastSecond && !appearing) return;
    lastSecond = second;
    std::int32_t& remaining = EnergyManager::RemainingTime;
    // Counted already this second (by any display) and not set afresh since: that second's time was shown.
    const bool counted = second == countedSecond && remaining == countedTo && remaining < std::numeric_limits<std::int32_t>::max();
    const std::int32_t shown = counted ? remaining + 1 : remaining;
    if (auto* text = GetComponent<engine::ui::Text>()) text->text = shown < 1 ? std::string() : TimeText(shown);
    // A display that appears between two seconds shows the time left and counts from the next second on, so
    // neither its first second nor a hand-over from another display takes a second off.
    const bool firstLook = appearing;
    appearing = false;
    if (counted || firstLook) return;
    if (remaining > std::numeric_limits<std::int32_t>::min()) --remaining;
    countedSecond = second;
    countedTo = remaining;
}

void EnergyTimerController::Register(engine::TypeBuilder<EnergyTimerController>&) {}

}  // namespace game
