// Steering the play scene's look onto a walking target, as a steady player's hand would: for picture tests that
// need the real kill shot of the active mission.
#pragma once
#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "app/Autoplay.h"
#include "engine/core/GameObject.h"
#include "game/gameplay/Citizen.h"
#include "game/gameplay/PlayerLook.h"

namespace render_testing {

/// The first living target of the mission, as the street shows it.
inline engine::GameObject* LivingTarget() {
    for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag("Target"))
        if (auto* c = o->GetComponent<game::Citizen>(); c && !c->IsDead) return o;
    return nullptr;
}

/// Where the autoplayer aims on a person: the chest.
inline glm::vec3 Chest(engine::GameObject* person) {
    return person->transform().position() + glm::vec3(0.0f, app::Autoplay::kAimHeight, 0.0f);
}

/// Degrees between the scope's line and the line to `point`.
inline float AimError(glm::vec3 point) {
    engine::GameObject* scope = engine::GameObject::FindGameObjectWithTag("ZoomCam");
    glm::vec3 eye = scope->transform().position();
    float c = glm::dot(scope->transform().forward(), glm::normalize(point - eye));
    return glm::degrees(std::acos(std::clamp(c, -1.0f, 1.0f)));
}

/// One frame of turning the look toward the target's chest, as the look's own angles. The eased look trails a
/// walker by about 1 / its ease rate, so the hand leads by as much.
struct SteadyHand {
    engine::GameObject* last = nullptr;
    glm::vec3 lastAt{0.0f};

    void Steer(engine::GameObject* target) {
        engine::GameObject* player = engine::GameObject::FindGameObjectWithTag("Player");
        engine::GameObject* scope = engine::GameObject::FindGameObjectWithTag("ZoomCam");
        auto* look = player->GetComponent<game::PlayerLook>();
        glm::vec3 at = target->transform().position();
        glm::vec3 velocity = target == last ? (at - lastAt) * 60.0f : glm::vec3(0.0f);
        last = target;
        lastAt = at;
        glm::vec3 aim = Chest(target) + velocity / game::PlayerLook::kEaseRate;
        app::Turn turn = app::Autoplay::TurnTo(scope->transform().position(), scope->transform().forward(), aim);
        glm::vec3 euler = player->transform().eulerAngles();
        auto wrap = [](float a) { return std::remainder(a, 360.0f); };
        look->PlayerYTargetAngle = wrap(euler.y - look->OffsetY) + turn.yaw;
        look->PlayerXTargetAngle = wrap(euler.x - look->OffsetX) + turn.pitch;
    }
};

}  // namespace render_testing
