// What one frame of the engine core costs: dispatching Update to many components, and keeping many
// delayed calls pending (all far off, or a steady trickle falling due every frame).
#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kCount = 10000;

class Spinner : public engine::Component {
public:
    void Update() override { benchmark::DoNotOptimize(++frames); }
    int frames = 0;
};

// No per-frame callback at all: it must not cost a frame anything.
class Idle : public engine::Component {};

class Alarm : public engine::Component {
public:
    static void Register(engine::TypeBuilder<Alarm>& t) { t.Method("Ring", &Alarm::Ring); }
    void Ring() { benchmark::DoNotOptimize(++rings); }
    int rings = 0;
};

void BM_UpdateDispatch(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < kCount; ++i) engine::GameObject::Create("Spinner")->AddComponent<Spinner>();
    world.Step(kFrame);  // Start for all of them
    for (auto _ : state) world.Step(kFrame);
    state.counters["components"] = kCount;
}
BENCHMARK(BM_UpdateDispatch)->Unit(benchmark::kMicrosecond);

// The baseline for the one above: the same objects with components that do not override Update.
void BM_FrameWithoutUpdates(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < kCount; ++i) engine::GameObject::Create("Idle")->AddComponent<Idle>();
    world.Step(kFrame);
    for (auto _ : state) world.Step(kFrame);
}
BENCHMARK(BM_FrameWithoutUpdates)->Unit(benchmark::kMicrosecond);

void BM_PendingCallsFarOff(benchmark::State& state) {
    engine::World world;
    auto* alarm = engine::GameObject::Create("Alarms")->AddComponent<Alarm>();
    for (int i = 0; i < kCount; ++i) alarm->Invoke(&Alarm::Ring, 1.0e6f + static_cast<float>(i));
    world.Step(kFrame);
    for (auto _ : state) world.Step(kFrame);
    if (alarm->rings != 0) state.SkipWithError("a far-off call ran");
}
BENCHMARK(BM_PendingCallsFarOff)->Unit(benchmark::kMicrosecond);

// 10,000 repeating calls spread evenly over 100 frames: 100 fall due and are rescheduled each frame.
void BM_PendingCallsHundredDuePerFrame(benchmark::State& state) {
    engine::World world;
    constexpr int kFramesPerRound = kCount / 100;
    const float rate = static_cast<float>(kFramesPerRound * kFrame);
    std::vector<Alarm*> alarms;
    for (int i = 0; i < 100; ++i) alarms.push_back(engine::GameObject::Create("Alarms")->AddComponent<Alarm>());
    for (int i = 0; i < kCount; ++i)
        alarms[i % 100]->InvokeRepeating("Ring", rate * static_cast<float>(i) / kCount + 0.5f * static_cast<float>(kFrame), rate);
    world.Step(kFrame);
    long before = 0;
    for (Alarm* a : alarms) before += a->rings;
    for (auto _ : state) world.Step(kFrame);
    long rings = -before;
    for (Alarm* a : alarms) rings += a->rings;
    state.counters["calls/frame"] = benchmark::Counter(static_cast<double>(rings) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PendingCallsHundredDuePerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
