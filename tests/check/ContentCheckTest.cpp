// The content checker on sound content (the fixtures, the shipped assets) and on a fixture full of faults.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/content/Resources.h"
#include "tools/check/ContentCheck.h"

namespace game {
namespace {

// Runs CheckContent on whole content folders and judges the list of problems it returns. Sound
// folders must give an empty list, the broken fixture must give at least the entries of a table,
// and a scratch copy with one damaged language file must give exactly one entry. Each test builds
// its own list and shares no state with the others. Report joins a list into one line per problem,
// so a failed expectation shows everything the checker said.
std::string Report(const std::vector<ContentProblem>& problems) {
    std::string out;
    for (const auto& p : problems) out += p.ToString() + "\n";
    return out;
}

TEST(ContentCheck, SoundContentHasNoFaults) {
    for (const char* root : {LONGSHOT_SOURCE_DIR "/tests/game/data/fixtures", LONGSHOT_SOURCE_DIR "/assets"}) {
        auto problems = CheckContent(root);
        EXPECT_TRUE(problems.empty()) << root << ":\n" << Report(problems);
    }
}

// The match runs one way: each row of the table must be found among the problems, while a problem
// without a row does not fail the test. A new fault in the fixture therefore goes unnoticed here
// until it gets a row.
TEST(ContentCheck, EveryBrokenInvariantIsNamedWithItsFileAndPosition) {
    auto problems = CheckContent(LONGSHOT_SOURCE_DIR "/tests/game/data/fixtures/broken");
    struct Expected {
        const char* file;
        const char* pointer;
        const char* fragment;
    };
    // Positions in the pointers count from zero, so "/Cities/1/Id" is the id of the second city.
    const Expected expected[] = {
        {"Resources/campaign.json", "/Cities/1/Id", "has the id 5 but stands at position 1"},
        {"Resources/campaign.json", "/Cities/0/MissionGroups/0/Missions/1/Id", "has the id 2 but stands at position 1"},
        {"Resources/campaign.json", "/Cities/0/MissionGroups/0/Missions/2/Rewards/Replay", "no \"Replay\" reward"},
        {"Resources/campaign.json", "/Cities/0/MissionGroups/1/Missions", "has no mission"},
        {"Resources/campaign.json", "/Cities/1/MissionGroups", "has no mission group"},
        {"Resources/campaign.json", "/Cities/0/MissionGroups/1/Id", "a second group with the id 0"},
        {"Resources/weapons.json", "/Weapons/1/Name", "a second rifle named \"Remington\""},
        {"Resources/weapons.json", "/Weapons", "no rifle is named \"Dragunov SVD\""},
        {"Resources/weapons.json", "/Weapons/0/Upgrades/1", "a second Muzzle step of level 1"},
        {"Resources/weapons.json", "/Weapons/0", "falls to a stability of 3"},
        {"Resources/weapons.json", "/Weapons/1", "falls to a clip size of 0"},
        {"Resources/weapons.json", "/Weapons/1", "falls to a reload time of 0"},
        {"Resources/weapons.json", "/Weapons/0/Upgrades/2/Type", "\"Type\" holds \"Scope\""},
        {"Resources/languages.json", "/Languages", "no language has the id 0"},
        {"Resources/languages.json", "/Languages/1/Id", "taken by an earlier language"},
        {"Resources/languages.json", "/Languages/2/LevelJsonName", "\"levels-de\" of \"Deutsch\" does not exist"},
        {"Resources/languages.json", "/Languages/1/Words", "lacks the word \"Resume\""},
        {"Resources/languages.json", "/Languages/0/Words", "lacks the word \"Settings\" (the text item at Scenes/Menu.json"},
        {"Resources/levels-fr.json", "/Cities", "1 cities in the words, 2 in \"campaign\""},
        {"Resources/levels-fr.json", "/Cities/0/MissionGroups", "1 mission groups in the words, 2 in \"campaign\""},
        {"Resources/levels-fr.json", "/Cities/0/MissionGroups/0/Missions", "2 missions in the words, 3 in \"campaign\""},
        {"Resources/levels-fr.json", "/Cities/0/MissionGroups/0/Missions/0/Health", "a number of the campaign; it belongs in \"campaign\""},
        {"Resources/levels-fr.json", "/Cities/0/MissionGroups/0/Missions/1/Goal", "no text for the mission's goal"},
    };
    for (const auto& e : expected) {
        // File and pointer must be equal, the message only has to contain the fragment. The
        // fragment is what tells apart two faults at one pointer, such as the clip size and the
        // reload time at "/Weapons/1".
        bool found = std::any_of(problems.begin(), problems.end(), [&](const ContentProblem& p) {
            return p.document == e.file && p.pointer == e.pointer && p.message.find(e.fragment) != std::string::npos;
        });
        EXPECT_TRUE(found) << e.file << " " << e.pointer << ": " << e.fragment << "\nreport:\n" << Report(problems);
    }
}

TEST(ContentCheck, AnUnparsableResourceIsReportedWithItsByteOffset) {
    // The process id in the name keeps test processes that run side by side out of each other's
    // folder.
    auto root = std::filesystem::temp_directory_path() / ("longshot-check-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Resources");
    // These four come unchanged from the sound fixtures, so the damaged levels-de.json written
    // next is the only thing left to complain about.
    for (const char* name : {"languages.json", "weapons.json", "campaign.json", "levels-en.json"})
        std::filesystem::copy_file(LONGSHOT_SOURCE_DIR "/tests/game/data/fixtures/Resources/" + std::string(name), root / "Resources" / name);
    { std::ofstream(root / "Resources" / "levels-de.json") << "{\"Cities\": [ {\"Name\": \"Hafen\", }"; }
    auto problems = CheckContent(root);
    // The folder goes before the first assertion, because a failed ASSERT leaves the test at once.
    // The problems are already in memory.
    std::filesystem::remove_all(root);
    ASSERT_EQ(problems.size(), 1u) << Report(problems);
    EXPECT_EQ(problems[0].document, "Resources/levels-de.json");
    // Counted from one, byte 32 is the closing brace after the comma that follows "Hafen": the
    // parser expects another key there.
    EXPECT_NE(problems[0].message.find("not valid JSON (byte 32)"), std::string::npos) << problems[0].message;
}

}  // namespace
}  // namespace game
