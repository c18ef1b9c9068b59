// The play screen: runs one mission from the briefing to its outcome; owns the time scale, the zoom and the
// scene's cameras, pays the reward and leads out of the scene.
#pragma once
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/data/Enums.h"

namespace engine {
class GameObject;
}

namespace game {

class PlayScreenController : public engine::Component {
public:
    engine::Ref<engine::GameObject> SucceedPanel;
    engine::Ref<engine::GameObject> FailedPanel;
    bool IsGameStarted = false;
    bool IsReloading = false;
    bool BulletCamActive = false;
    bool isSlowMotionActivated = false;
    std::vector<engine::Ref<engine::GameObject>> Targets;
    /// The reason of the last FailedMission, for state prints; empty while none was reported.
    std::optional<Enums::GameOverType> LastFailure;

    void StartGame();
    void UpdateZoom();
    void ReloadStarted();
    void ReloadFinished();
    void BulletCamActivated();
    void BulletCamDeactivated();
    void SucceedMission();
    void FailedMission(Enums::GameOverType type);
    /// Whether any object tagged "Target" carries a living Citizen.
    bool IsThereAnyTargetAlive();

    static void Register(engine::TypeBuilder<PlayScreenController>& t);
};

}  // namespace game
