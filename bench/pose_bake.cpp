// The precise hit test of one shot on one person: bake the current pose, make it the mesh collider's shape,
// cast one ray against it.
#include <benchmark/benchmark.h>

#include "engine/anim/Animator.h"
#include "engine/anim/Humanoid.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace {

// Times one shot's work on a single person: each pass bakes the pose into the collider, then casts
// one ray. The world is not stepped inside the loop, so every pass bakes the same pose and no
// animation update is counted.
void BM_BakeColliderAndRay(benchmark::State& state) {
    engine::World world;
    engine::GameObject* person = engine::GameObject::Create("Person");
    auto* animator = person->AddComponent<engine::Animator>();
    animator->SetController(engine::Humanoid::SharedController());
    animator->SetRig(engine::Humanoid::SharedRig());
    animator->SetBool("Walk", true);
    engine::GameObject* body = engine::GameObject::Create("Body", person);
    // The ray's mask names this layer; on a layer outside the mask the body would be ignored by
    // the cast.
    body->layer = engine::Layers::kShootable;
    auto* collider = body->AddComponent<engine::MeshCollider>();
    // Twenty steps of 1/60 s move the walk on by a third of a second before timing starts.
    for (int i = 0; i < 20; ++i) world.Step(1.0 / 60);
    const int mask = engine::LayerMask::GetMask({"Shootable"});
    engine::RaycastHit hit;
    for (auto _ : state) {
        animator->BakeInto(*collider);
        benchmark::DoNotOptimize(engine::Physics::Raycast({0, 1.3f, -50}, {0, 0, 1}, hit, 100000, mask));
    }
    // Read after the loop, because the collider gets its triangles from the bake.
    state.counters["triangles"] = static_cast<double>(collider->TriangleCount());
}
BENCHMARK(BM_BakeColliderAndRay)->Unit(benchmark::kMicrosecond);

// The same person and pose without a collider or a ray, so the gap between the two results is what
// those add to the bake.
void BM_BakeOnly(benchmark::State& state) {
    engine::World world;
    engine::GameObject* person = engine::GameObject::Create("Person");
    auto* animator = person->AddComponent<engine::Animator>();
    animator->SetController(engine::Humanoid::SharedController());
    animator->SetRig(engine::Humanoid::SharedRig());
    animator->SetBool("Walk", true);
    for (int i = 0; i < 20; ++i) world.Step(1.0 / 60);
    // Kept outside the loop, so creating and destroying it is not timed.
    engine::BakedMesh baked;
    for (auto _ : state) {
        animator->BakeMesh(baked);
        benchmark::DoNotOptimize(baked.positions.data());
    }
}
BENCHMARK(BM_BakeOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
