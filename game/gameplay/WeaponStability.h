// The rifle's sway: a slow periodic turn whose size shrinks as the selected rifle's stability grows.
#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

class WeaponStability : public engine::Component {
public:
    glm::vec3 StabilityPos{0.0f};     ///< Euler degrees; x and y are the sway, z is a scene setting kept as is.
    std::int32_t stabilityFactor = 0;  ///< The selected rifle's Stability.

    /// The sway divides by Stability / 5 (whole steps of five); a rifle below 5 would divide by zero, so the
    /// divisor is at least 1 (the widest sway). [Limit: >= 1]
    static int SwayDivisor(std::int32_t stability);
    /// The sway `t` seconds of game time after the rifle was raised, for a stability.
    static glm::vec2 Sway(float t, std::int32_t stability);

    void Start() override;
    void Update() override;

    static void Register(engine::TypeBuilder<WeaponStability>& t);

private:
    bool working = false;
    double swayTime = 0;  ///< Game seconds since the rifle was raised.
};

}  // namespace game
