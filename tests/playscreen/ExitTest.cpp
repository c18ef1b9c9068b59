// The ways out of the play scene: to the weapon and mission screens and the replay, the clock they leave
// behind, the energy a replay spends, and presses that come twice.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/data/MainScripts.h"
#include "game/wallet/EnergyBuyPopupController.h"
#include "game/wallet/EnergyManager.h"
#include "tests/playscreen/PlayScreenFixture.h"

namespace playscreen_testing {
namespace {

// In a build without adverts there is no ad manager to tell: every ad moment is reached zero times.
constexpr int kAdManager = LONGSHOT_ADS ? 1 : 0;

// Fixture for leaving the play scene: it reads the energy that a replay spends and steps frames
// through a scene change while watching the clock.
class Exits : public PlayScreenTest {
protected:
    game::EnergyManager& Energy() {
        return *game::MainScripts()->GetComponent<game::EnergyManager>();
    }
    /// Frames until a new scene named `scene` is active (a replay loads the play scene afresh); the smallest
    /// time scale seen on the way.
    float LowestTimeScaleUntil(const std::string& scene) {
        // Starts from the present scale, so a clock that is already stopped counts too.
        float lowest = engine::Time::TimeScale();
        // A replay loads a scene of the same name, so the name alone would report arrival at once;
        // the scene's address must change as well.
        const engine::Scene* leaving = &game->World().ActiveScene();
        auto arrived = [&] { return &game->World().ActiveScene() != leaving && game->World().ActiveScene().Name() == scene; };
        // The limit of 600 frames turns a load that never ends into a failed check instead of an
        // endless loop.
        for (int i = 0; i < 600 && !arrived(); ++i) {
            game->Frame(app::GameApp::kHeadlessFrame);
            lowest = std::min(lowest, engine::Time::TimeScale());
        }
        EXPECT_TRUE(arrived()) << "now " << game->World().ActiveScene().Name();
        return lowest;
    }
};

TEST_F(Exits, LeavingJustBeforeTheFreezeNeverFreezesTheLoadOrTheNextScene) {
    const struct {
        const char* button;
        const char* scene;
    } cases[] = {
        {"Canvas/InfoPanel/Panel/MissionsButton", "MissionScreen"},
        {"Canvas/InfoPanel/Panel/WeaponsButton", "WeaponScreen"},
        {"Canvas/InfoPanel/Panel/RetryButton", "PlayScene"},
    };
    // This is a static setting shared with other tests, so its value is kept and put back.
    const int saved = engine::SceneManager::asyncObjectsPerFrame;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        Enter();
        engine::SceneManager::asyncObjectsPerFrame = 1;  // the load outlasts the 2.5 s mark
        // The tap comes 0.15 s before the freeze is due at 2.5 s, and the slowed load carries on
        // past that moment.
        Run("wait 2.35");
        Run(std::string("tap ") + c.button);
        // The lowest value is compared, so a single frozen frame during the load would fail here.
        EXPECT_EQ(LowestTimeScaleUntil(c.scene), 1.0f);
        engine::SceneManager::asyncObjectsPerFrame = saved;
        // Half a second more in the new scene, to catch a freeze that arrives late.
        Run("wait 0.5");
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    }
    engine::SceneManager::asyncObjectsPerFrame = saved;
}

TEST_F(Exits, FromThePauseTheNextSceneRunsOnTheNormalClock) {
    Enter();
    Run("tap Canvas/InfoPanel/Panel/PlayButton\nwait 1\ntap Canvas/Hud/PlayControls/PauseButton");
    // The clock must really be stopped here, or the check at the end would prove nothing.
    ASSERT_EQ(engine::Time::TimeScale(), 0.0f);
    Run("tap Canvas/InfoPanel/Panel/WeaponsButton\nwait-scene WeaponScreen 10");
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

// The first press decides both the scene and the cost. Two replays in a row cost 1 unit, not 2,
// and a replay pressed after the mission screen was chosen costs 0.
TEST_F(Exits, ASecondPressOnASceneSwitchIsIgnoredSoEnergyIsSpentOnce) {
    const struct {
        const char* first;
        const char* second;
        const char* scene;
        int energySpent;
    } cases[] = {
        {"RestartMissions", "RestartMissions", "PlayScene", 1},
        {"RestartMissions", "GoToWeaponsScreen", "PlayScene", 1},
        {"GoToMissionsScreen", "RestartMissions", "MissionScreen", 0},
        {"GoToWeaponsScreen", "GoToMissionsScreen", "WeaponScreen", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        Enter();
        const int before = Energy().Energy();
        ASSERT_GT(before, 0);
        const int saved = engine::SceneManager::asyncObjectsPerFrame;
        engine::SceneManager::asyncObjectsPerFrame = 1;  // the second press comes while the load is under way
        // The reference tests false once the controller is destroyed, which shows below whether
        // the second press still finds the old scene.
        engine::Ref<game::PlayScreenController> screen(play);
        // The methods are called by name, so the table can pair any two of them without a button
        // having to be visible.
        const engine::TypeInfo& type = engine::TypeRegistry::Of<game::PlayScreenController>();
        ASSERT_TRUE(type.Call(*play, c.first, {}));
        Run("frames 2");
        ASSERT_TRUE(screen) << "still loading";
        ASSERT_TRUE(type.Call(*screen, c.second, {}));
        // Full loading speed returns before the wait, so the load fits within the frame limit.
        engine::SceneManager::asyncObjectsPerFrame = saved;
        LowestTimeScaleUntil(c.scene);
        // Extra frames give a wrongly queued second switch time to show itself.
        Run("frames 30");
        EXPECT_EQ(game->World().ActiveScene().Name(), c.scene);
        EXPECT_EQ(Energy().Energy(), before - c.energySpent);
    }
}

TEST_F(Exits, ReplayWithoutEnergySpendsNothingStaysAndOpensAFreshEnergyPopupEachTime) {
    Enter();
    AddAds();
    engine::LogCapture log;
    Energy().SetEnergy(0);
    Run("tap Canvas/InfoPanel/Panel/PlayButton\ncall Canvas PlayScreenController.FailedMission 0\nwait 3.2\ntap Canvas/FailedPanel/Panel/RetryButton\nframes 2");
    // The second attempt calls the method directly, past the popup that the first one opened.
    Run("call Canvas PlayScreenController.RestartMissions\nframes 30");
    EXPECT_EQ(game->World().ActiveScene().Name(), "PlayScene");
    EXPECT_EQ(Energy().Energy(), 0);
    EXPECT_EQ(engine::FindObjectsOfType<game::EnergyBuyPopupController>().size(), 2u);
    // The replay moment is reported even when the replay is refused: two attempts give 2 with
    // adverts built in and 0 without. The loading moment is not reached, since no load begins.
    EXPECT_EQ(Count(log, "OnReplay called"), 2 * kAdManager);
    EXPECT_EQ(Count(log, "OnLoadingGameplay called"), 0);
}

TEST_F(Exits, ReplayWithEnergySpendsOneUnitAndOpensTheBriefingAgain) {
    Enter();
    const int before = Energy().Energy();
    Run("tap Canvas/InfoPanel/Panel/PlayButton\ncall Canvas PlayScreenController.FailedMission 2\nwait 3.2\ntap Canvas/FailedPanel/Panel/RetryButton");
    LowestTimeScaleUntil("PlayScene");
    Run("frames 2");
    // The replay built a new scene, so play has to be bound to the new controller before it is
    // read.
    Bind();
    EXPECT_EQ(Energy().Energy(), before - 1);
    EXPECT_TRUE(Shown("Canvas/InfoPanel"));
    EXPECT_FALSE(Shown("Canvas/FailedPanel"));
    EXPECT_FALSE(play->LastFailure.has_value());
}

}  // namespace
}  // namespace playscreen_testing
