// A target's route driver: plays the route points one after another on its person, sends it running for its
// last point after a shot, and reports an escape or a death at a forbidden moment to the play screen.
#include "game/gameplay/TargetScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/reflect/FieldCodec.h"
#include "game/data/LevelsManager.h"
#include "game/gameplay/Citizen.h"
#include "game/gameplay/PlayScreenController.h"
#include "game/gameplay/TargetActionData.h"

namespace game {

namespace {
PlayScreenController* FindPlayScreen() {
    engine::GameObject* object = engine::GameObject::FindGameObjectWithTag("PlayScreenController");
    return object ? object->GetComponent<PlayScreenController>() : nullptr;
}

/// Arrived, as the agent tells it: nothing being computed, enabled, close enough, and no path or standing.
bool RunIsOver(const engine::NavMeshAgent& agent) {
    return !agent.pathPending() && agent.enabled() && agent.remainingDistance() <= agent.stoppingDistance &&
           (!agent.hasPath() || agent.velocity() == glm::vec3(0.0f));
}
}  // namespace

void TargetScript::Start() { PlayScrnCtrl = FindPlayScreen(); }

void TargetScript::SetTargetObject(engine::GameObject* targetObj) {
    TargetObj = targetObj;
    CitizenScript = targetObj ? targetObj->GetComponent<Citizen>() : nullptr;
    NaviMesh = targetObj ? targetObj->GetComponent<engine::NavMeshAgent>() : nullptr;
    IsStarted = true;
    const LevelsManager* levels = LevelsManager::Instance;
    if (Citizen* person = CitizenScript.Get(); person && levels && levels->ActiveMission())
        person->Health = levels->ActiveMission()->Health;
}

void TargetScript::ChangeAction() {
    if (InAction || TargetEscaped) return;
    if (NextActionIndex >= static_cast<int>(Route.size())) {
        TargetEscaped = true;
        if (PlayScreenController* play = PlayScrnCtrl.Get()) play->FailedMission(Enums::GameOverType::Escaped);
        if (engine::GameObject* person = TargetObj.Get()) engine::Object::Destroy(person);
        return;
    }
    IsWalking = false;
    engine::GameObject* point = Route[NextActionIndex].Get();
    ++NextActionIndex;
    auto* data = point ? point->GetComponent<TargetActionData>() : nullptr;
    if (!data) {
        // A broken route point is passed over, so the rest of the route still plays.
        engine::Log::Error(gameObject().Path() + ": route point " + std::to_string(NextActionIndex - 1) +
                           " has no TargetActionData; skipped");
        return;
    }
    actionData = data;
    InAction = true;
    Citizen* person = CitizenScript.Get();
    engine::GameObject* body = TargetObj.Get();
    const glm::vec3 at = point->transform().position();
    switch (data->Type) {
        case Enums::Action::Spawn:
            if (body) {
                body->transform().SetPosition(at);
                body->SetActive(true);
            }
            InAction = false;
            break;
        case Enums::Action::Walk:
        case Enums::Action::Run:
            if (person) person->SetDestination(at, data->Type);
            IsWalking = true;
            break;
        case Enums::Action::Wait:
            if (person) person->ActivateIdleState();
            Invoke(&TargetScript::FinishWaitAction, data->Time);
            break;
        default:
            // Speaking has no activity of its own yet: the target holds its pose until a shot ends it.
            break;
    }
}

void TargetScript::Escape() {
    InAction = false;
    // A dead target runs nowhere: its record stays the one it died in, so the timing check reads the moment of
    // death. Were it moved to the last point, the shot that kills would always read that point's CanDie and a
    // moment the route forbids could never fail the mission.
    if (const Citizen* person = CitizenScript.Get(); person && person->IsDead) return;
    if (Route.empty()) return;
    NextActionIndex = static_cast<int>(Route.size()) - 1;
    engine::GameObject* last = Route.back().Get();
    auto* data = last ? last->GetComponent<TargetActionData>() : nullptr;
    if (!data) return;
    actionData = data;
    data->Type = Enums::Action::Run;
}

void TargetScript::FinishWaitAction() { InAction = false; }

void TargetScript::Update() {
    Citizen* person = CitizenScript.Get();
    // An escaped target's person is gone, so it is never checked again.
    if (person && person->IsDead && !timingReported) {
        const TargetActionData* data = actionData.Get();
        if (data && !data->CanDie) {
            timingReported = true;
            if (PlayScreenController* play = PlayScrnCtrl.Get()) play->FailedMission(Enums::GameOverType::Timing);
        }
    }
    if (!IsStarted || TargetEscaped || (person && person->IsDead)) return;
    if (!InAction) {
        ChangeAction();
    } else if (IsWalking) {
        if (const engine::NavMeshAgent* agent = NaviMesh.Get(); agent && RunIsOver(*agent)) InAction = false;
    }
}

void TargetScript::Register(engine::TypeBuilder<TargetScript>& t) {
    t.Field("Route", &TargetScript::Route);
    t.Field("MaterialIndex", &TargetScript::MaterialIndex);
    t.Method("ChangeAction", &TargetScript::ChangeAction);
    t.Method("Escape", &TargetScript::Escape);
    t.Method("FinishWaitAction", &TargetScript::FinishWaitAction);
}

}  // namespace game
