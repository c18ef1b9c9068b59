// The energy countdown takes exactly one second off per real second across every hand-over: the energy popup's
// countdown taking over from the top bar's and back, and the next screen's top bar taking over from this one's.
#include <cmath>
#include <string>
#include <vector>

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

// From the moment a display appears it shows the time left, then one second less at each whole second after it:
// the top bar's when a unit is spent, and the energy popup's over it (which takes the bar's time, not a second
// more off).
TEST_F(Countdown, ADisplayShowsTheTimeThenCountsItDownFromItsFirstSecond) {
    Open();
    Run("wait 0.3");
    struct Appearance {
        const char* what;
        const char* before;  ///< driver lines run before the display appears
        const char* appear;
        std::string display;
    };
    const Appearance appearances[] = {
        {"the top bar's, as a unit is spent", "call MainScripts EnergyManager.PlayGame", "frames 1", kBar + "Energy/Countdown"},
        {"the energy popup's", "wait 0.5", "tap Canvas/TopBar/Energy", "Canvas/EnergyBuyPopup/Panel/Timer"},
    };
    for (const Appearance& a : appearances) {
        SCOPED_TRACE(a.what);
        Run(a.before);
        const std::string barText = Shown(kBar + "Energy/Countdown") ? TextAt(kBar + "Energy/Countdown") : "";
        const int left = game::EnergyManager::RemainingTime;
        Run(a.appear);
        for (int frame = 0; frame < 30 && !Shown(a.display); ++frame) Run("frames 1");
        ASSERT_TRUE(Shown(a.display));
        Run("frames 1");  // its first update
        // Shown, then counted (by it, or by the bar in the same second): the time left is one less than shown.
        const int first = game::EnergyManager::RemainingTime + 1;
        if (barText.empty()) EXPECT_EQ(first, left) << "a unit just spent: the full interval";
        else EXPECT_TRUE(game::EnergyTimerController::TimeText(first) == barText ||
                         game::EnergyTimerController::TimeText(first + 1) == barText)
            << "the bar showed " << barText << ": taking over costs no second";
        std::vector<std::string> shown{TextAt(a.display)};
        for (int second = 0; second < 3; ++second) {
            Run("wait 1");
            shown.push_back(TextAt(a.display));
        }
        const std::vector<std::string> expected = {game::EnergyTimerController::TimeText(first),
                                                   game::EnergyTimerController::TimeText(first - 1),
                                                   game::EnergyTimerController::TimeText(first - 2),
                                                   game::EnergyTimerController::TimeText(first - 3)};
        EXPECT_EQ(shown, expected);
    }
}

}  // namespace
}  // namespace missionscreen
