// Placeholder bodies: the route driver is being built.
#include "game/gameplay/TargetScript.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {
void TargetScript::SetTargetObject(engine::GameObject*) {}
void TargetScript::ChangeAction() {}
void TargetScript::Escape() {}
void TargetScript::FinishWaitAction() {}
void TargetScript::Start() {}
void TargetScript::Update() {}
void TargetScript::Register(engine::TypeBuilder<TargetScript>& t) {
    t.Field("Route", &TargetScript::Route);
    t.Field("MaterialIndex", &TargetScript::MaterialIndex);
    t.Method("FinishWaitAction", &TargetScript::FinishWaitAction);
}
}  // namespace game
