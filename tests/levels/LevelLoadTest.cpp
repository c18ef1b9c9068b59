// Levels as the play scene creates them: every template builds without an error, loads its city's baked
// navigation mesh, leaves only its own street points to be found, and gives each target a route of action points;
// the baked mesh comes from the same boxes as a build from the scene, and a missing, stale or damaged one is
// rebuilt (or refused) rather than trusted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/LevelNavigation.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBake.h"
#include "game/data/LevelPath.h"
#include "game/gameplay/PlayerLookLimit.h"
#include "game/gameplay/TargetActionData.h"
#include "game/gameplay/TargetScript.h"
#include "game/screens/MissionScreenController.h"
#include "tests/scenario/ScenarioFixture.h"

namespace {

using engine::GameObject;

// Holds at most one level at a time, so the tag searches in the tests, which go over the whole
// scene, meet the points of one level only.
class Level : public scenario::ScenarioTest {
protected:
    /// A fresh copy of the level template at `path` in the open scene (the previous one is gone).
    GameObject* Open(const std::string& path) {
        Close();
        auto asset = engine::Resources::LoadTemplate(path);
        EXPECT_TRUE(asset) << path;
        if (!asset) return nullptr;
        level = engine::Instantiate(*asset);
        return level;
    }
    // Does nothing when no level is open. Otherwise the level is switched off, handed to Destroy
    // and given one frame before the pointer is cleared, so the next template is not built beside
    // a live predecessor.
    void Close() {
        if (!level) return;
        level->SetActive(false);
        engine::Object::Destroy(level);
        Run("frames 1");
        level = nullptr;
    }
    GameObject* level = nullptr;
};

// Counts the object itself and then its whole subtree, without asking whether an object is active.
// An untagged street with three tagged children gives 0 + 1 + 1 + 1 = 3.
int Count(GameObject& root, std::string_view tag) {
    int n = root.tag == tag ? 1 : 0;
    for (const auto& child : root.children()) n += Count(*child, tag);
    return n;
}

TEST_F(Level, EveryLevelBuildsCleanlyOnItsBakedMesh) {
    Launch();
    // Every playable mission of the campaign (the coming-soon city has none to play).
    std::vector<std::string> paths;
    const nlohmann::json campaign = nlohmann::json::parse(std::ifstream(engine::Resources::AssetsRoot() / "Resources/campaign.json"));
    for (const auto& city : campaign["Cities"])
        if (city["Id"] != game::MissionScreenController::kComingSoonCityId)
            for (const auto& group : city["MissionGroups"])
                for (const auto& mission : group["Missions"])
                    paths.push_back(game::LevelPath(city["Id"], group["Id"], mission["Id"]));
    // With an empty list the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(paths.empty());
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        std::vector<std::string> complaints;  // an unknown type, field, id or template; a rebuilt mesh
        // The listener writes into a vector that lives for one iteration. It is removed before the
        // first assertion that can leave the test, since one left behind would write through a
        // dangling reference.
        int listener = engine::Log::AddListener([&](engine::LogLevel level, const std::string& line) {
            if (level >= engine::LogLevel::Warning) complaints.push_back(line);
        });
        GameObject* root = Open(path);
        engine::Log::RemoveListener(listener);
        ASSERT_NE(root, nullptr);
        for (const auto& line : complaints) ADD_FAILURE() << line;

        auto* nav = root->GetComponent<engine::LevelNavigation>();
        ASSERT_NE(nav, nullptr);
        // A mesh being present proves little by itself, as a rebuilt level has one too; the status
        // and the flag together show that it came from the baked file.
        EXPECT_EQ(nav->status, engine::BakedNavMeshStatus::Loaded);
        EXPECT_FALSE(nav->rebuilt);
        EXPECT_TRUE(engine::NavMesh::HasMesh());

        // Only the level's own street points are found: the city's are switched off.
        EXPECT_EQ(GameObject::FindGameObjectsWithTag("Spawn").size(), static_cast<std::size_t>(Count(*root->FindChild("Street"), "Spawn")));
        EXPECT_EQ(GameObject::FindGameObjectsWithTag("InitialS").size(), static_cast<std::size_t>(Count(*root->FindChild("Street"), "InitialS")));
        auto vantage = GameObject::FindGameObjectsWithTag("PlayerPos");
        ASSERT_EQ(vantage.size(), 1u);
        auto* limits = vantage[0]->GetComponent<game::PlayerLookLimit>();
        ASSERT_NE(limits, nullptr);
        // Only the sum has to be positive: a vantage against a wall may have 0 on one side as long
        // as the other leaves room to turn.
        EXPECT_GT(limits->left + limits->right, 0);
        EXPECT_LT(vantage[0]->transform().forward().y, 0.0f) << "the vantage looks down into the street";

        auto targets = GameObject::FindGameObjectsWithTag("TargetData");
        ASSERT_FALSE(targets.empty());
        for (GameObject* t : targets) {
            auto* script = t->GetComponent<game::TargetScript>();
            ASSERT_NE(script, nullptr) << t->name;
            // Two points are the least the checks below need, because they read Route[1] and
            // expect a spawn at the front.
            ASSERT_GE(script->Route.size(), 2u) << t->name;
            for (const auto& point : script->Route) {
                ASSERT_TRUE(point) << t->name << ": a route point did not resolve";
                EXPECT_NE(point->GetComponent<game::TargetActionData>(), nullptr) << point->Path();
            }
            EXPECT_EQ(script->Route.front()->GetComponent<game::TargetActionData>()->Type, game::Enums::Action::Spawn);
            EXPECT_TRUE(script->Route.back()->GetComponent<game::TargetActionData>()->CanDie);
            // Measured to the second point, since the first is the spawn. The distance is a
            // straight line that includes height: a vantage 30 up and 40 away along the ground is
            // 50 off, which is within 40 to 150.
            float d = glm::distance(vantage[0]->transform().position(), script->Route[1]->transform().position());
            EXPECT_GE(d, 40.0f) << t->name;
            EXPECT_LE(d, 150.0f) << t->name;
        }
    }
}

TEST_F(Level, TheBakedMeshComesFromTheBoxesTheSceneHolds) {
    Launch();
    for (const char* city : {"Environments/PortCalder", "Environments/Castelmora", "Environments/Meridian"}) {
        SCOPED_TRACE(city);
        auto asset = engine::Resources::LoadTemplate(city);
        ASSERT_TRUE(asset);
        GameObject* env = engine::Instantiate(*asset);
        engine::NavMeshGeometry live;
        for (auto* source : env->GetComponentsInChildren<engine::NavMeshSource>()) source->AddTo(live);
        // Reads the boxes from the template without using the instance. Equal hashes mean a bake
        // can be checked against either source.
        engine::NavMeshGeometry read = engine::NavMeshGeometryOfTemplate(*asset);
        EXPECT_EQ(read.solids.size(), live.solids.size());
        EXPECT_EQ(engine::NavMeshSourceHash(read), engine::NavMeshSourceHash(live));

        // The baked mesh is the mesh a build from the scene gives.
        ASSERT_TRUE(engine::NavMesh::BuildFromScene());
        // The count is taken now because PolygonCount speaks of the current mesh, and the load
        // below replaces it.
        int built = engine::NavMesh::PolygonCount();
        std::string name = std::filesystem::path(city).filename().string();
        // The hash of the live boxes is the key, so Loaded also shows that the committed bake is
        // not stale. "Environments/PortCalder" leads to "NavMeshes/PortCalder".
        ASSERT_EQ(engine::LoadNavMesh(engine::BakedNavMeshFile("NavMeshes/" + name), engine::NavMeshSourceHash(live)),
                  engine::BakedNavMeshStatus::Loaded);
        EXPECT_EQ(engine::NavMesh::PolygonCount(), built);
        // The city has to go before the next turn, or the next build from the scene could take in
        // its boxes as well.
        env->SetActive(false);
        engine::Object::Destroy(env);
        Run("frames 1");
    }
}

TEST_F(Level, AMissingStaleOrDamagedBakeIsNeverTrusted) {
    Launch();
    auto asset = engine::Resources::LoadTemplate("Environments/PortCalder");
    ASSERT_TRUE(asset);
    engine::NavMeshGeometry geometry = engine::NavMeshGeometryOfTemplate(*asset);
    std::uint64_t hash = engine::NavMeshSourceHash(geometry);
    ASSERT_TRUE(engine::NavMesh::Build(geometry));
    int polygons = engine::NavMesh::PolygonCount();
    std::filesystem::path file = dataDir / "PortCalder.navmesh";
    ASSERT_TRUE(engine::SaveNavMesh(file, hash));
    // Without this the mesh just built would still be there, and neither the refusals nor the
    // polygon count after loading would prove anything.
    engine::NavMesh::Clear();

    EXPECT_EQ(engine::LoadNavMesh(dataDir / "none.navmesh", hash), engine::BakedNavMeshStatus::Missing);
    // The file is intact here; only the expected hash differs, and that alone makes it stale.
    EXPECT_EQ(engine::LoadNavMesh(file, hash + 1), engine::BakedNavMeshStatus::Stale);
    EXPECT_FALSE(engine::NavMesh::HasMesh()) << "a refused bake leaves the mesh as it was";
    EXPECT_EQ(engine::LoadNavMesh(file, hash), engine::BakedNavMeshStatus::Loaded);
    EXPECT_EQ(engine::NavMesh::PolygonCount(), polygons);

    // A moved box changes the hash: the same boxes give the same hash, any change another.
    engine::NavMeshGeometry moved = geometry;
    // The copy is emptied and filled again through AddBox, which takes full sizes, while a solid
    // stores half sizes: a half size of 1.5 goes in as 3.
    moved.solids.clear();
    moved.vertices.clear();
    moved.indices.clear();
    for (std::size_t i = 0; i < geometry.solids.size(); ++i) {
        const auto& s = geometry.solids[i];
        // Only the box at index 7 moves, by 0.5 along x, so the geometry must hold at least eight
        // boxes for the hash to change.
        moved.AddBox(s.center + glm::vec3(i == 7 ? 0.5f : 0.0f, 0, 0), s.halfSize * 2.0f, s.rotation);
    }
    EXPECT_NE(engine::NavMeshSourceHash(moved), hash);
    EXPECT_EQ(engine::NavMeshSourceHash(engine::NavMeshGeometryOfTemplate(*asset)), hash);

    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Each case is loaded with the right hash, so a refusal can only come from the content. The
    // flip needs a file of at least 100 bytes, and XOR with a nonzero value is sure to change the
    // byte. The longer file holds the whole bake plus four bytes and must still be refused.
    const struct { const char* what; std::string content; } damaged[] = {
        {"cut short", bytes.substr(0, bytes.size() / 2)},
        {"a flipped byte in the tile", [&] { std::string b = bytes; b[b.size() - 100] ^= 0x5a; return b; }()},
        {"a longer file", bytes + "tail"},
        {"not a baked mesh", std::string("{\"name\": \"PortCalder\"}")},
        {"empty", std::string()},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.what);
        // The temporary stream closes at the end of the statement, so the content is written out
        // before it is loaded; truncation removes the previous case.
        std::ofstream(dataDir / "damaged.navmesh", std::ios::binary | std::ios::trunc) << d.content;
        engine::NavMesh::Clear();
        EXPECT_EQ(engine::LoadNavMesh(dataDir / "damaged.navmesh", hash), engine::BakedNavMeshStatus::Unreadable);
        EXPECT_FALSE(engine::NavMesh::HasMesh());
    }
}

TEST_F(Level, ALevelWhoseBakeIsMissingBuildsItsMeshAndSaysSo) {
    Launch();
    nlohmann::json document = nlohmann::json::parse(std::ifstream(engine::Resources::AssetsRoot() / "Resources/Levels/0/0/0.json"));
    // Changes only the parsed copy, not the level on disk. The navigation component must be the
    // first in the list: on any other object this assignment would quietly add a new key.
    document["components"][0]["baked"] = "NavMeshes/NoSuchCity";
    engine::Template modified("Levels/modified", document);
    engine::NavMesh::Clear();
    // The capture has to exist before the level is instantiated, because the message is logged
    // during the build.
    engine::LogCapture log;
    GameObject* root = engine::Instantiate(modified);
    ASSERT_NE(root, nullptr);
    auto* nav = root->GetComponent<engine::LevelNavigation>();
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(nav->status, engine::BakedNavMeshStatus::Missing);
    EXPECT_TRUE(nav->rebuilt);
    EXPECT_TRUE(engine::NavMesh::HasMesh());
    EXPECT_TRUE(log.Contains("the baked navigation mesh \"NavMeshes/NoSuchCity\" is missing"));

    // A path that climbs out of the resources is refused, not opened.
    EXPECT_TRUE(engine::BakedNavMeshFile("../../etc/passwd").empty());
    // An absolute name needs no ".." to get out: joining it to a root with std::filesystem drops
    // the root altogether. The refusal shows as an empty path.
    EXPECT_TRUE(engine::BakedNavMeshFile("/tmp/mesh").empty());
}

}  // namespace
