// Where the shot and the bullet camera reach the rest of the play scene: the person struck, the alarm, and
// the play screen's question and notices. Each component keeps its own table filled with the real calls;
// a test swaps single entries to watch the calls or to stand in for a person's death.
#pragma once
#include <functional>

namespace game {

class Citizen;
class PlayScreenController;
class TargetScript;

struct ShotCalls {
    std::function<void(Citizen&, bool isBack, bool isHeadshot)> Hit;
    std::function<void(Citizen&)> RunForestRun;
    std::function<void(TargetScript&)> Escape;
    std::function<bool(PlayScreenController&)> IsThereAnyTargetAlive;
    std::function<void(PlayScreenController&)> ReloadStarted;
    std::function<void(PlayScreenController&)> ReloadFinished;
    std::function<void(PlayScreenController&)> BulletCamActivated;
    std::function<void(PlayScreenController&)> BulletCamDeactivated;

    /// The table that calls the components themselves.
    static ShotCalls Direct();
};

}  // namespace game
