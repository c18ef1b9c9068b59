// The countdown to the next energy unit, shown on the text of its own object.
#pragma once
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Component.h"

namespace game {

/// Shows EnergyManager::RemainingTime, then counts it down, once per whole second of real time while shown: a
/// display that appears shows the time left at once and counts it from there. Displays share the count: one that
/// appears in a second another has already counted (the energy popup over the top bar, the next scene's bar)
/// shows that second's time instead of taking a second more off.
class EnergyTimerController : public engine::Component {
public:
    /// Minutes without leading zeros, ":", seconds in two digits: 599 is "9:59", 3600 is "60:00".
    static std::string TimeText(std::int32_t seconds);

    void Update() override;

    static void Register(engine::TypeBuilder<EnergyTimerController>& t);

private:
    std::int64_t lastSecond = std::numeric_limits<std::int64_t>::min();
    /// The last real second any display counted, and the time left it counted down to.
    static inline std::int64_t countedSecond = std::numeric_limits<std::int64_t>::min();
    static inline std::int32_t countedTo = 0;
};

}  // namespace game
