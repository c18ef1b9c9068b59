// Ten minutes of simulated play on one real level (Castelmora's wedding on the cathedral steps), with the street
// kept at 128 civilians: the per-frame cost of the whole simulation step (p50 and p99 over every frame, goal
// p99 <= 2 ms) and how many civilians are alive at the end.
//   BM_LevelSoak/GameController: the play scene's own set-up makes the civilians (GameController::CreateCitizen at
//     the level's "Spawn" points, as its 5 s spawner does, topped up to 128); they live by their Citizen component.
//   BM_LevelSoak/Crowd: the same street with 128 copies of the person template walking between the level's "Spawn"
//     points on their navigation agents: the engine's share of the cost, whatever the people code does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "app/GameApp.h"
#include "engine/anim/Animator.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/data/LevelsManager.h"
#include "game/gameplay/Citizen.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/PlayScreenController.h"

namespace {

constexpr int kCivilians = 128;
constexpr int kFrames = 10 * 60 * 60;  // ten minutes at 60 frames a second
constexpr int kCity = 2, kGroup = 0, kMission = 2;
constexpr const char* kLevel = "Levels/2/0/2";

app::GameApp& Game() {
    static std::unique_ptr<app::GameApp> game = [] {
        app::Options options;
        options.headless = true;
        options.dataDir = (std::filesystem::temp_directory_path() / "longshot-bench-level-soak").string();
        std::filesystem::remove_all(options.dataDir);
        auto g = std::make_unique<app::GameApp>(options, std::filesystem::path(LONGSHOT_SOURCE_DIR) / "assets");
        g->Start();
        engine::Log::SetPrintLevel(engine::LogLevel::Error);  // every civilian's creation is a log line
        return g;
    }();
    return *game;
}

/// Makes the soak's mission the active one, so a play scene that builds the active level builds this one.
void ChooseMission() {
    auto* levels = game::LevelsManager::Instance;
    if (!levels) return;
    if (auto city = levels->GetCityWithId(kCity)) {
        levels->SetActiveCity(city);
        for (const auto& group : city->MissionGroups)
            if (group->Id == kGroup) {
                levels->SetActiveMissionGroup(group);
                for (const auto& mission : group->Missions)
                    if (mission->Id == kMission) levels->SetActiveMission(mission);
            }
    }
}

/// The level, as the play scene holds it: built by the scene's set-up, or here when the scene has none yet.
engine::GameObject* OpenLevel() {
    engine::SceneManager::LoadScene("PlayScene");
    Game().Frame(app::GameApp::kHeadlessFrame);
    if (!engine::GameObject::FindGameObjectsWithTag("PlayerPos").empty()) return nullptr;
    auto asset = engine::Resources::LoadTemplate(kLevel);
    return asset ? engine::Instantiate(*asset) : nullptr;
}

/// Past the briefing, whenever it holds game time still: the player presses play.
void Play() {
    if (engine::Time::TimeScale() > 0.0f) return;
    if (auto* screen = engine::FindObjectOfType<game::PlayScreenController>()) screen->StartGame();
}

int Alive() {
    int n = 0;
    for (auto* o : engine::GameObject::FindGameObjectsWithTag("Citizen")) {
        auto* c = o->GetComponent<game::Citizen>();
        n += !c || !c->IsDead ? 1 : 0;
    }
    return n;
}

struct Soak {
    std::vector<double> frameMs;
    int alive = 0, created = 0;

    void Report(benchmark::State& state) {
        std::sort(frameMs.begin(), frameMs.end());
        auto at = [&](double q) { return frameMs.empty() ? 0.0 : frameMs[static_cast<std::size_t>(q * (frameMs.size() - 1))]; };
        double total = 0;
        for (double ms : frameMs) total += ms;
        state.SetIterationTime(total / 1000.0);
        state.counters["p50_ms"] = at(0.50);
        state.counters["p99_ms"] = at(0.99);
        state.counters["max_ms"] = at(1.0);
        state.counters["civilians_alive"] = alive;
        state.counters["civilians_created"] = created;
        state.counters["frames"] = static_cast<double>(frameMs.size());
    }
};

double TimedFrame() {
    auto start = std::chrono::steady_clock::now();
    Game().Frame(app::GameApp::kHeadlessFrame);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_LevelSoakGameController(benchmark::State& state) {
    Game();
    ChooseMission();
    for (auto _ : state) {
        engine::GameObject* level = OpenLevel();
        Play();
        // The scene's set-up, or one made here on the level when the scene has none yet.
        auto* controller = engine::FindObjectOfType<game::GameController>();
        if (!controller) controller = engine::GameObject::Create("GameController")->AddComponent<game::GameController>();
        auto spawns = engine::GameObject::FindGameObjectsWithTag("Spawn");
        std::mt19937 random(5);
        Soak soak;
        soak.frameMs.reserve(kFrames);
        for (int frame = 0; frame < kFrames; ++frame) {
            // One more civilian a frame while the street holds fewer than 128, at one of its exits.
            if (!spawns.empty() && frame % 2 == 0 && Alive() < kCivilians) {
                controller->CreateCitizen(spawns[random() % spawns.size()]->transform().position());
                ++soak.created;
            }
            soak.frameMs.push_back(TimedFrame());
            Play();
        }
        soak.alive = Alive();
        soak.Report(state);
        if (level) engine::Object::Destroy(level);
    }
}
BENCHMARK(BM_LevelSoakGameController)->Name("BM_LevelSoak/GameController")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LevelSoakCrowd(benchmark::State& state) {
    Game();
    ChooseMission();
    for (auto _ : state) {
        engine::GameObject* level = OpenLevel();
        Play();
        auto person = engine::Resources::LoadTemplate("Citizen/tall-l");
        auto spawns = engine::GameObject::FindGameObjectsWithTag("Spawn");
        if (!person || spawns.empty()) {
            state.SkipWithError("no person template or no street exits");
            return;
        }
        std::mt19937 random(5);
        auto exit = [&] { return spawns[random() % spawns.size()]->transform().position(); };
        std::vector<engine::Ref<engine::GameObject>> crowd;
        Soak soak;
        soak.frameMs.reserve(kFrames);
        for (int frame = 0; frame < kFrames; ++frame) {
            std::erase_if(crowd, [](const engine::Ref<engine::GameObject>& p) { return !p; });
            if (frame % 2 == 0 && static_cast<int>(crowd.size()) < kCivilians) {
                engine::GameObject* p = engine::Instantiate(*person, exit(), glm::quat(1, 0, 0, 0));
                p->SetActive(true);
                if (auto* animator = p->GetComponentInChildren<engine::Animator>()) animator->SetBool("Walk", true);
                crowd.emplace_back(p);
                ++soak.created;
            }
            // People without a mind of their own walk from exit to exit; the people code's walk off by themselves.
            for (auto& ref : crowd) {
                engine::GameObject* p = ref.Get();
                auto* agent = p->GetComponent<engine::NavMeshAgent>();
                if (!p->GetComponent<game::Citizen>() && agent && !agent->pathPending() && !agent->hasPath()) {
                    agent->speed = 1.5f;
                    agent->SetDestination(exit());
                }
            }
            soak.frameMs.push_back(TimedFrame());
            Play();
        }
        soak.alive = static_cast<int>(std::count_if(crowd.begin(), crowd.end(), [](const auto& p) { return static_cast<bool>(p); }));
        soak.Report(state);
        for (auto& ref : crowd)
            if (engine::GameObject* p = ref.Get()) engine::Object::Destroy(p);
        if (level) engine::Object::Destroy(level);
        Game().Frame(app::GameApp::kHeadlessFrame);
    }
}
BENCHMARK(BM_LevelSoakCrowd)->Name("BM_LevelSoak/Crowd")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
