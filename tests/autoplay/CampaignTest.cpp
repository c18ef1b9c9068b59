// The autoplayer on the real campaign: the first mission of every city, played headless from a fresh data
// folder, is won, paid and saved as won.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/data/LevelsManager.h"
#include "game/screens/MissionScreenController.h"
#include "game/wallet/CoinManager.h"
#include "tests/scenario/ScenarioFixture.h"

namespace scenario {
namespace {

using AutoplayCampaign = ScenarioTest;

TEST_F(AutoplayCampaign, WinsTheFirstMissionOfEveryCity) {
    Launch();
    Run("wait-scene MainMenu 10");
    game::LevelsManager* levels = game::LevelsManager::Instance;
    ASSERT_NE(levels, nullptr);
    ASSERT_FALSE(levels->Cities.empty());
    engine::GameObject* scripts = engine::GameObject::FindGameObjectWithTag("MainScripts");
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

}  // namespace
}  // namespace scenario
