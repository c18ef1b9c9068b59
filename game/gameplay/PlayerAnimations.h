// The rifle's reload motion: eases the model into a lowered, turned pose for the reload time and back.
#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class WeaponsManager;

class PlayerAnimations : public engine::Component {
public:
    engine::Ref<engine::GameObject> Weapon;  ///< The rifle model, the object tagged "Weapon".
    WeaponsManager* WeaponsMngr = nullptr;   ///< On the persistent object; outlives this scene.
    glm::vec3 DefaultPos{0.0f};              ///< Local position.
    glm::vec3 DefaultRot{0.0f};              ///< Local Euler angles, degrees.
    bool TweenToReloadPos = false;
    glm::vec3 ReloadPos{0.0f};
    glm::vec3 ReloadRot{0.0f};
    float CameraMoveSmooth = 8.0f;  ///< Share of the remaining motion per second of game time.

    /// How the reload pose lies from the rest pose.
    static constexpr glm::vec3 kReloadShift{0.04f, 0.0f, -0.42f};
    static constexpr glm::vec3 kReloadTurn{6.7f, -28.0f, 345.0f};

    /// Into the reload pose, back to normal after the selected rifle's ReloadTime of game time.
    void Reload();
    void ToNormal();

    void Start() override;
    void Update() override;

    static void Register(engine::TypeBuilder<PlayerAnimations>& t);
};

}  // namespace game
