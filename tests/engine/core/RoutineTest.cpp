// Timed routines: waits on game time and real time, frame waits, waiting for other routines, and stopping
// (by handle, by deactivation, by destruction) without leaking the routine's locals.
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace engine {
namespace {

using coretest::Drain;
using coretest::kFrame;
using coretest::Note;
using coretest::StepFrames;

// Counts the Guards alive now, which equals the number of guarded routines whose frames still
// exist. It must be zero at the end of each test.
int gLiveGuards = 0;
// A local of a routine: its destructor shows the routine's frame was freed.
struct Guard {
    Guard() { ++gLiveGuards; }
    ~Guard() { --gLiveGuards; }
    // A copy would be made without raising the counter but would still lower it when destroyed, so
    // copying is ruled out.
    Guard(const Guard&) = delete;
};

class Runner : public Component {
public:
    Routine GameWait(float seconds) {
        Guard guard;
        co_await WaitForSeconds{seconds};
        Note(*this, "game");
    }
    Routine RealWait(float seconds) {
        Guard guard;
        co_await WaitForSecondsRealtime{seconds};
        Note(*this, "real");
    }
    Routine Frames(int count) {
        // Each note carries the frame number, so the test sees in which frames the routine resumed
        // as well as how often.
        for (int i = 0; i < count; ++i) {
            co_await NextFrame{};
            Note(*this, "f" + std::to_string(Time::FrameCount()));
        }
    }
    Routine Inner() {
        Note(*this, "inner.begin");
        co_await NextFrame{};
        co_await NextFrame{};
        Note(*this, "inner.end");
    }
    Routine AwaitHandle() {
        // Here the inner routine is started on its own and waited for by handle, while AwaitNested
        // below awaits it directly without starting it first.
        Coroutine inner = StartCoroutine(Inner());
        co_await inner;
        Note(*this, "outer.end");
    }
    Routine AwaitNested() {
        Guard guard;
        co_await Inner();
        Note(*this, "outer.end");
    }
    Routine DeactivateSelf() {
        Guard guard;
        co_await NextFrame{};
        gameObject().SetActive(false);
        // SetActive does not cut off the routine that is running: this line is still reached, and
        // the routine ends at the co_await that follows.
        Note(*this, "after.deactivate");
        co_await NextFrame{};
        Note(*this, "never");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        coretest::Journal().clear();
        gLiveGuards = 0;
        runner = GameObject::Create("R")->AddComponent<Runner>();
    }
    // TearDown runs before the fixture's members are destroyed, so the world is still alive here
    // and cannot hide a routine left waiting by freeing it.
    void TearDown() override { EXPECT_EQ(gLiveGuards, 0) << "a routine's frame was not freed"; }
    World world;
    Runner* runner = nullptr;
};

TEST_F(RoutineTest, GameTimeWaitStopsAtTimeScaleZeroWhileRealTimeWaitGoesOn) {
    runner->StartCoroutine(runner->GameWait(0.5f));
    runner->StartCoroutine(runner->RealWait(0.5f));
    // Both bodies have already run up to their first wait inside StartCoroutine, so both Guards
    // exist before any Step.
    EXPECT_EQ(gLiveGuards, 2);
    StepFrames(world, 12);  // 0.2 s of both clocks
    Time::SetTimeScale(0.0f);
    StepFrames(world, 24);  // 0.6 s of real time
    // The real-time wait has passed 0.5 s with 36 frames behind it, while the game-time wait
    // stands still at 0.2 s.
    EXPECT_EQ(Drain(), "R.real");
    StepFrames(world, 120);
    EXPECT_EQ(Drain(), "");
    Time::SetTimeScale(1.0f);
    StepFrames(world, 17);  // 0.48 s of game time
    // Time from before the stop still counts: 12 frames and 17 frames make 29, or 0.48 s, just
    // short of the 0.5 s asked for.
    EXPECT_EQ(Drain(), "");
    StepFrames(world, 2);  // 0.52 s
    EXPECT_EQ(Drain(), "R.game");
}

TEST_F(RoutineTest, ZeroSecondWaitStillWaitsAFrame) {
    runner->StartCoroutine(runner->GameWait(0.0f));
    // Even a wait of zero seconds suspends the routine, so nothing is noted inside StartCoroutine.
    EXPECT_EQ(Drain(), "");
    world.Step(kFrame);
    EXPECT_EQ(Drain(), "R.game");
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    world.Step(kFrame);  // frame 1
    runner->StartCoroutine(runner->Frames(3));
    StepFrames(world, 5);
    // The routine starts after frame 1, so its first wait ends in frame 2. Five steps are run for
    // three waits, to show that nothing follows f4.
    EXPECT_EQ(Drain(), "R.f2 R.f3 R.f4");
}

TEST_F(RoutineTest, WaitsForAnotherRoutineByHandleOrNested) {
    runner->StartCoroutine(runner->AwaitHandle());
    EXPECT_EQ(Drain(), "R.inner.begin");
    StepFrames(world, 2);
    // After two frames the inner routine has ended, but the one waiting on its handle has not
    // resumed yet; that happens within the next two frames.
    EXPECT_EQ(Drain(), "R.inner.end");
    StepFrames(world, 2);
    EXPECT_EQ(Drain(), "R.outer.end");

    runner->StartCoroutine(runner->AwaitNested());
    EXPECT_EQ(Drain(), "R.inner.begin");
    StepFrames(world, 5);
    EXPECT_EQ(Drain(), "R.inner.end R.outer.end");
}

TEST_F(RoutineTest, StopCoroutineEndsOneRoutineAndFreesIt) {
    Coroutine stopped = runner->StartCoroutine(runner->GameWait(0.2f));
    runner->StartCoroutine(runner->RealWait(0.2f));
    EXPECT_TRUE(stopped);
    runner->StopCoroutine(stopped);
    // The Guard is destroyed inside StopCoroutine, without waiting for a Step, and the other
    // routine keeps its own.
    EXPECT_EQ(gLiveGuards, 1);
    StepFrames(world, 30);
    EXPECT_EQ(Drain(), "R.real");

    runner->StartCoroutine(runner->GameWait(0.2f));
    runner->StartCoroutine(runner->AwaitNested());
    // Throws away the inner.begin note that starting the nested routine made at once.
    Drain();
    runner->StopAllCoroutines();
    EXPECT_EQ(gLiveGuards, 0);
    StepFrames(world, 30);
    EXPECT_EQ(Drain(), "");
}

TEST_F(RoutineTest, DeactivationStopsRoutinesForGood) {
    runner->StartCoroutine(runner->GameWait(0.2f));
    world.Step(kFrame);
    runner->gameObject().SetActive(false);
    EXPECT_EQ(gLiveGuards, 0);
    runner->gameObject().SetActive(true);
    StepFrames(world, 30);
    // Activating the object again does not bring the routine back, although the 30 frames are far
    // longer than its wait of 0.2 s.
    EXPECT_EQ(Drain(), "");

    // An inactive object cannot start one.
    runner->gameObject().SetActive(false);
    // The handle returned is empty, and the routine that was passed in is freed rather than left
    // behind, as the Guard count shows.
    EXPECT_FALSE(runner->StartCoroutine(runner->GameWait(0.1f)));
    EXPECT_EQ(gLiveGuards, 0);
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectEndsAtItsNextWait) {
    runner->StartCoroutine(runner->DeactivateSelf());
    StepFrames(world, 5);
    EXPECT_EQ(Drain(), "R.after.deactivate");
    EXPECT_EQ(gLiveGuards, 0);
}

TEST_F(RoutineTest, DestructionStopsRoutines) {
    runner->StartCoroutine(runner->GameWait(0.2f));
    runner->StartCoroutine(runner->AwaitNested());
    Drain();
    Object::Destroy(&runner->gameObject());
    world.Step(kFrame);
    EXPECT_EQ(gLiveGuards, 0);
    StepFrames(world, 30);
    EXPECT_EQ(Drain(), "");

    // Routines still waiting when the world goes are freed with it.
    {
        World inner;
        auto* r = GameObject::Create("Inner")->AddComponent<Runner>();
        // Ten seconds cannot pass in the single frame run below, so this routine is sure to be
        // waiting still when the inner world is destroyed.
        r->StartCoroutine(r->GameWait(10.0f));
        r->StartCoroutine(r->AwaitNested());
        inner.Step(kFrame);
        EXPECT_EQ(gLiveGuards, 2);
    }
    EXPECT_EQ(gLiveGuards, 0);
}

}  // namespace
}  // namespace engine
