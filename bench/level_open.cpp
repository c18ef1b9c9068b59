// Opening a level of each city as the play scene does (its template read from disk and built, its navigation mesh
// made ready), with the city's baked mesh and, side by side, with the mesh built from the city's boxes; and opening
// the play scene itself. The goal is 150 ms or less for the play scene with its level.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/GameApp.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/LevelNavigation.h"
#include "engine/nav/NavMesh.h"
#include "game/data/LevelPath.h"
#include "game/data/LevelsManager.h"

namespace {

app::GameApp& Game() {
    static std::unique_ptr<app::GameApp> game = [] {
        app::Options options;
        options.headless = true;
        options.dataDir = (std::filesystem::temp_directory_path() / "longshot-bench-level-open").string();
        auto g = std::make_unique<app::GameApp>(options, std::filesystem::path(LONGSHOT_SOURCE_DIR) / "assets");
        g->Start();
        engine::Log::SetPrintLevel(engine::LogLevel::Error);  // the rebuilt levels say so each time
        return g;
    }();
    return *game;
}

nlohmann::json LevelDocument(const std::string& path) {
    std::ifstream in(engine::Resources::AssetsRoot() / "Resources" / (path + ".json"));
    return nlohmann::json::parse(in);
}

int Objects(const engine::GameObject& o) {
    int n = 1;
    for (const auto& child : o.children()) n += Objects(*child);
    return n;
}

/// `baked` false: the level names a baked mesh that does not exist, so it builds the mesh as it opens.
void BM_OpenLevel(benchmark::State& state, const char* path, bool baked) {
    app::GameApp& game = Game();
    nlohmann::json document = LevelDocument(path);
    if (!baked) document["components"][0]["baked"] = "NavMeshes/NotBaked";
    const std::string text = document.dump();
    int rebuilt = 0, objects = 0;
    for (auto _ : state) {
        // Nothing cached: the level and its city are read and parsed as on the first open of the play scene.
        engine::Resources::ClearCache();
        engine::Template level(path, nlohmann::json::parse(text));
        engine::GameObject* root = engine::Instantiate(level);
        if (!root) {
            state.SkipWithError("the level did not build");
            return;
        }
        state.PauseTiming();
        auto* nav = root->GetComponent<engine::LevelNavigation>();
        rebuilt += nav && nav->rebuilt ? 1 : 0;
        objects = Objects(*root);
        root->SetActive(false);
        engine::Object::Destroy(root);
        game.Frame(app::GameApp::kHeadlessFrame);
        engine::NavMesh::Clear();
        state.ResumeTiming();
    }
    state.counters["rebuilt"] = benchmark::Counter(rebuilt, benchmark::Counter::kAvgIterations);
    state.counters["objects"] = objects;
}
BENCHMARK_CAPTURE(BM_OpenLevel, PortCalder_baked, "Levels/0/0/0", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenLevel, PortCalder_rebuilt, "Levels/0/0/0", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenLevel, Castelmora_baked, "Levels/2/0/0", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenLevel, Castelmora_rebuilt, "Levels/2/0/0", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenLevel, Meridian_baked, "Levels/3/0/0", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenLevel, Meridian_rebuilt, "Levels/3/0/0", false)->Unit(benchmark::kMillisecond);

/// The play scene with the active mission's level, from the scene's name to its first frame. When the scene's own
/// set-up does not build the level yet, it is built here right after the scene loads, as the set-up would.
void BM_OpenPlayScene(benchmark::State& state, int city, int group, int mission) {
    app::GameApp& game = Game();
    auto* levels = game::LevelsManager::Instance;
    auto chosen = levels ? levels->GetCityWithId(city) : nullptr;
    if (!chosen) {
        state.SkipWithError("no campaign");
        return;
    }
    levels->SetActiveCity(chosen);
    for (const auto& g : chosen->MissionGroups)
        if (g->Id == group) {
            levels->SetActiveMissionGroup(g);
            for (const auto& m : g->Missions)
                if (m->Id == mission) levels->SetActiveMission(m);
        }
    const std::string path = game::LevelPath(city, group, mission);
    bool byScene = false;
    for (auto _ : state) {
        engine::Resources::ClearCache();
        engine::SceneManager::LoadScene("PlayScene");
        game.Frame(app::GameApp::kHeadlessFrame);
        byScene = !engine::GameObject::FindGameObjectsWithTag("PlayerPos").empty();
        if (!byScene) {
            auto asset = engine::Resources::LoadTemplate(path);
            if (!asset || !engine::Instantiate(*asset)) {
                state.SkipWithError("the level did not build");
                return;
            }
            game.Frame(app::GameApp::kHeadlessFrame);
        }
        state.PauseTiming();
        engine::NavMesh::Clear();
        state.ResumeTiming();
    }
    state.counters["level_built_by_scene"] = byScene ? 1 : 0;
}
BENCHMARK_CAPTURE(BM_OpenPlayScene, PortCalder, 0, 0, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenPlayScene, Castelmora, 2, 0, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenPlayScene, Meridian, 3, 0, 0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
