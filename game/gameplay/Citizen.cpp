// Placeholder bodies: the people's behaviour is being built.
#include "game/gameplay/Citizen.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {
void Citizen::SetMaterial(engine::render::MaterialRef) {}
void Citizen::SetDestination(glm::vec3, Enums::Action) {}
void Citizen::WalkAnim() {}
void Citizen::RunForestRun() {}
void Citizen::ActivateIdleState() {}
void Citizen::Hit(bool, bool) {}
void Citizen::Death(bool, bool) {}
void Citizen::Start() {}
void Citizen::Update() {}
void Citizen::Register(engine::TypeBuilder<Citizen>& t) { t.Field("Health", &Citizen::Health); }
}  // namespace game
