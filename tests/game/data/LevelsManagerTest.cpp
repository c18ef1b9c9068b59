// The campaign manager: loading, the first-unfinished lookups, navigation and the progress save.
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "engine/core/Log.h"
#include "game/data/LevelsManager.h"

namespace game::test {
namespace {

// Records every event as "C<id>", "G<id>" or "M<id>" ("-" for none), in the order raised.
struct EventLog {
    std::vector<std::string> seen;
    // The handlers capture this, so the log has to stay in place for as long as one of the three
    // events can still reach it. Only what is raised after this point is recorded, which is why
    // the tests build it after Launch and see nothing of the start-up events.
    explicit EventLog(LevelsManager& m) {
        // One generic lambda serves cities, groups and missions alike, as each record has an Id. A
        // null record, raised when nothing is active, becomes "-".
        auto id = [](const auto& r) { return r ? std::to_string(r->Id) : std::string("-"); };
        m.CityChanged.Subscribe([this, id](CityPtr c) { seen.push_back("C" + id(c)); });
        m.MissionGroupChanged.Subscribe([this, id](MissionGroupPtr g) { seen.push_back("G" + id(g)); });
        m.MissionChanged.Subscribe([this, id](MissionPtr mi) { seen.push_back("M" + id(mi)); });
    }
    // Joins the entries with single spaces and empties the log, so each check covers only the
    // events since the last call. After a city change it gives for example "C1 G0 M0", and "" when
    // nothing was raised.
    std::string Take() {
        std::string out;
        for (const auto& s : seen) out += (out.empty() ? "" : " ") + s;
        seen.clear();
        return out;
    }
};

using LevelsTest = DataTest;

// Gives the active records as city/group/mission ids, not as positions in their lists: "0/3/0" is
// Harbor's second group, whose id is 3. A missing record shows as "-", so the function also works
// when the campaign is empty.
std::string Position(const LevelsManager& m) {
    auto id = [](const auto& r) { return r ? std::to_string(r->Id) : std::string("-"); };
    return id(m.ActiveCity()) + "/" + id(m.ActiveMissionGroup()) + "/" + id(m.ActiveMission());
}

TEST_F(LevelsTest, AFreshInstallLoadsTheCampaignAndActivatesTheFirstMission) {
    engine::LogCapture log;
    auto m = Launch(true, false, false);
    ASSERT_EQ(m.levels->Cities.size(), 3u);
    EXPECT_EQ(LevelsManager::Instance, m.levels);
    EXPECT_TRUE(log.Contains("SavedLevelDataJson is :::::"));
    const auto& harbor = m.levels->Cities[0];
    ASSERT_EQ(harbor->MissionGroups.size(), 2u);
    EXPECT_EQ(harbor->MissionGroups[0]->Missions.size(), 3u);
    EXPECT_EQ(harbor->MissionGroups[0]->Missions[1]->Health, 60);  // given as "60"
    EXPECT_TRUE(harbor->MissionGroups[1]->ShowTarget);               // given as "true"
    EXPECT_EQ(harbor->MissionGroups[1]->Missions[1]->FirstReward.Coin, 100);
    EXPECT_EQ(harbor->MissionGroups[1]->Missions[1]->ReplayReward.Coin, 40);
    EXPECT_EQ(m.levels->Cities[2]->Id, 2);
    EXPECT_EQ(Position(*m.levels), "0/0/0");
    // Loading alone writes nothing. The key appears only once SaveGame is called or the manager is
    // destroyed.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("LevelSaveData"));
    EXPECT_EQ(m.levels->GetCityWithName("Hills"), m.levels->Cities[2]);
    // The name lookup is case-sensitive, and a miss gives null, as does an unknown id below.
    EXPECT_EQ(m.levels->GetCityWithName("hills"), nullptr);
    EXPECT_EQ(m.levels->GetCityWithId(1), m.levels->Cities[1]);
    EXPECT_EQ(m.levels->GetCityWithId(7), nullptr);
}

// A campaign built by hand: groups by their missions' flags, "1" completed, "0" not; '+' marks a group
// whose catalogue flag is set.
std::vector<CityPtr> Campaign(std::vector<std::vector<std::string>> cities) {
    std::vector<CityPtr> out;
    for (std::size_t i = 0; i < cities.size(); ++i) {
        auto city = std::make_shared<City>();
        city->Id = static_cast<int>(i);
        for (std::size_t j = 0; j < cities[i].size(); ++j) {
            auto group = std::make_shared<MissionGroup>();
            // Group ids go 0, 10, 20, so they differ from the positions in the list and Position
            // shows which of the two the manager reports.
            group->Id = static_cast<int>(j) * 10;
            for (char c : cities[i][j]) {
                if (c == '+') {
                    // The '+' sets the flag without adding a mission, so "+11" still yields
                    // missions 0 and 1. The flag and the missions' own flags stay independent,
                    // which lets a case make them disagree.
                    group->Completed = true;
                    continue;
                }
                auto mission = std::make_shared<Mission>();
                // Read before the push_back below, so the size is the position this mission is
                // about to take.
                mission->Id = static_cast<int>(group->Missions.size());
                mission->Completed = c == '1';
                group->Missions.push_back(mission);
            }
            city->MissionGroups.push_back(group);
        }
        out.push_back(city);
    }
    return out;
}

TEST_F(LevelsTest, UpdateSelectedMissionFindsTheFirstUnfinishedMission) {
    auto m = Launch(true, false, false);
    struct Case {
        std::vector<std::vector<std::string>> campaign;
        const char* expected;
    };
    // Cities are skipped by their groups' catalogue flags, groups by their last mission, missions
    // by their own flag. In {"011", "100"} group 0 is passed over because its last mission is won,
    // though its mission 0 is open; in group 10 mission 0 is won, so mission 1 is chosen. In
    // {"+11"}, {"00"} the only group of city 0 is flagged, so the search starts in city 1. When
    // every candidate is finished, the last one is taken, so something playable stays selected.
    const Case cases[] = {
        {{{"110"}}, "0/0/2"},                  // missions 0 and 1 won: mission 2
        {{{"111"}}, "0/0/2"},                  // all won: the last one
        {{{"011", "100"}}, "0/10/1"},          // a group whose last mission is won counts as finished
        {{{"11", "11"}}, "0/10/1"},            // every group finished: the last group
        {{{"+11"}, {"00"}}, "1/0/0"},          // the city test reads the groups' catalogue flags
        {{{"+0"}, {"+0"}}, "1/0/0"},           // no city unfinished: the last city
        {{{"+0", "0"}, {"0"}}, "0/0/0"},       // one unflagged group keeps the city unfinished
        {{}, "-/-/-"},                         // no cities at all
        {{{}}, "0/-/-"},                       // a city without groups
        {{{"", "10"}}, "0/10/1"},              // a group without missions cannot be played
    };
    for (const auto& c : cases) {
        // One manager runs through all the cases, so records left active by the case before must
        // be replaced or cleared. The empty campaign depends on this: it follows a case that ends
        // on 0/0/0 and must still give "-/-/-".
        m.levels->Cities = Campaign(c.campaign);
        m.levels->UpdateSelectedMission();
        EXPECT_EQ(Position(*m.levels), c.expected);
    }
}

TEST_F(LevelsTest, NavigationStopsAtBothEndsWithoutEvents) {
    auto m = Launch(true, false, false);
    EventLog events(*m.levels);
    m.levels->PreviousMission();
    m.levels->PreviousCity();
    EXPECT_EQ(events.Take(), "");
    m.levels->NextMission();
    EXPECT_EQ(events.Take(), "M1");
    m.levels->NextMission();
    // The second of these two calls has nowhere to go, so the log below holds one "M2" and no
    // repeat.
    m.levels->NextMission();  // mission 2 is the last of the group
    EXPECT_EQ(events.Take(), "M2");
    m.levels->PreviousMission();
    EXPECT_EQ(events.Take(), "M1");

    // Mission 1 is active here, yet the new city opens on its first group and mission: the
    // position inside a city is not carried over. The events come from the outside in, city before
    // group before mission.
    m.levels->NextCity();
    EXPECT_EQ(events.Take(), "C1 G0 M0");
    m.levels->NextCity();
    EXPECT_EQ(events.Take(), "C2 G0 M0");
    m.levels->NextCity();
    EXPECT_EQ(events.Take(), "");
    EXPECT_EQ(Position(*m.levels), "2/0/0");
    // Each step back raises its own full set of three events, and Harbor is entered at mission 0
    // rather than at the mission 1 that was active when it was left.
    m.levels->PreviousCity();
    m.levels->PreviousCity();
    EXPECT_EQ(events.Take(), "C1 G0 M0 C0 G0 M0");
}

TEST_F(LevelsTest, EachEventSeesTheRecordsSetBeforeIt) {
    auto m = Launch(true, false, false);
    // Moving off mission 0 first makes the stale record visible. With mission 0 active, "1/0/0"
    // would look the same whether or not the mission had been updated already.
    m.levels->NextMission();
    std::string seenByCity;
    // Listeners run inside the setter, before the group and the mission follow. A CityChanged
    // handler must therefore not combine the new city with the active group or mission.
    m.levels->CityChanged.Subscribe([&](CityPtr) { seenByCity = Position(*m.levels); });
    m.levels->NextCity();
    EXPECT_EQ(seenByCity, "1/0/1");  // the group and mission of the previous city are still active
}

TEST_F(LevelsTest, ChangeMissionGroupOnlyMovesToAnotherGroupOfTheActiveCity) {
    auto m = Launch(true, false, false);
    EventLog events(*m.levels);
    m.levels->ChangeMissionGroup(0);  // the active group
    EXPECT_EQ(events.Take(), "");
    m.levels->ChangeMissionGroup(5);  // no group of Harbor has that id
    EXPECT_EQ(events.Take(), "");
    // The argument is a group id: Harbor has just two groups, so 3 could not be a position. The
    // move also resets the mission to the group's first one and announces it after the group.
    m.levels->ChangeMissionGroup(3);
    EXPECT_EQ(events.Take(), "G3 M0");
    EXPECT_EQ(Position(*m.levels), "0/3/0");
    m.levels->NextCity();
    events.Take();
    m.levels->ChangeMissionGroup(3);  // Market belongs to Harbor, not to this city
    EXPECT_EQ(events.Take(), "");
    EXPECT_EQ(Position(*m.levels), "1/0/0");
}

TEST_F(LevelsTest, SettersRaiseEvenWhenTheValueIsUnchanged) {
    auto m = Launch(true, false, false);
    EventLog events(*m.levels);
    m.levels->SetActiveMission(m.levels->ActiveMission());
    m.levels->SetActiveCity(m.levels->ActiveCity());
    // A setter raises only its own event. Setting the city gives "C0" alone, with no group or
    // mission after it, so code that changes the city has to set the other two itself.
    EXPECT_EQ(events.Take(), "M0 C0");
}

TEST_F(LevelsTest, TheSaveIsWrittenByteForByte) {
    auto m = Launch(true, false, false);
    m.levels->Cities[0]->MissionGroups[0]->Missions[1]->Completed = true;
    m.levels->Cities[2]->MissionGroups[0]->Missions[0]->Completed = true;
    m.levels->SaveGame();
    // The text holds only completed flags, written as quoted words, with no ids or names. An entry
    // is tied to its mission purely by position, so reordering the campaign would move progress to
    // other missions. The spaces inside the brackets are part of the compared text.
    const std::string expected =
        R"({"Cities":[ {"MissionGroups":[ {"Missions":[ "false", "true", "false" ]}, {"Missions":[ "false", "false" ]} ]}, )"
        R"({"MissionGroups":[ {"Missions":[ "false" ]} ]}, {"MissionGroups":[ {"Missions":[ "true", "false" ]} ]} ]})";
    EXPECT_EQ(engine::PlayerPrefs::GetString("LevelSaveData"), expected);
    // The manager keeps the text it wrote, so the field and the stored value agree after a save.
    EXPECT_EQ(m.levels->SavedLevelDataJson, expected);

    m.levels->Cities.clear();
    // An explicit save writes even an empty list. Both inner spaces remain with nothing between
    // them, hence the two in the expected text.
    m.levels->SaveGame();
    EXPECT_EQ(engine::PlayerPrefs::GetString("LevelSaveData"), R"({"Cities":[  ]})");
}

TEST_F(LevelsTest, ASaveReadsBackAfterARestartAndTheManagerSavesWhenDestroyed) {
    auto m = Launch(true, false, false);
    for (auto& mission : m.levels->Cities[0]->MissionGroups[0]->Missions) mission->Completed = true;
    m.levels->Cities[0]->MissionGroups[1]->Missions[0]->Completed = true;
    // This destroys the manager, so m.levels dangles from here until Launch assigns m again. Only
    // the preference store carries over.
    Restart();  // no explicit SaveGame: destruction saves
    EXPECT_EQ(LevelsManager::Instance, nullptr);
    m = Launch(true, false, false);
    const auto& groups = m.levels->Cities[0]->MissionGroups;
    EXPECT_TRUE(groups[0]->Missions[0]->Completed && groups[0]->Missions[1]->Completed && groups[0]->Missions[2]->Completed);
    EXPECT_TRUE(groups[1]->Missions[0]->Completed);
    EXPECT_FALSE(groups[1]->Missions[1]->Completed);
    // Group 0 counts as finished since its last mission is won, so the search moves on to group 3.
    // Mission 0 is won there, which leaves mission 1.
    EXPECT_EQ(Position(*m.levels), "0/3/1");
}

TEST_F(LevelsTest, ASaveWithFewerOrMoreEntriesMergesByPosition) {
    // One city, its first group's three missions; the second city's entry holds more than the campaign.
    engine::PlayerPrefs::SetString("LevelSaveData",
                                   R"({"Cities":[ {"MissionGroups":[ {"Missions":[ "TRUE", "yes", "FALSE" ]} ]}, )"
                                   R"({"MissionGroups":[ {"Missions":[ "false", "true", "true" ]}, {"Missions":[ "true" ]} ]}, )"
                                   R"({"MissionGroups":[ ]}, {"MissionGroups":[ {"Missions":[ "true" ]} ]} ]})");
    auto m = Launch(true, false, false);
    const auto& docks = m.levels->Cities[0]->MissionGroups[0]->Missions;
    EXPECT_TRUE(docks[0]->Completed);
    EXPECT_TRUE(docks[1]->Completed);  // any other non-empty text counts as won
    EXPECT_FALSE(docks[2]->Completed);  // "false" in any letter case is false, as a player would read it
    EXPECT_FALSE(m.levels->Cities[1]->MissionGroups[0]->Missions[0]->Completed);
    // The third entry lists no groups, so this mission keeps its catalogue value. The fourth entry
    // has no city to match and is ignored, even though it holds a "true".
    EXPECT_FALSE(m.levels->Cities[2]->MissionGroups[0]->Missions[0]->Completed);
    EXPECT_EQ(Position(*m.levels), "0/0/2");
}

TEST_F(LevelsTest, ACorruptSaveIsKeptAsideAndTheGameStartsFromTheCatalogue) {
    const std::string cases[] = {
        R"({"Cities":[ {"MissionGroups":[ {"Missions":[ "true", )",         // cut off
        R"({"Cities":{"MissionGroups":[]}})",                                // wrong shape
        R"({"Cities":[ {"MissionGroups":[ {"Missions":[ "true", 1 ]} ]} ]})",  // an entry that is no flag
        R"("hello")",
        R"({"Cities":[ {"MissionGroups":[ {"Missions":[ 1e999 ]} ]} ]})",  // a number no double holds
        std::string(30000, '{') + std::string(30000, '}'),                // nested past any sane depth
    };
    for (const auto& text : cases) {
        // Clears the copy kept by the case before. If it stayed, the next bad save would go under
        // a numbered key and the check on "LevelSaveData.corrupt" would compare the wrong text.
        engine::PlayerPrefs::DeleteAll();
        engine::PlayerPrefs::SetString("LevelSaveData", text);
        // Must exist before Launch, because the save is read and the message logged during the
        // first frame.
        engine::LogCapture log;
        auto m = Launch(true, false, false);
        EXPECT_TRUE(log.Contains("cannot be read")) << text;
        EXPECT_EQ(engine::PlayerPrefs::GetString("LevelSaveData.corrupt"), text);
        // In the third text a valid "true" for this very mission comes before the bad entry. The
        // flag must still be false, so a rejected save is dropped as a whole and not applied up to
        // the error.
        EXPECT_FALSE(m.levels->Cities[0]->MissionGroups[0]->Missions[0]->Completed) << text;
        EXPECT_EQ(Position(*m.levels), "0/0/0");
        EXPECT_EQ(m.levels->SavedLevelDataJson, "");
        // Saving again fills the main key with fresh progress and leaves the kept copy alone.
        m.levels->SaveGame();
        EXPECT_EQ(engine::PlayerPrefs::GetString("LevelSaveData.corrupt"), text);
        // Ends this manager before the next case launches another. Its destruction may write to
        // the store, which DeleteAll then empties at the top of the loop.
        Restart();
    }
}

TEST_F(LevelsTest, AnOlderKeptCopyIsNotOverwritten) {
    engine::PlayerPrefs::SetString("LevelSaveData.corrupt", "older");
    engine::PlayerPrefs::SetString("LevelSaveData", "{broken");
    Launch(true, false, false);
    EXPECT_EQ(engine::PlayerPrefs::GetString("LevelSaveData.corrupt"), "older");
    // Each unreadable save gets a free key: with the plain name taken, the new text goes under
    // ".2", so no kept progress is lost.
    EXPECT_EQ(engine::PlayerPrefs::GetString("LevelSaveData.corrupt.2"), "{broken");
}

TEST_F(LevelsTest, AMissingCampaignKeepsTheOneLoaded) {
    auto m = Launch(true, false, false);
    // Copies the list of shared pointers. The comparison below is by pointer, so it fails even for
    // a rebuilt tree with equal contents.
    auto before = m.levels->Cities;
    m.levels->ParseAllLevels("levels-xx");
    EXPECT_EQ(m.levels->Cities, before);
}

TEST_F(LevelsTest, UpdateActiveDatasPointsAtTheNewTreeAndOldRecordsStayValid) {
    auto m = Launch(true, false, false);
    // Leaves the starting position on purpose. If UpdateActiveDatas fell back to the first
    // records, the result would be G0 M0 instead of G3 M1.
    m.levels->ChangeMissionGroup(3);
    m.levels->NextMission();
    // Shared ownership keeps this mission alive after the reload drops the tree it came from, so a
    // screen holding it can go on reading the old text.
    MissionPtr held = m.levels->ActiveMission();
    EventLog events(*m.levels);
    m.levels->ParseAllLevels("levels-de");
    EXPECT_EQ(m.levels->ActiveMission(), held);  // the reload itself leaves the active records alone
    // Must follow a reload. Until then the active records belong to the old tree, and a change to
    // them would not reach the new one or a later save. All three events are raised, although the
    // ids are unchanged, so that listeners pick up the new text.
    m.levels->UpdateActiveDatas();
    EXPECT_EQ(events.Take(), "C0 G3 M1");
    EXPECT_NE(m.levels->ActiveMission(), held);
    EXPECT_EQ(m.levels->ActiveMission()->Description, "Boss: die Einsatzbesprechung.");
    EXPECT_EQ(m.levels->ActiveCity()->Name, "Hafen");
    EXPECT_EQ(held->Description, "Boss: the briefing.");  // still alive and unchanged
    EXPECT_EQ(held->Health, 120);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

TEST_F(LevelsTest, WithoutACampaignTheStoredProgressIsNotWiped) {
    const std::string saved = R"({"Cities":[ {"MissionGroups":[ {"Missions":[ "true" ]} ]} ]})";
    engine::PlayerPrefs::SetString("LevelSaveData", saved);
    // Set before Launch, since the campaign is loaded in the first frame. The fixture's
    // constructor has already pointed the root at the usual assets.
    engine::Resources::SetAssetsRoot(std::string(kFixtures) + "/broken/Scenes");  // no campaign there
    auto m = Launch(true, false, false);
    EXPECT_TRUE(m.levels->Cities.empty());
    EXPECT_EQ(Position(*m.levels), "-/-/-");
    // With no active city, group or mission, each of these calls must do nothing rather than
    // follow a null record.
    m.levels->NextCity();
    m.levels->NextMission();
    m.levels->ChangeMissionGroup(1);
    m.levels->UpdateActiveDatas();
    // Destruction normally saves. With no cities that would replace the player's progress with an
    // empty list, so the stored text must come through unchanged.
    Restart();
    EXPECT_EQ(engine::PlayerPrefs::GetString("LevelSaveData"), saved);
}


TEST_F(LevelsTest, WordsThatDoNotFitTheCampaignKeepItsNumbersAndTheProgress) {
    auto m = Launch(true, false, false);
    m.levels->Cities[0]->MissionGroups[0]->Missions[0]->Completed = true;
    m.levels->SaveGame();
    const std::string saved = engine::PlayerPrefs::GetString("LevelSaveData");
    engine::LogCapture log;
    // The numbers come from "campaign" and the words from the named file, and the two are matched
    // by count. On a mismatch the numbers still build all three cities, with empty texts, so a bad
    // translation costs names but no missions.
    m.levels->ParseAllLevels("levels-empty");  // no city among its words
    EXPECT_TRUE(log.Contains("0 cities in the words, 3 in \"campaign\""));
    ASSERT_EQ(m.levels->Cities.size(), 3u);
    EXPECT_EQ(m.levels->Cities[2]->MissionGroups[0]->Missions[1]->Health, 200);
    EXPECT_TRUE(m.levels->Cities[0]->MissionGroups[0]->Missions[0]->Completed);
    EXPECT_EQ(m.levels->Cities[0]->Name, "");
    // The destruction here saves the tree built without words. Equal text afterwards shows that
    // the reload kept both the won mission and the shape of the campaign.
    Restart();
    EXPECT_EQ(engine::PlayerPrefs::GetString("LevelSaveData"), saved);
}

}  // namespace
}  // namespace game::test
