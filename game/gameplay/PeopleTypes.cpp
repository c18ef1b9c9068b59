// The street's component types by name: set-up, targets and citizens.
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/Citizen.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/GameplayTypes.h"
#include "game/gameplay/MeshColliderUpdate.h"
#include "game/gameplay/TargetActionData.h"
#include "game/gameplay/TargetCamScript.h"
#include "game/gameplay/TargetScript.h"

namespace game {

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
    state["targetsAlive"] = nullptr;
    state["targetsEscaped"] = nullptr;
    state["civilians"] = nullptr;
    state["failure"] = nullptr;
}

}  // namespace game
