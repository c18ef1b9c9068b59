// Placeholder bodies: the play screen is being built.
#include "game/gameplay/PlayScreenController.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {
void PlayScreenController::StartGame() {}
void PlayScreenController::UpdateZoom() {}
void PlayScreenController::ReloadStarted() {}
void PlayScreenController::ReloadFinished() {}
void PlayScreenController::BulletCamActivated() {}
void PlayScreenController::BulletCamDeactivated() {}
void PlayScreenController::SucceedMission() {}
void PlayScreenController::FailedMission(Enums::GameOverType type) { LastFailure = type; }
bool PlayScreenController::IsThereAnyTargetAlive() { return false; }
void PlayScreenController::Register(engine::TypeBuilder<PlayScreenController>& t) {
    t.Field("SucceedPanel", &PlayScreenController::SucceedPanel);
    t.Field("FailedPanel", &PlayScreenController::FailedPanel);
    t.Method("StartGame", &PlayScreenController::StartGame);
    t.Method("UpdateZoom", &PlayScreenController::UpdateZoom);
    t.Method("SucceedMission", &PlayScreenController::SucceedMission);
}
}  // namespace game
