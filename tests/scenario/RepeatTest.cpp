// Repeatable play: one mission with one seed plays out alike, shot for shot and person for person, whatever
// the process played before it; another seed gives another street.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/data/LevelsManager.h"
#include "tests/scenario/ScenarioFixture.h"

namespace scenario {
namespace {

/// What a play leaves behind: the autoplayer's line and where every person of the street stands.
struct Play {
    nlohmann::json outcome;
    nlohmann::json people = nlohmann::json::array();  ///< [x, y, z] of each, targets first
};

class Repeat : public ScenarioTest {
protected:
    /// Makes city/group/mission the active mission, as the mission screen would.
    void Choose(int city, int group, int mission) {
        game::LevelsManager* levels = game::LevelsManager::Instance;
        ASSERT_NE(levels, nullptr);
        for (const game::CityPtr& c : levels->Cities) {
            if (c->Id != city) continue;
            for (const game::MissionGroupPtr& g : c->MissionGroups) {
                if (g->Id != group) continue;
                for (const game::MissionPtr& m : g->Missions) {
                    if (m->Id != mission) continue;
                    levels->SetActiveCity(c);
                    levels->SetActiveMissionGroup(g);
                    levels->SetActiveMission(m);
                    return;
                }
            }
        }
        FAIL() << "no mission " << city << "/" << group << "/" << mission;
    }

    Play PlayMission(int city, int group, int mission, int seconds) {
        Choose(city, group, mission);
        Run("load PlayScene\nframes 2\nautoplay " + std::to_string(seconds));
        Play play;
        auto lines = Printed();
        if (!lines.empty()) play.outcome = lines.back()["autoplay"];
        for (const char* tag : {"Target", "Citizen"})
            for (engine::GameObject* person : engine::GameObject::FindGameObjectsWithTag(tag))
            {
                glm::vec3 at = person->transform().position();
                play.people.push_back({at.x, at.y, at.z});
            }
        return play;
    }
};

// "Crane Operator" was won or lost by what the process had played before it: the rifle's sway ran on the
// world's clock and the street's dice were seeded once per process.
TEST_F(Repeat, OneMissionPlaysAlikeWhateverThePlayBeforeIt) {
    Launch();
    Run("wait-scene MainMenu 10");
    EXPECT_EQ(State()["seed"], engine::Random::kDefaultSeed) << "a headless run without a seed takes the fixed one";
    const Play first = PlayMission(0, 1, 1, 240);
    ASSERT_TRUE(first.outcome.is_object());

    ASSERT_FALSE(first.people.empty());

    Launch();  // the same process, a new run, and other missions first
    Run("wait-scene MainMenu 10");
    PlayMission(0, 0, 0, 240);
    Run("load MainMenu\nwait 7");
    PlayMission(0, 1, 0, 30);
    Run("load MainMenu");
    const Play again = PlayMission(0, 1, 1, 240);
    EXPECT_EQ(again.outcome["outcome"], first.outcome["outcome"]) << again.outcome.dump();
    EXPECT_EQ(again.outcome["shots"], first.outcome["shots"]);
    EXPECT_EQ(again.outcome["seconds"], first.outcome["seconds"]);
    EXPECT_EQ(again.people, first.people) << "the street stands as it stood at the end of the first play";
}

TEST_F(Repeat, OneSeedOneStreetAnotherSeedAnother) {
    std::vector<Play> plays;
    for (const char* seed : {"7", "7", "8"}) {
        Launch();
        Run(std::string("seed ") + seed + "\nwait-scene MainMenu 10");
        EXPECT_EQ(State()["seed"], std::stoi(seed));
        plays.push_back(PlayMission(0, 0, 0, 12));
        ASSERT_FALSE(plays.back().people.empty());
    }
    EXPECT_EQ(plays[1].people, plays[0].people);
    EXPECT_EQ(plays[1].outcome, plays[0].outcome);
    EXPECT_NE(plays[2].people, plays[0].people) << "another seed sends the civilians elsewhere";
}

}  // namespace
}  // namespace scenario
