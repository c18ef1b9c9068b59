// The real calls behind the shot's table: straight to the people and the play screen.
#include "game/gameplay/ShotCalls.h"

#include "game/gameplay/Citizen.h"
#include "game/gameplay/PlayScreenController.h"
#include "game/gameplay/TargetScript.h"

namespace game {

// Fills every entry of a fresh table with a captureless lambda that forwards to the matching
// method of whatever object is passed at call time. The table holds no component pointer, so
// PlayerShooting can build its own in a member initializer, before it has found the play screen.
ShotCalls ShotCalls::Direct() {
    ShotCalls calls;
    calls.Hit = [](Citizen& c, bool isBack, bool isHeadshot) { c.Hit(isBack, isHeadshot); };
    calls.RunForestRun = [](Citizen& c) { c.RunForestRun(); };
    calls.Escape = [](TargetScript& t) { t.Escape(); };
    calls.IsThereAnyTargetAlive = [](PlayScreenController& p) { return p.IsThereAnyTargetAlive(); };
    calls.ReloadStarted = [](PlayScreenController& p) { p.ReloadStarted(); };
    calls.ReloadFinished = [](PlayScreenController& p) { p.ReloadFinished(); };
    calls.BulletCamActivated = [](PlayScreenController& p) { p.BulletCamActivated(); };
    calls.BulletCamDeactivated = [](PlayScreenController& p) { p.BulletCamDeactivated(); };
    return calls;
}

}  // namespace game
