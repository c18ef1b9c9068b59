// The street's component types by name: set-up, targets and citizens.
#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/reflect/FieldCodec.h"
#include "game/gameplay/Citizen.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/GameplayTypes.h"
#include "game/gameplay/MeshColliderUpdate.h"
#include "game/gameplay/PlayScreenController.h"
#include "game/gameplay/TargetActionData.h"
#include "game/gameplay/TargetCamScript.h"
#include "game/gameplay/TargetScript.h"

namespace game {

// Ties the street's component types to their names and reports the state of its people. The report
// starts from the GameController, whose target list leads to each script and its citizen, while
// civilians are found by tag. The failure comes from the play screen, so the report reads the
// scene and changes nothing in it.
void TargetActionData::Register(engine::TypeBuilder<TargetActionData>& t) {
    t.Field("Time", &TargetActionData::Time);
    t.Field("Type", &TargetActionData::Type);
    t.Field("CanDie", &TargetActionData::CanDie);
}

void RegisterPeopleTypes() {
    engine::TypeRegistry::Register<TargetActionData>("TargetActionData");
    engine::TypeRegistry::Register<Citizen>("Citizen");
    engine::TypeRegistry::Register<TargetScript>("TargetScript");
    engine::TypeRegistry::Register<MeshColliderUpdate>("MeshColliderUpdate");
    engine::TypeRegistry::Register<GameController>("GameController");
    engine::TypeRegistry::Register<TargetCamScript>("TargetCamScript");
}

void AddGameplayState(nlohmann::json& state) {
    // All four keys are written before the early return, so a reader finds them, as null, outside
    // a mission too.
    state["targetsAlive"] = nullptr;
    state["targetsEscaped"] = nullptr;
    state["civilians"] = nullptr;
    state["failure"] = nullptr;
    // A mission is on while the street's set-up lives and has not given up.
    auto* street = engine::FindObjectOfType<GameController>();
    if (!street || !street->IsReady()) return;
    int alive = 0, escaped = 0, civilians = 0;
    for (const auto& target : street->Targets) {
        auto* script = target ? target->GetComponent<TargetScript>() : nullptr;
        // A target whose script has not started counts neither as alive nor as escaped.
        if (!script || !script->IsStarted) continue;
        // Escape is tested first, so an escaped target is not also alive, and a dead one adds to
        // neither: of three started targets, one escaped and one dead, both counts are 1.
        if (script->TargetEscaped) ++escaped;
        else if (const Citizen* person = script->CitizenScript.Get(); person && !person->IsDead) ++alive;
    }
    for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag("Citizen"))
        if (const auto* person = o->GetComponent<Citizen>(); person && !person->IsDead) ++civilians;
    state["targetsAlive"] = alive;
    state["targetsEscaped"] = escaped;
    state["civilians"] = civilians;
    auto* play = engine::GameObject::FindGameObjectWithTag("PlayScreenController");
    auto* screen = play ? play->GetComponent<PlayScreenController>() : nullptr;
    // Set as soon as a failure is reported, so it can appear here before the failure panel opens.
    if (screen && screen->LastFailure) state["failure"] = Enums::ToString(*screen->LastFailure);
}

}  // namespace game
