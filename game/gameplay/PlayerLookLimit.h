// The vantage point's four look limits, in degrees from the start direction.
#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace game {

class PlayerLookLimit : public engine::Component {
public:
    std::int32_t left = 0;   ///< Yaw >= -left.
    std::int32_t right = 0;  ///< Yaw <= right.
    std::int32_t up = 0;     ///< Pitch >= -up.
    std::int32_t down = 0;   ///< Pitch <= down.

    static void Register(engine::TypeBuilder<PlayerLookLimit>& t);
};

}  // namespace game
