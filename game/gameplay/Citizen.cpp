// A person of the street: a civilian walks to a spawn point and vanishes there; anybody hit hard enough falls
// and comes to rest on the ground.
#include "game/gameplay/Citizen.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/data/WeaponsManager.h"
#include "game/gameplay/PlayScreenController.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/SuccessHud.h"

namespace game {

namespace {
constexpr float kWalkSpeed = 1.5f;
constexpr float kRunSpeed = 3.6f;
/// The world height a body sinks to while it falls: the cities' walking ground stands at it, so a body on the
/// street comes to rest on the pavement. [Limit: world units]
constexpr float kDeathHeight = -1.15f;
/// A body that falls higher above the walking ground than a step (on a roof terrace) rests on the floor it fell
/// on instead of sinking through the building. [Limit: world units, the navigation mesh's climb]
constexpr float kAboveStreet = 0.4f;
constexpr float kDeathSlideSeconds = 1.15f;
constexpr int kHeadshotBonus = 25;

// Gives null when the tagged object or its component is missing, so callers check the result.
PlayScreenController* FindPlayScreen() {
    engine::GameObject* object = engine::GameObject::FindGameObjectWithTag("PlayScreenController");
    return object ? object->GetComponent<PlayScreenController>() : nullptr;
}

/// Arrived, as the agent tells it: no path being computed, close enough, and either no path left or standing.
bool HasArrived(const engine::NavMeshAgent& agent) {
    // Velocity is compared with exactly zero: an agent still creeping along a path inside the
    // stopping distance has not arrived yet.
    return !agent.pathPending() && agent.remainingDistance() <= agent.stoppingDistance &&
           (!agent.hasPath() || agent.velocity() == glm::vec3(0.0f));
}
}  // namespace

void Citizen::Start() {
    PlayScrnCtrl = FindPlayScreen();
    AnimatorC = GetComponent<engine::Animator>();
    NavMesh = GetComponent<engine::NavMeshAgent>();
    if (!gameObject().CompareTag("Citizen")) return;
    auto spawns = engine::GameObject::FindGameObjectsWithTag("Spawn");
    // A street without spawn points gives a civilian nowhere to go: it stands where it was put.
    if (spawns.empty()) return;
    std::size_t pick = 0;
    if (GameController* street = Street.Get()) {
        pick = street->RandomIndex(spawns.size());
    } else {
        // Put down by hand (a test, a tool): dice of its own, named by where it stands in the scene.
        std::mt19937 dice = engine::Random::Generator("person " + gameObject().Path());
        pick = engine::Random::Index(dice, spawns.size());
    }
    Dest = spawns[pick];
    SetDestination(Dest->transform().position(), Enums::Action::Walk);
}

void Citizen::SetMaterial(engine::render::MaterialRef mat) {
    if (auto* smr = SMR.Get()) smr->SetMaterial(std::move(mat));
}

// An action other than Run or Walk changes only the destination; speed and animation stay as they
// are.
void Citizen::SetDestination(glm::vec3 dest, Enums::Action action) {
    if (auto* agent = NavMesh.Get()) agent->SetDestination(dest);
    if (action == Enums::Action::Run) RunForestRun();
    else if (action == Enums::Action::Walk) WalkAnim();
}

void Citizen::WalkAnim() {
    if (auto* agent = NavMesh.Get()) agent->speed = kWalkSpeed;
    if (auto* animator = AnimatorC.Get()) {
        animator->SetBool("Escape", false);
        animator->SetBool("Walk", true);
    }
}

void Citizen::RunForestRun() {
    if (auto* agent = NavMesh.Get()) agent->speed = kRunSpeed;
    if (auto* animator = AnimatorC.Get()) {
        animator->SetBool("Escape", true);
        animator->SetBool("Walk", false);
    }
}

void Citizen::ActivateIdleState() {
    if (auto* animator = AnimatorC.Get()) {
        animator->SetBool("Walk", false);
        animator->SetBool("Escape", false);
    }
}

// With Health 100 and a damage of 60, the first hit leaves 40 and the second gives -20, which
// calls Death.
void Citizen::Hit(bool isBack, bool isHeadshot) {
    const Weapon* weapon = WeaponsManager::Instance ? WeaponsManager::Instance->SelectedWeapon.get() : nullptr;
    if (!weapon) engine::Log::Warning("Citizen: no selected weapon; the hit does no damage");
    Health -= weapon ? weapon->Damage() : 0;
    if (Health <= 0) Death(isBack, isHeadshot);
}

void Citizen::Death(bool isBack, bool isHeadshot) {
    if (!PlayScrnCtrl) PlayScrnCtrl = FindPlayScreen();
    if (isHeadshot) {
        PlayScreenController* play = PlayScrnCtrl.Get();
        engine::GameObject* panel = play ? play->SucceedPanel.Get() : nullptr;
        if (auto* hud = panel ? panel->GetComponent<SuccessHud>() : nullptr) hud->UpdateHeadshot(kHeadshotBonus);
    }
    DeathStartPos = transform().position();
    const bool aboveStreet = DeathStartPos.y > kDeathHeight + kAboveStreet;
    DeathEndPos = glm::vec3(DeathStartPos.x, aboveStreet ? DeathStartPos.y : kDeathHeight, DeathStartPos.z);
    DeathTime = engine::Time::GameTime();
    engine::Log::Debug(isBack ? "True" : "False");
    IsDead = true;
    if (auto* agent = NavMesh ? NavMesh.Get() : GetComponent<engine::NavMeshAgent>()) agent->SetEnabled(false);
    if (!AnimatorC) AnimatorC = GetComponent<engine::Animator>();
    if (auto* animator = AnimatorC.Get()) animator->SetBool(isBack ? "DeathF" : "DeathB", true);
    if (gameObject().CompareTag("Citizen"))
        if (auto* play = PlayScrnCtrl.Get()) play->FailedMission(Enums::GameOverType::CitizenDead);
}

void Citizen::Update() {
    if (IsDead) {
        // Half of 1.15 s, 0.575 s, gives t = 0.5, so a fall from y 0.85 is then at -0.15. The
        // clamp holds the body at the end point afterwards. Being on game time, the slide waits
        // while the time scale is 0.
        float t = std::clamp((engine::Time::GameTime() - DeathTime) / kDeathSlideSeconds, 0.0f, 1.0f);
        transform().SetPosition(glm::mix(DeathStartPos, DeathEndPos, t));
        return;
    }
    if (!gameObject().CompareTag("Citizen")) return;
    if (auto* agent = NavMesh.Get(); agent && HasArrived(*agent)) engine::Object::Destroy(&gameObject());
}

void Citizen::Register(engine::TypeBuilder<Citizen>& t) {
    t.Field("SMR", &Citizen::SMR);
    t.Field("Health", &Citizen::Health);
    t.Method("WalkAnim", &Citizen::WalkAnim);
    t.Method("RunForestRun", &Citizen::RunForestRun);
    t.Method("ActivateIdleState", &Citizen::ActivateIdleState);
}

}  // namespace game
