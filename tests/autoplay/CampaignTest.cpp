// The autoplayer on the real campaign: the first mission of every city, played headless from a fresh data
// folder, is won, paid and saved as won; and the first mission is won through the look options a player may set
// and on a phone's screen, with the scope.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "game/data/LevelsManager.h"
#include "game/data/MainScripts.h"
#include "game/screens/MissionScreenController.h"
#include "game/wallet/CoinManager.h"
#include "game/wallet/SettingsManager.h"
#include "tests/scenario/ScenarioFixture.h"
#include "tests/scenario/WarnedRifle.h"

namespace scenario {
namespace {

using AutoplayCampaign = ScenarioTest;

TEST_F(AutoplayCampaign, WinsTheFirstMissionOfEveryCity) {
    Launch();
    Run("wait-scene MainMenu 10");
    game::LevelsManager* levels = game::LevelsManager::Instance;
    ASSERT_NE(levels, nullptr);
    ASSERT_FALSE(levels->Cities.empty());
    engine::GameObject* scripts = game::MainScripts();
    ASSERT_NE(scripts, nullptr);
    auto* coins = scripts->GetComponent<game::CoinManager>();
    ASSERT_NE(coins, nullptr);
    int played = 0;
    for (const game::CityPtr& city : levels->Cities) {
        SCOPED_TRACE(city->Name);
        // Its missions are not open to the player: the mission screen shows it as coming soon.
        if (city->Id == game::MissionScreenController::kComingSoonCityId) continue;
        ++played;
        ASSERT_FALSE(city->MissionGroups.empty());
        const game::MissionGroupPtr& group = city->MissionGroups.front();
        ASSERT_FALSE(group->Missions.empty());
        const game::MissionPtr& mission = group->Missions.front();
        levels->SetActiveCity(city);
        levels->SetActiveMissionGroup(group);
        levels->SetActiveMission(mission);
        ArmFor(*mission);
        const int before = coins->Coin();

        Run("load PlayScene\nframes 2\nautoplay 240");
        auto lines = Printed();
        ASSERT_FALSE(lines.empty());
        const auto& outcome = lines.back()["autoplay"];
        EXPECT_EQ(outcome["outcome"], "won") << lines.back().dump();
        EXPECT_EQ(outcome["targetsLeft"], 0);
        EXPECT_GE(outcome["shots"].get<int>(), 1);
        EXPECT_TRUE(mission->Completed);
        EXPECT_GT(coins->Coin(), before) << "the success panel pays";
    }
    EXPECT_GE(played, 2) << "every city but the coming one is played";
    // A fresh start reads every first mission back as won.
    Launch();
    Run("wait-scene MainMenu 10");
    levels = game::LevelsManager::Instance;
    ASSERT_NE(levels, nullptr);
    for (const game::CityPtr& city : levels->Cities) {
        if (city->Id != game::MissionScreenController::kComingSoonCityId) {
            EXPECT_TRUE(city->MissionGroups.front()->Missions.front()->Completed) << city->Name;
        }
    }
}

// It played every drag as if the look were neither inverted nor sped up, and its press on the top of the zoom
// slider fell a hair outside the slider on a 2340x1080 screen, so it never zoomed there.
TEST_F(AutoplayCampaign, WinsThroughTheLookOptionsAndZoomsOnEveryScreen) {
    const struct {
        bool invert;
        float speed;
        glm::ivec2 screen;
    } rows[] = {{true, 1.0f, {1280, 720}}, {false, 0.5f, {1280, 720}}, {true, 2.0f, {1280, 720}},
                {false, 1.0f, {2340, 1080}}, {true, 1.0f, {2400, 1080}}, {false, 1.0f, {800, 480}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.invert ? "inverted" : "upright") + " look at speed " + std::to_string(row.speed) +
                     " on " + std::to_string(row.screen.x) + "x" + std::to_string(row.screen.y));
        screen = row.screen;
        Launch();
        Run("wait-scene MainMenu 10");
        auto* settings = game::MainScripts()->GetComponent<game::SettingsManager>();
        ASSERT_NE(settings, nullptr);
        settings->SetInvertLook(row.invert);
        settings->SetLookSpeed(row.speed);
        // The first mission every time: a win moves the active mission on.
        game::LevelsManager* levels = game::LevelsManager::Instance;
        levels->SetActiveCity(levels->Cities.front());
        levels->SetActiveMissionGroup(levels->Cities.front()->MissionGroups.front());
        levels->SetActiveMission(levels->Cities.front()->MissionGroups.front()->Missions.front());
        Run("load PlayScene\nframes 2");
        // The deepest the scope went, watched every frame the autoplayer plays.
        auto* zoom = engine::GameObject::FindPath("Canvas/Hud/ZoomStrip/Slider")->GetComponent<engine::ui::Slider>();
        ASSERT_NE(zoom, nullptr);
        float deepest = zoom->value();
        zoom->onValueChanged.AddListener([&deepest, zoom](const engine::Value&) { deepest = std::max(deepest, zoom->value()); });
        Run("autoplay 240");
        auto lines = Printed();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back()["autoplay"]["outcome"], "won") << lines.back().dump();
        EXPECT_GT(deepest, 0.5f) << "the scope was used";
    }
}

}  // namespace
}  // namespace scenario
