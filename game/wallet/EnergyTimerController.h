// The countdown to the next energy unit, shown on the text of its own object.
#pragma once
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Component.h"

namespace game {

/// Counts EnergyManager::RemainingTime down once per real second while shown; only one may be active.
class EnergyTimerController : public engine::Component {
public:
    /// Minutes without leading zeros, ":", seconds in two digits: 599 is "9:59", 3600 is "60:00".
    static std::string TimeText(std::int32_t seconds);

    void Update() override;

    static void Register(engine::TypeBuilder<EnergyTimerController>& t);

private:
    std::int64_t lastSecond = std::numeric_limits<std::int64_t>::min();
};

}  // namespace game
