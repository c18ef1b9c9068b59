// A target's route driver: plays the route points one after another on the person it was handed, and reports
// an escape or a death at a forbidden moment to the play screen.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class NavMeshAgent;
}  // namespace engine

namespace game {

class Citizen;
class PlayScreenController;
class TargetActionData;

class TargetScript : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> Route;
    int NextActionIndex = 0;
    bool InAction = false;
    engine::Ref<engine::GameObject> TargetObj;
    bool IsStarted = false;
    engine::Ref<Citizen> CitizenScript;
    engine::Ref<engine::NavMeshAgent> NaviMesh;
    bool IsWalking = false;
    bool TargetEscaped = false;
    engine::Ref<PlayScreenController> PlayScrnCtrl;
    /// Slot of this target's body in the street's material pool. [Limit: 0 .. pool size - 1, one target a slot]
    int MaterialIndex = 0;
    engine::Ref<TargetActionData> actionData;

    void SetTargetObject(engine::GameObject* targetObj);
    void ChangeAction();
    /// After every shot: run for the last route point.
    void Escape();
    void FinishWaitAction();

    void Start() override;
    void Update() override;

    static void Register(engine::TypeBuilder<TargetScript>& t);

private:
    bool timingReported = false;  ///< A death at a forbidden moment is reported once.
};

}  // namespace game
