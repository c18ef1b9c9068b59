// Building each city environment's navigation mesh from its NavMeshSource boxes, as the crowd scene does.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/GameApp.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"

namespace {

/// The game, headless, with a data folder of its own; started once for every benchmark.
app::GameApp& Game() {
    static std::unique_ptr<app::GameApp> game = [] {
        app::Options options;
        options.headless = true;
        options.dataDir = (std::filesystem::temp_directory_path() / "longshot-bench-city").string();
        auto g = std::make_unique<app::GameApp>(options, std::filesystem::path(LONGSHOT_SOURCE_DIR) / "assets");
        g->Start();
        return g;
    }();
    return *game;
}

void BM_CityNavMesh(benchmark::State& state, const char* path) {
    Game();
    auto asset = engine::Resources::LoadTemplate(path);
    if (!asset) {
        state.SkipWithError("no environment template");
        return;
    }
    engine::GameObject* city = engine::Instantiate(*asset);
    int sources = static_cast<int>(city->GetComponentsInChildren<engine::NavMeshSource>().size());
    for (auto _ : state) benchmark::DoNotOptimize(engine::NavMesh::BuildFromScene());
    state.counters["polygons"] = engine::NavMesh::PolygonCount();
    state.counters["boxes"] = sources;
    city->SetActive(false);  // out of the next city's mesh at once
    engine::Object::Destroy(city);
    engine::NavMesh::Clear();
}
BENCHMARK_CAPTURE(BM_CityNavMesh, PortCalder, "Environments/PortCalder")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CityNavMesh, Castelmora, "Environments/Castelmora")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CityNavMesh, Meridian, "Environments/Meridian")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
