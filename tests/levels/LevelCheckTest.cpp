// The level checks of the content checker: every shipped level passes, and a fixture level breaking one invariant
// each is reported with its file, the object at fault and what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/content/Resources.h"
#include "engine/nav/NavMesh.h"
#include "tools/check/ContentCheck.h"

namespace {

// Runs the checker over the shipped assets, over single fixture levels and over small asset trees
// written to a temporary directory, and compares the problems it returns by document, pointer and
// message. Fixture levels go through CheckFixture, which reads the JSON and has it judged against
// the shipped assets, while the temporary trees are handed to the checker by path. The resource
// root and cache outlive a single test, so the helpers and the teardown set them again instead of
// relying on what ran before.
const std::filesystem::path kAssets = std::filesystem::path(LONGSHOT_SOURCE_DIR) / "assets";
const std::filesystem::path kFixtures = std::filesystem::path(LONGSHOT_SOURCE_DIR) / "tests/levels/fixtures";

std::string Report(const std::vector<game::ContentProblem>& problems) {
    std::string out;
    for (const auto& p : problems) out += p.ToString() + "\n";
    return out;
}

// A missing file is recorded as a failure under its name, but the function goes on: the parse then
// throws on the empty input, which ends the test.
nlohmann::json Fixture(const std::string& name) {
    std::ifstream in(kFixtures / (name + ".json"));
    EXPECT_TRUE(in) << name;
    return nlohmann::json::parse(in);
}

// The path passed along is only a label: it comes back as the problem's document and is what the
// tests compare. `materials` is the size of the body material pool the level is checked against.
std::vector<game::ContentProblem> CheckFixture(const std::string& name, int materials = 12) {
    engine::Resources::SetAssetsRoot(kAssets);
    return game::CheckLevel(Fixture(name), "tests/levels/fixtures/" + name + ".json", materials);
}

TEST(LevelCheck, EveryShippedLevelPasses) {
    auto problems = game::CheckLevels(kAssets);
    EXPECT_TRUE(problems.empty()) << Report(problems);
    // The sound fixture is the control: it shows that a fixture level can pass, so the problems
    // found in the others come from their own faults. The second check, for the message, runs only
    // on failure.
    EXPECT_TRUE(CheckFixture("sound").empty()) << Report(CheckFixture("sound"));
}

// The pointer is a JSON pointer into the fixture, and an empty one means the whole level. The
// fragment needs to be only part of the message. Indices count from 0, so with the default pool of
// 12 the last valid MaterialIndex is 11 and 12 is reported. Only the two-target case sets a pool
// of its own, where 2 targets would use up both materials.
TEST(LevelCheck, EveryBrokenInvariantNamesTheFileAndTheObject) {
    const struct {
        const char* fixture;
        const char* pointer;
        const char* fragment;
        int materials = 12;
    } cases[] = {
        {"no-vantage", "", "no object is tagged \"PlayerPos\""},
        {"two-vantages", "/children/2/children/3", "\"Second roof\" is a second \"PlayerPos\""},
        {"no-look-limits", "/children/1", "has no PlayerLookLimit"},
        {"negative-look-limit", "/children/1", "the look limit left is -10, not a whole number of degrees from 0 to 180"},
        {"target-too-close", "/children/3/children/0/children/1", "\"1 Walk\" at (-24.0, -1.1, 0.0) is 37.0 units from the vantage, not 40.0 to 150.0"},
        {"route-without-spawn", "/children/3/children/0/children/0", "the route starts with \"0 Spawn\", not a Spawn"},
        {"route-names-nothing", "/children/3/children/0", "route entry 2 (\"@nowhere\") names no object"},
        {"point-in-a-warehouse", "/children/3/children/0/children/1", "\"1 Walk\" at (-28.0, -1.1, -45.0) is off the navigation mesh"},
        {"point-on-the-breakwater", "/children/3/children/0/children/3", "\"3 Walk\" at (-20.0, -1.1, 58.0) cannot be walked to from \"0 Spawn\""},
        {"exit-in-a-warehouse", "/children/2/children/0", "the street point \"Exit\" at (-28.0, -1.1, -45.0) is off the navigation mesh"},
        {"material-out-of-range", "/children/3/children/0", "MaterialIndex 12 is outside the material pool of 12"},
        {"material-shared", "/children/3/children/1", "MaterialIndex 2 is taken by \"The lookout\""},
        {"two-targets", "", "2 targets and 2 body materials: none would be left", 2},
        {"last-point-forbids-death", "/children/3/children/0/children/3", "the last route point \"3 Walk\" forbids death"},
        {"forbidden-before-any-allowed-wait", "/children/3/children/0/children/2", "\"2 Wait\" forbids death before any wait allows it"},
        {"stale-baked-mesh", "/components", "\"NavMeshes/Castelmora\" is stale for Environments/PortCalder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        auto problems = CheckFixture(c.fixture, c.materials);
        // Has to be spelled exactly as CheckFixture builds it, or no problem would match.
        std::string file = std::string("tests/levels/fixtures/") + c.fixture + ".json";
        // Document, pointer and fragment must all fit the same problem; a right message at the
        // wrong object does not count.
        bool found = false;
        for (const auto& p : problems)
            found = found || (p.document == file && p.pointer == c.pointer && p.message.find(c.fragment) != std::string::npos);
        EXPECT_TRUE(found) << "expected at " << c.pointer << ": " << c.fragment << "\ngot:\n" << Report(problems);
        // One fault per fixture: the others are sound, so nothing else may be reported.
        EXPECT_EQ(problems.size(), 1u) << Report(problems);
    }
    // The two-target fixture is sound with the full pool.
    EXPECT_TRUE(CheckFixture("two-targets").empty()) << Report(CheckFixture("two-targets"));
}

// Gives each test an empty asset tree of its own under the system's temporary directory. The
// random suffix keeps runs going on at the same time out of each other's files.
class TempAssets : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        root = std::filesystem::temp_directory_path() / ("longshot-levels-" + std::to_string(rd()));
        std::filesystem::create_directories(root / "Resources" / "Materials");
        std::filesystem::create_directories(root / "Scenes");
    }
    void TearDown() override {
        // With an error code the removal reports trouble without throwing, so the root and the
        // cache below are still put back.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
        engine::Resources::SetAssetsRoot(kAssets);
        engine::Resources::ClearCache();
    }
    // Creates the parent directories first, since a file stream does not. The stream is a
    // temporary that closes at the end of the statement, so the text is on disk before the checker
    // reads it.
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << text;
    }
    std::filesystem::path root;
};

// Neither city has a level file, yet only city 0 is reported, which shows that city 1 is exempt.
// The entries of the names file carry no Id, so their position ties "Lookout" and "Harbour" to the
// first city's mission.
TEST_F(TempAssets, AMissionWithoutItsLevelIsReportedAndTheComingSoonCityNeedsNone) {
    Write("Resources/campaign.json", R"({"Cities": [
        {"Id": 0, "MissionGroups": [{"Id": 0, "Missions": [{"Id": 0}]}]},
        {"Id": 1, "MissionGroups": [{"Id": 0, "Missions": [{"Id": 0}]}]}]})");
    Write("Resources/levels-en.json", R"({"Cities": [
        {"Name": "Harbour", "MissionGroups": [{"Name": "Docks", "Missions": [{"Name": "Lookout"}]}]},
        {"Name": "Later", "MissionGroups": [{"Name": "Soon", "Missions": [{"Name": "Soon"}]}]}]})");
    // Drops anything cached by earlier tests, so that the files just written are the ones read.
    engine::Resources::ClearCache();
    auto problems = game::CheckLevels(root);
    // An assertion and not an expectation, because the lines below index the first problem.
    ASSERT_EQ(problems.size(), 1u) << Report(problems);
    EXPECT_EQ(problems[0].document, "Resources/Levels/0/0/0.json");
    EXPECT_NE(problems[0].message.find("no level for the mission \"Lookout\" of Harbour"), std::string::npos);
}

// The three body files count as 3 and other.json is left out. Once the scene lists two materials
// the answer is 2, although the three files are still there: the list replaces the count and is
// not added to it.
TEST_F(TempAssets, TheMaterialPoolIsThePlaySceneListElseTheBodyMaterials) {
    for (int i = 0; i < 3; ++i) Write("Resources/Materials/body-0" + std::to_string(i) + ".json", "{}");
    Write("Resources/Materials/other.json", "{}");
    EXPECT_EQ(game::BodyMaterialCount(root), 3);
    Write("Scenes/PlayScene.json", R"({"objects": [{"name": "Game", "components": [
        {"type": "GameController", "Materials": ["Materials/body-00", "Materials/body-01"]}]}]})");
    EXPECT_EQ(game::BodyMaterialCount(root), 2);
}

}  // namespace
