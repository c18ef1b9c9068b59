// A person of the street, target or civilian: health, walk, run and idle on the navigation mesh, the hit, the
// fall and the slide into the ground.
#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "game/data/Enums.h"

namespace engine {
class GameObject;
class NavMeshAgent;
class Animator;
namespace render {
class SkinnedMeshRenderer;
}
}  // namespace engine

namespace game {

class GameController;
class PlayScreenController;

class Citizen : public engine::Component {
public:
    engine::Ref<engine::NavMeshAgent> NavMesh;
    engine::Ref<engine::GameObject> Dest;
    engine::Ref<engine::render::SkinnedMeshRenderer> SMR;
    engine::Ref<engine::Animator> AnimatorC;
    bool IsDead = false;
    float DeathTime = 0.0f;
    glm::vec3 DeathEndPos{0.0f};
    glm::vec3 DeathStartPos{0.0f};
    engine::Ref<PlayScreenController> PlayScrnCtrl;
    /// The street that created it, whose dice choose a civilian's destination; none for a person put down by hand.
    engine::Ref<GameController> Street;
    /// Remaining health; 0 or less is dead. A target's is the mission's, set when it is bound.
    int Health = 100;

    void SetMaterial(engine::render::MaterialRef mat);
    void SetDestination(glm::vec3 dest, Enums::Action action);
    void WalkAnim();
    void RunForestRun();
    void ActivateIdleState();
    /// Takes the selected rifle's damage; dies at 0 or less.
    void Hit(bool isBack, bool isHeadshot);
    void Death(bool isBack, bool isHeadshot);

    void Start() override;
    void Update() override;

    static void Register(engine::TypeBuilder<Citizen>& t);
};

}  // namespace game
