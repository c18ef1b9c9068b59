// The kill shot's first frame in each city's first mission: FireBullet from the rifle's barrel at the first
// target's head, which makes the flying copy and tests the camera's whole path against the city's boxes. It runs in
// the frame in which the game freezes, so it has to stay well inside one frame (16 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/GameApp.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/data/LevelsManager.h"
#include "game/gameplay/CreateBullet.h"

namespace {

app::GameApp& Game() {
    static std::unique_ptr<app::GameApp> game = [] {
        app::Options options;
        options.headless = true;
        options.dataDir = (std::filesystem::temp_directory_path() / "longshot-bench-killcam").string();
        auto g = std::make_unique<app::GameApp>(options, std::filesystem::path(LONGSHOT_SOURCE_DIR) / "assets");
        g->Start();
        engine::Log::SetPrintLevel(engine::LogLevel::Error);
        return g;
    }();
    return *game;
}

void BM_FireKillShot(benchmark::State& state, int city) {
    app::GameApp& game = Game();
    auto* levels = game::LevelsManager::Instance;
    auto chosen = levels ? levels->GetCityWithId(city) : nullptr;
    if (!chosen || chosen->MissionGroups.empty() || chosen->MissionGroups.front()->Missions.empty()) {
        state.SkipWithError("no campaign");
        return;
    }
    levels->SetActiveCity(chosen);
    levels->SetActiveMissionGroup(chosen->MissionGroups.front());
    levels->SetActiveMission(chosen->MissionGroups.front()->Missions.front());
    engine::SceneManager::LoadScene("PlayScene");
    for (int i = 0; i < 3; ++i) game.Frame(app::GameApp::kHeadlessFrame);
    engine::GameObject* barrel = engine::GameObject::FindGameObjectWithTag("WeaponBarrel");
    const auto targets = engine::GameObject::FindGameObjectsWithTag("Target");
    auto rig = engine::Resources::LoadTemplate("Gameplay/BulletCamera");
    if (!barrel || targets.empty() || !rig) {
        state.SkipWithError("no barrel, target or bullet rig");
        return;
    }
    const glm::vec3 from = barrel->transform().position();
    const glm::vec3 head = targets.front()->transform().position() + glm::vec3(0.0f, 1.72f, 0.0f);
    for (auto _ : state) {
        state.PauseTiming();
        engine::GameObject* copy = engine::Instantiate(*rig);
        auto* flight = copy ? copy->GetComponent<game::CreateBullet>() : nullptr;
        if (!flight) {
            state.SkipWithError("the bullet rig did not build");
            return;
        }
        flight->Calls = {};  // the play screen is not told: the mission goes on as before
        state.ResumeTiming();
        flight->FireBullet(from, head, barrel->transform().rotation());
        state.PauseTiming();
        if (engine::GameObject* bullet = flight->BulletObj.Get()) engine::Object::Destroy(bullet);
        engine::Object::Destroy(copy);
        engine::Time::SetTimeScale(1.0f);
        game.Frame(app::GameApp::kHeadlessFrame);
        state.ResumeTiming();
    }
    state.counters["distance"] = glm::distance(from, head);
}
BENCHMARK_CAPTURE(BM_FireKillShot, PortCalder, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FireKillShot, Castelmora, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FireKillShot, Meridian, 3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
