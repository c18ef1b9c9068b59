// Plays small fixture streets headless: the real game with an assets folder whose levels are written by the
// test and whose extra scene "StreetTest" holds the street's set-up, a play screen and a target camera.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "app/Driver.h"
#include "app/GameApp.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/data/Enums.h"
#include "game/data/LevelsManager.h"
#include "game/data/WeaponsManager.h"
#include "game/gameplay/Citizen.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/PlayScreenController.h"
#include "game/gameplay/TargetScript.h"

namespace street {

using Action = game::Enums::Action;

// Tests fill this by position, so the order of the fields matters: to set canDie, the time before
// it must be written too, as in {Action::Walk, at, 0.0f, false}.
struct RoutePoint {
    Action type;
    glm::vec3 at;
    // Seconds for a Wait; the walking, running and Spawn points in these tests leave it at zero.
    float time = 0.0f;
    bool canDie = true;
    bool hasData = true;  ///< false: a broken point without its TargetActionData
};

// The index is written out unchecked, so that tests can hand the game negative, shared or too
// large values.
struct TargetSpec {
    int materialIndex;
    std::vector<RoutePoint> route;
};

/// A level template: a flat walkable ground whose top is at `groundHeight`, a vantage point, spawn points,
/// initial points and targets.
struct Level {
    float groundHeight = 0.0f;
    glm::vec3 vantage{0.0f, 12.0f, -30.0f};
    glm::vec3 vantageAngles{12.0f, 20.0f, 0.0f};
    std::vector<glm::vec3> spawns;
    std::vector<glm::vec3> initials;
    std::vector<TargetSpec> targets;

    // Builds one object tree with the ground, the vantage point, the spawn and initial points and
    // the targets as children. The tags are what tell the points' roles apart; the names are
    // numbered just for reading.
    nlohmann::json ToJson() const {
        using nlohmann::json;
        auto at = [](glm::vec3 p) { return json::array({p.x, p.y, p.z}); };
        json children = json::array();
        // The box is 1 unit thick, so its centre lies half a unit below the wanted top: height 0
        // gives a centre of -0.5 and a box from -1 to 0. It reaches 30 units from the origin along
        // x and z, so points outside that have no ground.
        children.push_back({{"name", "Ground"},
                            {"components", json::array({{{"type", "NavMeshSource"},
                                                         {"center", at({0, groundHeight - 0.5f, 0})},
                                                         {"size", at({60, 1, 60})}}})}});
        children.push_back({{"name", "PlayerPos"}, {"tag", "PlayerPos"},
                            {"transform", {{"position", at(vantage)}, {"rotation", at(vantageAngles)}}}});
        for (std::size_t i = 0; i < spawns.size(); ++i)
            children.push_back({{"name", "Spawn" + std::to_string(i)}, {"tag", "Spawn"},
                                {"transform", {{"position", at(spawns[i])}}}});
        for (std::size_t i = 0; i < initials.size(); ++i)
            children.push_back({{"name", "Initial" + std::to_string(i)}, {"tag", "InitialS"},
                                {"transform", {{"position", at(initials[i])}}}});
        for (std::size_t t = 0; t < targets.size(); ++t) {
            json points = json::array(), refs = json::array();
            for (std::size_t p = 0; p < targets[t].route.size(); ++p) {
                const RoutePoint& r = targets[t].route[p];
                // Target 1's first point gets the id "t1p0" and is referred to as "@t1p0". Both
                // numbers are needed because ids share one level while point names such as
                // "Point0" repeat in every target.
                std::string id = "t" + std::to_string(t) + "p" + std::to_string(p);
                refs.push_back("@" + id);
                // A broken point keeps its object and its place in the Route and only lacks the
                // component, so the indices of later points do not shift.
                json data = json::array();
                if (r.hasData)
                    data.push_back({{"type", "TargetActionData"}, {"Type", static_cast<int>(r.type)}, {"Time", r.time},
                                    {"CanDie", r.canDie}});
                points.push_back({{"name", "Point" + std::to_string(p)}, {"id", id},
                                  {"transform", {{"position", at(r.at)}}}, {"components", data}});
            }
            // The tag is TargetData, not Target: the latter belongs to the person, and tests
            // search for it to see whether anyone is shown. The order of `refs` is the order in
            // which the route is played.
            children.push_back({{"name", "Target" + std::to_string(t)}, {"tag", "TargetData"},
                                {"components", json::array({{{"type", "TargetScript"},
                                                             {"MaterialIndex", targets[t].materialIndex},
                                                             {"Route", refs}}})},
                                {"children", points}});
        }
        return {{"name", "Level"}, {"children", children}};
    }
};

// Each test gets its own folder under the system's temporary directory. A test usually calls Open
// with a level, plays with Wait, and then looks at live objects through Target and Person or at
// the printed state through State. Open may be called again for another case and starts a new
// game.
class StreetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random suffix keeps tests that run at the same time in separate processes out of
        // each other's folders.
        std::random_device rd;
        root = std::filesystem::temp_directory_path() / ("longshot-street-" + std::to_string(rd()));
        BuildAssets();
    }
    void TearDown() override {
        // The driver holds a reference to the game and so goes first; the game is closed before
        // its files are removed.
        driver.reset();
        game.reset();
        // With an error code the removal does not throw, so a folder that cannot be deleted does
        // not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    /// The real assets, seen through links, with the test's own Levels/ and the scene StreetTest.
    void BuildAssets() {
        namespace fs = std::filesystem;
        const fs::path real = fs::path(LONGSHOT_SOURCE_DIR) / "assets";
        assets = root / "assets";
        // Scenes and Resources are real folders whose entries are linked one by one. Were the
        // folders themselves links, the test's scene and levels would be written into the real
        // assets.
        fs::create_directories(assets / "Scenes");
        fs::create_directories(assets / "Resources" / "Levels");
        fs::create_directories(root / "data");
        for (const auto& entry : fs::directory_iterator(real))
            if (entry.path().filename() != "Scenes" && entry.path().filename() != "Resources")
                fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(real / "Scenes"))
            fs::create_symlink(entry.path(), assets / "Scenes" / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(real / "Resources"))
            if (entry.path().filename() != "Levels") {
                // Links to folders and to files are made by different calls because some platforms
                // tell the two apart.
                if (entry.is_directory()) fs::create_directory_symlink(entry.path(), assets / "Resources" / entry.path().filename());
                else fs::create_symlink(entry.path(), assets / "Resources" / entry.path().filename());
            }
        fs::copy_file(fs::path(LONGSHOT_SOURCE_DIR) / "tests/street/fixtures/StreetTest.json",
                      assets / "Scenes" / "StreetTest.json");
    }

    /// Writes the level of the first mission (city 0, group 0, mission 0), which a fresh player has active.
    void WriteLevel(const Level& level) { WriteLevelJson(level.ToJson()); }
    void WriteLevelJson(const nlohmann::json& level) {
        std::filesystem::create_directories(assets / "Resources/Levels/0/0");
        // Opening the stream replaces an earlier level, and the temporary closes at the end of the
        // statement, so the file is complete before a game reads it.
        std::ofstream(assets / "Resources/Levels/0/0/0.json") << level.dump(2);
    }

    /// Starts the game headless on the fixture assets; game time runs at `scale`, whatever a screen sets.
    void Launch() {
        // Allows repeated launches in one test, again dropping the driver before the game it
        // refers to. The data folder stays the same, so anything saved there meets the next
        // launch.
        driver.reset();
        game.reset();
        app::Options options;
        options.headless = true;
        options.dataDir = (root / "data").string();
        // A fixed culture and clock keep results independent of the machine's own settings.
        options.culture = "en-US";
        options.clock = "2026-12-22 18:00:00";
        game = std::make_unique<app::GameApp>(options, assets);
        ASSERT_TRUE(game->Start());
        driver = std::make_unique<app::Driver>(*game, output);
        // Runs in the input phase of each frame and reads the member afresh, so a screen's own
        // time scale is overridden and a later SetScale takes effect without a relaunch.
        game->World().AddFrameHook(engine::FramePhase::Input, [this] { engine::Time::SetTimeScale(scale); });
    }

    /// Launches and opens the street; the scene is built but no frame of it has run yet.
    void Open(const Level& level, int missionHealth = 100) {
        // The order matters: the frame gives the LevelsManager time to offer an active mission,
        // and the health must be set before the load because targets take it over when they are
        // bound.
        WriteLevel(level);
        Launch();
        Run("frames 1");
        SetMissionHealth(missionHealth);
        Run("load StreetTest");
    }
    void SetMissionHealth(int health) {
        ASSERT_NE(game::LevelsManager::Instance, nullptr);
        ASSERT_NE(game::LevelsManager::Instance->ActiveMission(), nullptr);
        game::LevelsManager::Instance->ActiveMission()->Health = health;
    }

    // The script holds one command per line. A fatal assert needs a void function and leaves only
    // that function, so the caller carries on after a failure here.
    void Run(const std::string& script) {
        std::istringstream in(script);
        std::string error;
        ASSERT_TRUE(driver->Run(in, "street", error)) << error;
    }
    /// Seconds of headless frames (1/60 s each).
    /// Game time runs at `s` from the next frame on.
    void SetScale(float s) {
        // The member serves the frame hook, while the direct call makes the new scale hold before
        // the next frame begins.
        scale = s;
        engine::Time::SetTimeScale(s);
    }
    // Adding 0.5 rounds to the nearest frame, so 1.0 / 60 gives one frame and 1.2 gives 72. It
    // counts frames, not game time: at scale 2, Wait(5.0) plays 300 frames and ten seconds of game
    // time.
    void Wait(double seconds) { driver->Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

    nlohmann::json State() {
        // Old output is cleared first, then the last line that is not empty is taken as the state,
        // so other lines printed before it do no harm. With no output at all the parse throws.
        output.str("");
        Run("print state");
        std::istringstream in(output.str());
        std::string line, last;
        while (std::getline(in, line))
            if (!line.empty()) last = line;
        return nlohmann::json::parse(last);
    }

    game::GameController* Street() { return engine::FindObjectOfType<game::GameController>(); }
    game::TargetScript* Target(std::size_t i) {
        auto* street = Street();
        // Null covers no street, an index past the end and an empty entry, so a test can ask at
        // any moment. Before the first frame this is the normal answer.
        if (!street || i >= street->Targets.size() || !street->Targets[i]) return nullptr;
        return street->Targets[i]->GetComponent<game::TargetScript>();
    }
    game::Citizen* Person(std::size_t i) {
        auto* t = Target(i);
        // Also null once the person has been destroyed by an escape, although Target still gives
        // the script.
        return t ? t->CitizenScript.Get() : nullptr;
    }
    game::PlayScreenController* PlayScreen() { return engine::FindObjectOfType<game::PlayScreenController>(); }
    nlohmann::json Failure() { return State()["failure"]; }
    /// What every shot does to the targets.
    void AlarmTargets() {
        // Stops at the first index without a target. Dead and escaped targets are still in the
        // list and are called too, which the tests for a shot after an escape rely on.
        for (std::size_t i = 0; Target(i); ++i) Target(i)->Escape();
    }
    /// Sets the selected rifle's damage.
    void SetDamage(int damage) {
        ASSERT_NE(game::WeaponsManager::Instance, nullptr);
        game::Weapon* rifle = game::WeaponsManager::Instance->SelectedWeapon.get();
        ASSERT_NE(rifle, nullptr);
        // Shifts the base by the difference, so whatever else Damage() adds stays in place: a
        // rifle at 25 gets 15 more for a wanted 40. The assert below confirms that the total
        // really moved by that amount.
        rifle->BaseDamage += damage - rifle->Damage();
        ASSERT_EQ(rifle->Damage(), damage);
    }

    std::filesystem::path root, assets;
    std::unique_ptr<app::GameApp> game;
    std::unique_ptr<app::Driver> driver;
    // The driver writes here. Members are destroyed in reverse order, which would end this stream
    // before the driver, so TearDown drops the driver explicitly.
    std::ostringstream output;
    float scale = 1.0f;
};

}  // namespace street
