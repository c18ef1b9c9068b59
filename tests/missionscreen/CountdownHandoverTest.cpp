// The energy countdown takes exactly one second off per real second across every hand-over: the energy popup's
// countdown taking over from the top bar's and back, and the next screen's top bar taking over from this one's.
#include <cmath>

#include "game/wallet/EnergyManager.h"
#include "game/wallet/EnergyTimerController.h"
#include "MissionScreenFixture.h"

namespace missionscreen {
namespace {

using Countdown = MissionScreenTest;

TEST_F(Countdown, EveryHandOverKeepsToOneSecondPerSecond) {
    Open();
    Energy().PlayGame();
    ASSERT_EQ(game::EnergyManager::RemainingTime, 600);
    Run("wait 2.5");
    ASSERT_TRUE(Shown(kBar + "Energy/Countdown"));

    const struct { const char* what; const char* script; } handovers[] = {
        {"to the energy popup", "tap Canvas/TopBar/Energy\nwait 3"},
        {"back to the bar", "tap Canvas/EnergyBuyPopup/Panel/CloseButton\nwait 3"},
        {"to the weapon screen's bar", "load WeaponScreen\nwait 3"},
        {"back to the mission screen's bar", "load MissionScreen\nwait 3"},
    };
    for (const auto& h : handovers) {
        const double start = State()["realTime"];
        const int before = game::EnergyManager::RemainingTime;
        Run(h.script);
        const double end = State()["realTime"];
        const int seconds = static_cast<int>(std::floor(end) - std::floor(start));
        EXPECT_EQ(before - game::EnergyManager::RemainingTime, seconds) << h.what;
    }
    // What the bar shows is the time left, to the second it was counted.
    ASSERT_TRUE(Shown(kBar + "Energy/Countdown"));
    EXPECT_EQ(TextAt(kBar + "Energy/Countdown"),
              game::EnergyTimerController::TimeText(game::EnergyManager::RemainingTime + 1));
}

}  // namespace
}  // namespace missionscreen
