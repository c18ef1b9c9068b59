// What the cities' static scenery costs: bringing it onto the GPU as a city loads, from its baked file or merged
// there and then; and a frame of the bare scenery (no people, no shadows) from a rooftop over the city and through a
// 7 degree scope, with no cell, the cells small on screen, or every cell drawn coarse. Mesa's software renderer on
// one thread, 1280x720, glFinish included; CPU time is the figure to read.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/GameApp.h"
#include "bench/OffscreenGl.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/ShippedFiles.h"
#include "engine/render/Gl.h"
#include "engine/render/Model.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneComponents.h"
#include "engine/render/ScenePass.h"
#include "engine/render/StaticBatch.h"

namespace {

namespace render = engine::render;

struct Context {
    bench::OffscreenGl gl{true};
    bool ok = false;
    Context() {
        ok = gl.ok;
        engine::Resources::SetAssetsRoot(std::filesystem::path(LONGSHOT_SOURCE_DIR) / "assets");
        app::RegisterAllTypes();
        engine::platform::InstallShippedFileReader();  // files are read as the game reads them
        engine::Log::SetPrintLevel(engine::LogLevel::Warning);  // each merge at load says so
    }
};

Context& Gl() {
    static Context context;
    return context;
}

const char* const kCities[] = {"Environments/PortCalder", "Environments/Castelmora", "Environments/Meridian"};

engine::GameObject* City(int index) {
    auto asset = engine::Resources::LoadTemplate(kCities[index]);
    return asset ? engine::Instantiate(*asset) : nullptr;
}

/// The scenery of city `range(0)` brought onto the GPU as the city loads: `range(1)` 1 from its baked file, 0
/// merged at load. The models are read afresh each time, as when a scene loads.
void BM_StaticBatchLoad(benchmark::State& state) {
    if (!Gl().ok) return state.SkipWithError("no GLES 3.0 context");
    engine::World world;
    engine::GameObject* city = City(static_cast<int>(state.range(0)));
    if (!city) return state.SkipWithError("the city did not build");
    if (!state.range(1)) city->GetComponent<render::StaticGeometry>()->baked.clear();
    const auto renderers = engine::FindObjectsOfType<render::MeshRenderer>();
    std::vector<render::MeshRenderer*> dynamic;
    bool fromFile = true;
    for (auto _ : state) {
        auto models = std::make_unique<render::ModelCache>();
        auto batch = std::make_unique<render::StaticBatch>();
        batch->Update(renderers, *models, dynamic);
        glFinish();
        state.PauseTiming();  // releasing the buffers is not part of a load
        for (const auto& s : batch->Sources()) fromFile = fromFile && !s.merged;
        batch.reset();
        models.reset();
        state.ResumeTiming();
    }
    state.counters["from_file"] = fromFile ? 1 : 0;
}
BENCHMARK(BM_StaticBatchLoad)
    ->ArgNames({"city", "baked"})
    ->ArgsProduct({{0, 1, 2}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

/// The first rooftop of city `range(0)`, looking out level over the city, or (`range(1)` 1) through a 7 degree view
/// at the ground 150 units ahead; `range(2)`: 0 no coarse cell, 1 the cells small on screen coarse (as the game
/// draws), 2 every cell coarse.
void BM_StaticBatchFrame(benchmark::State& state) {
    if (!Gl().ok) return state.SkipWithError("no GLES 3.0 context");
    engine::World world;
    render::Renderer renderer;
    engine::GameObject* city = City(static_cast<int>(state.range(0)));
    if (!city || !renderer.Ready()) return state.SkipWithError("the city did not build");
    if (auto* settings = city->GetComponent<render::RenderSettings>()) settings->shadows = false;
    engine::GameObject* vantage = nullptr;
    std::vector<engine::GameObject*> stack{city};
    while (!stack.empty() && !vantage) {
        engine::GameObject* o = stack.back();
        stack.pop_back();
        if (o->name == "Vantage") vantage = o;
        for (const auto& child : o->children()) stack.push_back(child.get());
    }
    if (!vantage) return state.SkipWithError("no vantage");
    glm::vec3 eye = vantage->transform().position() + glm::vec3(0, 1.7f, 0);
    glm::vec3 ahead = vantage->transform().forward();
    ahead.y = 0;
    ahead = glm::normalize(ahead);
    auto* camera = engine::GameObject::Create("Camera")->AddComponent<render::Camera>();
    camera->transform().localPosition = eye;
    camera->transform().LookAt(state.range(1) ? glm::vec3(eye.x, 1.0f, eye.z) + ahead * 150.0f : eye + ahead);
    camera->fieldOfView = state.range(1) ? 7.0f : 60.0f;
    const float saved = render::StaticBatch::coarsePixels;
    render::StaticBatch::coarsePixels = state.range(2) == 0 ? 0.0f : state.range(2) == 1 ? saved : 1e9f;
    renderer.DrawFrame({1280, 720});
    for (auto _ : state) {
        renderer.Invalidate();
        renderer.DrawFrame({1280, 720});
        glFinish();
    }
    render::StaticBatch::coarsePixels = saved;
    state.counters["draws"] = renderer.DrawCalls();
    state.counters["triangles"] = static_cast<double>(renderer.Scene().Batch().Triangles());
}
BENCHMARK(BM_StaticBatchFrame)
    ->ArgNames({"city", "scope", "coarse"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
