// The mission screen's navigation played through the driver: the start rule across a group, the page and reward
// of each mission, the city buttons at the ends of the campaign, the map's group markers and the city that is
// not open yet.
#include <set>
#include <vector>

#include "MissionScreenFixture.h"

namespace missionscreen {
namespace {

using MissionNavigation = MissionScreenTest;

// Each case opens the screen, takes the live cities, groups or missions from LevelsManager and
// compares them with what the labels, buttons and panels show. Completion flags are written
// straight into those shared objects, so no mission has to be played. The start rule sets the
// active mission through the manager and runs a frame before it reads the widgets; the other cases
// move about by tapping.
TEST_F(MissionNavigation, StartRuleAcrossAGroup) {
    Open();
    game::MissionGroupPtr group = Levels().ActiveMissionGroup();
    ASSERT_TRUE(group);
    // Four missions make last - 1 and last at least 2 and 3. With three, the final row would only
    // repeat {1}, 2.
    ASSERT_GE(group->Missions.size(), 4u);
    const int last = static_cast<int>(group->Missions.size()) - 1;
    // A mission can be started when its index is 0 or the one before it is completed; its own flag
    // plays no part. With only mission 1 won, mission 2 can be started but mission 1 cannot, since
    // mission 0 is not won.
    const struct {
        std::set<int> completed;
        int shown;
        bool startable;
    } cases[] = {
        {{}, 0, true},           // the first mission of a group can always be started
        {{}, 1, false},          // browsing forward is allowed, starting is not
        {{0}, 1, true},
        {{0}, 2, false},
        {{0, 1}, 2, true},
        {{1}, 2, true},          // only the one just before counts
        {{1}, 1, false},
        {{2}, 0, true},
        {{last - 1}, last, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.shown) + " with " + std::to_string(c.completed.size()) + " won");
        // Writes the false flags too, so wins from the previous row do not carry over.
        for (int i = 0; i <= last; ++i) group->Missions[i]->Completed = c.completed.count(i) > 0;
        Levels().SetActiveMission(group->Missions[c.shown]);
        Run("frames 1");
        EXPECT_EQ(screen->CanStartActiveMission(), c.startable);
        EXPECT_EQ(Pressable(kDetail + "StartButton"), c.startable);
        EXPECT_EQ(Shown(kDetail + "Locked"), !c.startable);
    }
    // Winning the mission before unlocks the shown one on the next frame, without any other event.
    for (auto& m : group->Missions) m->Completed = false;
    Levels().SetActiveMission(group->Missions[2]);
    Run("frames 1");
    EXPECT_FALSE(Pressable(kDetail + "StartButton"));
    // A button refreshed only when the active mission changes would stay locked here.
    group->Missions[1]->Completed = true;
    Run("frames 1");
    EXPECT_TRUE(Pressable(kDetail + "StartButton"));
}

TEST_F(MissionNavigation, PagesThroughAGroupWithItsRewardsAndCompletionMark) {
    Open();
    game::MissionGroupPtr group = Levels().ActiveMissionGroup();
    const int n = static_cast<int>(group->Missions.size());
    // Set before the paging begins, so that at k = 1 the loop meets a completed mission and
    // expects the replay reward and the completion mark.
    group->Missions[1]->Completed = true;
    const std::string total = "/" + std::to_string(n);
    EXPECT_EQ(TextAt(kDetail + "LevelNumber"), "1" + total);
    EXPECT_FALSE(Pressable(kDetail + "LevelBack"));
    for (int k = 0; k < n; ++k) {
        SCOPED_TRACE(k);
        const game::Mission& m = *group->Missions[k];
        EXPECT_EQ(TextAt(kDetail + "LevelNumber"), std::to_string(k + 1) + total);
        EXPECT_EQ(TextAt(kDetail + "MissionName"), m.Name);
        EXPECT_EQ(TextAt(kDetail + "Description"), m.Description);
        EXPECT_EQ(TextAt(kDetail + "EnergyCost/Value"), std::to_string(m.EnergyConsume));
        EXPECT_EQ(TextAt(kDetail + "Reward/Value"), std::to_string(m.Completed ? m.ReplayReward.Coin : m.FirstReward.Coin));
        EXPECT_EQ(Shown(kDetail + "Completed"), m.Completed);
        EXPECT_EQ(Pressable(kDetail + "LevelBack"), k > 0);
        EXPECT_EQ(Pressable(kDetail + "LevelNext"), k + 1 < n);
        // No tap follows the last page, so with n = 5 the step back after the loop goes from 5/5
        // to 4/5.
        if (k + 1 < n) Run("tap Canvas/MissionDetail/LevelNext");
    }
    EXPECT_NE(group->Missions[1]->ReplayReward.Coin, group->Missions[1]->FirstReward.Coin) << "the content tells them apart";
    Run("tap Canvas/MissionDetail/LevelBack");
    EXPECT_EQ(TextAt(kDetail + "LevelNumber"), std::to_string(n - 1) + total);
}

TEST_F(MissionNavigation, CitiesFromFirstToLastWithTheClosedCityHidingTheDetail) {
    Open();
    const auto& cities = Levels().Cities;
    ASSERT_GE(cities.size(), 3u);
    ASSERT_EQ(Levels().ActiveCity()->Id, 0);
    EXPECT_FALSE(Pressable(kMap + "CityBack"));
    for (std::size_t i = 0; i < cities.size(); ++i) {
        SCOPED_TRACE(cities[i]->Name);
        // Closed depends on the city's Id, not on its place in the list.
        const bool closed = cities[i]->Id == 1;
        EXPECT_EQ(TextAt(kMap + "CityName"), cities[i]->Name);
        EXPECT_EQ(Shown("Canvas/MissionDetail"), !closed);
        EXPECT_EQ(Shown("Canvas/Soon"), closed);
        EXPECT_EQ(Shown(kMap + "Terrain/Marker0"), !closed);
        EXPECT_EQ(Pressable(kMap + "CityBack"), i > 0);
        EXPECT_EQ(Pressable(kMap + "CityNext"), i + 1 < cities.size());
        if (!closed) {
            // The detail shows the city's own first open mission, its group named above it.
            EXPECT_EQ(TextAt(kDetail + "GroupName"), Levels().ActiveMissionGroup()->Name);
            EXPECT_EQ(TextAt(kDetail + "MissionName"), Levels().ActiveMission()->Name);
        }
        if (i + 1 < cities.size()) Run("tap Canvas/Map/CityNext");
    }
    // The banner spans the whole canvas at a height of 100.
    Run("tap Canvas/Map/CityBack");
    while (Levels().ActiveCity()->Id != 1) Run("tap Canvas/Map/CityBack");
    // The city with Id 1 is active again here, so the banner is on show while it is measured. The
    // walk back relies on that city coming before the last one.
    auto* banner = At("Canvas/Soon")->GetComponent<engine::ui::RectTransform>();
    auto* canvas = At("Canvas")->GetComponent<engine::ui::Canvas>();
    EXPECT_FLOAT_EQ(banner->LocalRect().size.x, canvas->Size().x);
    EXPECT_FLOAT_EQ(banner->LocalRect().size.y, 100.0f);
    // A banner of the right width could still be shifted sideways; a left edge at 0 rules that
    // out.
    EXPECT_NEAR(banner->ScreenRect().min.x, 0.0f, 0.5f);
}

TEST_F(MissionNavigation, MapMarkersChooseTheGroup) {
    Open();
    game::CityPtr city = Levels().ActiveCity();
    ASSERT_GE(city->MissionGroups.size(), 2u);
    EXPECT_EQ(TextAt(kMap + "Terrain/Marker0/Label"), city->MissionGroups[0]->Name);
    EXPECT_EQ(TextAt(kMap + "Terrain/Marker1/Label"), city->MissionGroups[1]->Name);
    EXPECT_TRUE(Shown(kMap + "Terrain/Marker0/Selected"));
    EXPECT_FALSE(Shown(kMap + "Terrain/Marker1/Selected"));

    Run("tap Canvas/Map/Terrain/Marker1");
    // One tap has to move everything together: the manager's active group, the detail, which
    // starts at that group's first mission, and the Selected mark, which must leave marker 0 as it
    // appears on marker 1.
    EXPECT_EQ(Levels().ActiveMissionGroup(), city->MissionGroups[1]);
    EXPECT_EQ(TextAt(kDetail + "GroupName"), city->MissionGroups[1]->Name);
    EXPECT_EQ(TextAt(kDetail + "MissionName"), city->MissionGroups[1]->Missions[0]->Name);
    EXPECT_EQ(TextAt(kDetail + "LevelNumber"), "1/" + std::to_string(city->MissionGroups[1]->Missions.size()));
    EXPECT_FALSE(Shown(kMap + "Terrain/Marker0/Selected"));
    EXPECT_TRUE(Shown(kMap + "Terrain/Marker1/Selected"));
}

}  // namespace
}  // namespace missionscreen
