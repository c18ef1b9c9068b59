// The countdown to the next energy unit, shown on the text of its own object.
#pragma once
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Component.h"

namespace game {

/// Counts EnergyManager::RemainingTime down once per real second while shown. Displays share the count: one
/// that appears in a second another has already counted (the energy popup over the top bar, the next scene's bar)
/// shows that second's time instead of taking a second more off.
class EnergyTimerController : public engine::Component {
public:
    /// Minutes without leading zeros, ":", seconds in two digits: 599 is "9:59", 3600 is "60:00".
    static std::string TimeText(std::int32_t seconds);

    void OnEnable() override;
    void Update() override;

    static void Register(engine::TypeBuilder<EnergyTimerController>& t);

private:
    bool appearing = true;
    std::int64_t lastSecond = std::numeric_limits<std::int64_t>::min();
    /// The last real second any display counted, and the time left it counted down to.
    static inline std::int64_t countedSecond = std::numeric_limits<std::int64_t>::min();
    static inline std::int32_t countedTo = 0;
};

}  // namespace game
