// The shot in a street of 300 people: the all-hits ray against their capsules alone, and the whole hit test
// (all-hits ray, then for each person on the line: pose bake into the body collider, collider build, precise
// ray), timed per shot so that the slow shots show (p50, p99 in microseconds). Two lines of fire: /0 from a
// roof 12 units up at the chest of one person after another (the game's shot), /1 level down the middle of the
// street at chest height, through everyone in line (the worst the street can give); the hit test's /2 is that line
// with bodies never shaped before, as for the first shot that finds each person.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "app/GameApp.h"
#include "engine/anim/Animator.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/gameplay/Citizen.h"
#include "game/gameplay/PlayScreenController.h"
#include "game/gameplay/PlayerShooting.h"

namespace {

using namespace engine;

constexpr int kPeople = 300;
constexpr double kFrame = 1.0 / 60.0;

/// A street 16 units wide and 150 long, its people (the street's person template) on a jittered grid, walking
/// or running on the spot. A shot down the middle of the
/// street crosses about a dozen of them: the worst line a sniper gets.
struct Street {
    World world;
    std::vector<GameObject*> people;
    std::vector<Animator*> animators;

    Street() {
        app::RegisterAllTypes();
        Resources::SetAssetsRoot(std::filesystem::path(LONGSHOT_SOURCE_DIR) / "assets");
        Log::SetPrintLevel(LogLevel::Error);  // the shot's debug lines are not what is measured
        unsigned seed = 12345;
        auto next = [&] { return (seed = seed * 1103515245u + 12345u) / 65536u % 1000u / 1000.0f; };
        auto person = Resources::LoadTemplate("Citizen/tall-l");
        for (int i = 0; i < kPeople; ++i) {
            glm::vec3 at{-7.5f + 15.0f * next(), 0, 5.0f + 150.0f * static_cast<float>(i) / kPeople};
            GameObject* p = Instantiate(*person, at, Transform::QuatFromEuler({0, 360.0f * next(), 0}));
            p->tag = i % 30 == 0 ? "Target" : "Citizen";
            // The street's people stand where they are put: no navigation mesh here.
            if (auto* agent = p->GetComponent<NavMeshAgent>()) agent->SetEnabled(false);
            auto* citizen = p->GetComponent<game::Citizen>();
            if (!citizen) citizen = p->AddComponent<game::Citizen>();
            citizen->SetEnabled(false);
            auto* animator = p->GetComponent<Animator>();
            animator->SetBool(i % 5 == 0 ? "Escape" : "Walk", true);
            p->SetActive(true);
            people.push_back(p);
            animators.push_back(animator);
        }
        // A few on the line for certain, whatever the jitter gave.
        for (int i = 0; i < kPeople; i += 25) people[i]->transform().localPosition.x = 0.1f;
        for (int i = 0; i < 20; ++i) world.Step(kFrame);
    }
};

/// The line of the `i`-th shot of a run of `kind`.
Ray Line(const Street& street, int kind, int i) {
    if (kind >= 1) return {{0, 1.3f, 0}, {0, 0, 1}};
    glm::vec3 roof{11.0f, 12.0f, 40.0f};
    glm::vec3 aim = street.people[static_cast<std::size_t>((i * 37) % kPeople)]->transform().position() + glm::vec3(0, 1.3f, 0);
    return {roof, glm::normalize(aim - roof)};
}

void Percentiles(benchmark::State& state, std::vector<double>& us) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    state.counters["p50_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    state.counters["max_us"] = us.back();
}

void BM_AllHitsRay300Capsules(benchmark::State& state) {
    Street street;
    const int mask = LayerMask::GetMask({"PossibleTarget"});
    double hits = 0;
    int shots = 0;
    for (auto _ : state) {
        auto all = Physics::RaycastAll(Line(street, static_cast<int>(state.range(0)), shots++), 100000.0f, mask);
        hits += static_cast<double>(all.size());
        benchmark::DoNotOptimize(all.data());
    }
    state.counters["people_on_line"] = hits / std::max(1, shots);
}
BENCHMARK(BM_AllHitsRay300Capsules)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

/// The hit test as the barrel runs it, with the pose bake done by the animator itself.
void BM_ShotHitTest300People(benchmark::State& state) {
    Street street;
    const int coarseMask = LayerMask::GetMask({"PossibleTarget"});
    const int preciseMask = LayerMask::GetMask({"Shootable"});
    std::vector<double> us;
    double records = 0, onLine = 0;
    int frame = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        Ray ray = Line(street, static_cast<int>(state.range(0)), frame);
        auto coarse = Physics::RaycastAll(ray, 100000.0f, coarseMask);
        std::vector<MeshCollider*> bodies;
        for (const RaycastHit& hit : coarse) {
            GameObject* person = hit.gameObject();
            auto* body = person->GetComponentInChildren<MeshCollider>(true);
            hit.collider->SetEnabled(false);
            body->SetEnabled(true);
            person->GetComponent<Animator>()->BakeInto(*body);
            bodies.push_back(body);
        }
        auto precise = Physics::RaycastAll(ray, 100000.0f, preciseMask);
        for (std::size_t k = 0; k < coarse.size(); ++k) {
            coarse[k].collider->SetEnabled(true);
            bodies[k]->SetEnabled(false);
        }
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        records += static_cast<double>(precise.size());
        onLine += static_cast<double>(coarse.size());
        // /2: every shot is the first one at each of these people, whose bodies have never been shaped.
        if (state.range(0) == 2) {
            state.PauseTiming();
            for (MeshCollider* body : bodies) body->SetMesh({}, {});
            state.ResumeTiming();
        }
        // Every few shots the street moves on, so the poses and the people on the line change.
        if (++frame % 8 == 0) {
            state.PauseTiming();
            street.world.Step(kFrame);
            state.ResumeTiming();
        }
    }
    state.counters["people_on_line"] = onLine / std::max(1, frame);
    state.counters["records"] = records / std::max(1, frame);
    Percentiles(state, us);
}
BENCHMARK(BM_ShotHitTest300People)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

/// The barrel's whole Shoot: the hit test through each person's MeshColliderUpdate (which bakes the pose once the
/// street's own component does), the resolution and the alarm of 300 people; cooldown and clip kept out of the way.
void BM_PlayerShooting300People(benchmark::State& state) {
    Street street;
    GameObject* screenObject = GameObject::Create("PlayScreen");
    auto* screen = screenObject->AddComponent<game::PlayScreenController>();
    screen->IsGameStarted = true;
    GameObject* barrel = GameObject::Create("Barrel");
    barrel->transform().localPosition = {0, 1.3f, 0};
    auto* shooting = barrel->AddComponent<game::PlayerShooting>();
    auto weapon = std::make_shared<game::Weapon>();
    weapon->BaseClipSize = game::PlayerShooting::kMaxClipSize;
    weapon->BaseReloadTime = 1;
    shooting->weapon = weapon;
    shooting->PlayScreenCtrl = screen;
    shooting->Calls.Hit = [](game::Citizen&, bool, bool) {};  // nobody dies: every shot is the same shot
    street.world.Step(kFrame);
    std::vector<double> us;
    int shots = 0;
    for (auto _ : state) {
        Ray line = Line(street, static_cast<int>(state.range(0)), shots++);
        barrel->transform().localPosition = line.origin;
        barrel->transform().LookAt(line.origin + line.direction);
        shooting->timer = 1.0f;
        shooting->SetBulletCount(game::PlayerShooting::kMaxClipSize);
        auto t0 = std::chrono::steady_clock::now();
        shooting->Shoot();
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["records"] = static_cast<double>(shooting->LastHits().size());
    Percentiles(state, us);
}
BENCHMARK(BM_PlayerShooting300People)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
