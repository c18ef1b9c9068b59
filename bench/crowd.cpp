// One frame of a walking crowd on a town grid: through the engine's NavMeshAgent, and on Detour's crowd
// directly with the same mesh and the engine's own crowd tuning. The ratio of the two is the engine's overhead.
#include <benchmark/benchmark.h>

#include <random>

#include <DetourCrowd.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/CrowdTuning.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSystem.h"

namespace {

// Times one 1/60 s frame of a crowd walking a generated town, once through the engine's world and
// agents and once on a bare dtCrowd. Both build the same mesh, draw start points and then targets
// from equally seeded generators, and run 30 untimed frames to get the walkers moving. The timed
// loop then steps the crowd and sends arrivals somewhere new. The navigation mesh is shared static
// state, so each run builds its own and clears it at the end.
constexpr double kFrame = 1.0 / 60.0;
constexpr int kBlocks = 5;
constexpr float kBlock = 14, kStreet = 8, kPitch = kBlock + kStreet;
// Half the town's width: 5 * 22 / 2 + 4 = 59. The full 118 holds five blocks of 14 and six streets
// of 8, the extra street closing the far edge.
constexpr float kHalf = kBlocks * kPitch * 0.5f + kStreet * 0.5f;

/// A square town: a ground slab and kBlocks x kBlocks houses with streets between and around them.
engine::NavMeshGeometry Town() {
    engine::NavMeshGeometry g;
    // One unit thick and centred at -0.5, so its top lies at height 0, where StreetPoint places
    // its points.
    g.AddBox({0, -0.5f, 0}, {2 * kHalf, 1, 2 * kHalf});
    // House centres run from -59 + 8 + 7 = -44 to 44 in steps of 22, symmetric about the origin.
    for (int i = 0; i < kBlocks; ++i)
        for (int j = 0; j < kBlocks; ++j)
            g.AddBox({-kHalf + kStreet + kBlock * 0.5f + i * kPitch, 4, -kHalf + kStreet + kBlock * 0.5f + j * kPitch},
                     {kBlock, 8, kBlock});
    return g;
}

/// A random point on a street centre line.
glm::vec3 StreetPoint(std::mt19937& rng) {
    // Both bounds are inclusive, so 0 to 5 picks one of the six streets; their centre lines run
    // from -55 to 55.
    std::uniform_int_distribution<int> line(0, kBlocks);
    std::uniform_real_distribution<float> along(-kHalf + 1, kHalf - 1);
    float c = -kHalf + kStreet * 0.5f + line(rng) * kPitch;
    return rng() % 2 ? glm::vec3(c, 0, along(rng)) : glm::vec3(along(rng), 0, c);
}

void BM_CrowdFrameEngine(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    engine::NavMesh::Build(Town());
    std::mt19937 rng(7);
    std::vector<engine::NavMeshAgent*> agents;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* o = engine::GameObject::Create("Walker");
        o->transform().SetPosition(StreetPoint(rng));
        auto* a = o->AddComponent<engine::NavMeshAgent>();
        a->speed = 1.5f;
        agents.push_back(a);
    }
    for (auto* a : agents) a->SetDestination(StreetPoint(rng));
    for (int i = 0; i < 30; ++i) world.Step(kFrame);  // paths computed, everyone under way
    for (auto _ : state) {
        world.Step(kFrame);
        // A path still being computed does not count as an arrival; without the first test such a
        // walker could be given a new destination before it set off.
        for (auto* a : agents)
            if (!a->pathPending() && !a->hasPath()) a->SetDestination(StreetPoint(rng));
    }
    state.counters["agents"] = count;
    world.Shutdown();
    engine::NavMesh::Clear();
}
BENCHMARK(BM_CrowdFrameEngine)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_CrowdFrameDetour(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::NavMesh::Build(Town());
    dtNavMesh* mesh = engine::NavSystem::Get().mesh();
    dtNavMeshQuery* query = engine::NavSystem::Get().query();
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(count, 1.0f, mesh);
    const dtObstacleAvoidanceParams oa = engine::CrowdAvoidance(*crowd->getObstacleAvoidanceParams(0));
    crowd->setObstacleAvoidanceParams(0, &oa);
    engine::NavMeshAgent walker;  // never enabled: its defaults and the engine benchmark's speed
    walker.speed = 1.5f;
    const dtCrowdAgentParams p = engine::CrowdAgentParams(walker);
    std::mt19937 rng(7);
    std::vector<glm::vec3> targets(count);
    auto request = [&](int i) {
        targets[i] = StreetPoint(rng);
        dtPolyRef ref;
        float nearest[3];
        query->findNearestPoly(&targets[i].x, crowd->getQueryHalfExtents(), crowd->getFilter(0), &ref, nearest);
        crowd->requestMoveTarget(i, ref, nearest);
    };
    for (int i = 0; i < count; ++i) {
        glm::vec3 at = StreetPoint(rng);
        crowd->addAgent(&at.x, &p);
    }
    for (int i = 0; i < count; ++i) request(i);
    for (int i = 0; i < 30; ++i) crowd->update(kFrame, nullptr);
    for (auto _ : state) {
        crowd->update(kFrame, nullptr);
        for (int i = 0; i < count; ++i) {
            const float* pos = crowd->getAgent(i)->npos;
            if (glm::distance(glm::vec3(pos[0], pos[1], pos[2]), targets[i]) < 0.5f) request(i);
        }
    }
    state.counters["agents"] = count;
    dtFreeCrowd(crowd);
    engine::NavMesh::Clear();
}
BENCHMARK(BM_CrowdFrameDetour)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
