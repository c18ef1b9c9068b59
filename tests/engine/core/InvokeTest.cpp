// Delayed calls by registered method: once, repeating, cancelled, on game time.
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace engine {
namespace {

using coretest::StepFrames;

// Counts calls made through the delayed-call system, so each test can compare a number of 1/60 s
// frames with the number of calls that should have fallen due. Methods listed in Register can be
// invoked by name or by member pointer, and both routes lead to the same pending call. Unlisted is
// left out of the registration and Aim takes an argument, which gives the refusal test its two
// unsuitable methods. The fixture creates a new world and ticker for each test, so the counters
// start at zero.
class Ticker : public Component {
public:
    static void Register(TypeBuilder<Ticker>& t) {
        t.Method("Tick", &Ticker::Tick);
        t.Method("Tock", &Ticker::Tock);
        t.Method("Aim", &Ticker::Aim);
        t.Method("Last", &Ticker::Last);
    }
    void Tick() { ++ticks; }
    void Tock() { ++tocks; }
    void Aim(int) {}
    void Unlisted() {}
    // Cancels its own repetition on the third call.
    void Last() {
        if (++lasts == 3) CancelInvoke("Last");
    }
    int ticks = 0, tocks = 0, lasts = 0;
};

class InvokeTest : public ::testing::Test {
protected:
    void SetUp() override { ticker = GameObject::Create("T")->AddComponent<Ticker>(); }
    World world;
    Ticker* ticker = nullptr;
};

TEST_F(InvokeTest, InvokeByMemberPointerAndByNameRunOnceAfterTheDelay) {
    ticker->Invoke(&Ticker::Tick, 0.5f);
    ticker->Invoke("Tock", 0.25f);
    EXPECT_TRUE(ticker->IsInvoking());
    EXPECT_TRUE(ticker->IsInvoking(&Ticker::Tick));
    EXPECT_TRUE(ticker->IsInvoking("Tock"));

    // The checks sit one frame either side of the due time. Tock is due at 0.25 s, exactly frame
    // 15, and is read after frames 14 and 16; Tick is due at frame 30 and is read after 29 and 31.
    // Rounding in the summed time therefore cannot change the result.
    StepFrames(world, 14);  // 0.233 s
    EXPECT_EQ(ticker->tocks, 0);
    StepFrames(world, 2);  // 0.267 s
    EXPECT_EQ(ticker->tocks, 1);
    EXPECT_FALSE(ticker->IsInvoking("Tock"));
    EXPECT_EQ(ticker->ticks, 0);

    StepFrames(world, 13);  // 0.483 s
    EXPECT_EQ(ticker->ticks, 0);
    StepFrames(world, 2);  // 0.517 s
    EXPECT_EQ(ticker->ticks, 1);
    StepFrames(world, 60);
    EXPECT_EQ(ticker->ticks, 1);
    EXPECT_FALSE(ticker->IsInvoking());
}

TEST_F(InvokeTest, InvokeRepeatingRunsAtItsRate) {
    ticker->InvokeRepeating("Tick", 0.105f, 0.2f);  // due at 0.105, 0.305, 0.505, 0.705, 0.905, ...
    StepFrames(world, 6);                           // 0.1 s
    EXPECT_EQ(ticker->ticks, 0);
    StepFrames(world, 54);  // 1.0 s
    // The fifth call is due at 0.105 + 4 * 0.2 = 0.905 s and the sixth at 1.105 s, so neither is
    // close to the 1.0 s mark.
    EXPECT_EQ(ticker->ticks, 5);
    EXPECT_TRUE(ticker->IsInvoking(&Ticker::Tick));
}

TEST_F(InvokeTest, DelayedCallsStopAtTimeScaleZeroWhileFramesGoOn) {
    ticker->InvokeRepeating(&Ticker::Tick, 0.05f, 0.1f);
    ticker->Invoke(&Ticker::Tock, 0.5f);
    StepFrames(world, 12);  // 0.2 s
    // Calls were due at 0.05 and 0.15 s; the next is at 0.25 s.
    EXPECT_EQ(ticker->ticks, 2);

    Time::SetTimeScale(0.0f);
    std::int64_t frame = Time::FrameCount();
    StepFrames(world, 120);
    EXPECT_EQ(Time::FrameCount(), frame + 120);
    EXPECT_EQ(ticker->ticks, 2);
    EXPECT_EQ(ticker->tocks, 0);

    Time::SetTimeScale(1.0f);
    StepFrames(world, 24);  // game time 0.6 s
    // Game time resumes at 0.2 s and reaches 0.6 s, adding calls at 0.25, 0.35, 0.45 and 0.55 s to
    // the two before. The 120 frozen frames must not be caught up.
    EXPECT_EQ(ticker->ticks, 6);
    EXPECT_EQ(ticker->tocks, 1);
}

TEST_F(InvokeTest, CancelInvokeAllOrByName) {
    ticker->InvokeRepeating("Tick", 0.05f, 0.1f);
    ticker->InvokeRepeating("Tock", 0.05f, 0.1f);
    ticker->Invoke("Tick", 0.3f);
    ticker->CancelInvoke(&Ticker::Tick);  // both Tick calls
    EXPECT_FALSE(ticker->IsInvoking("Tick"));
    EXPECT_TRUE(ticker->IsInvoking("Tock"));
    StepFrames(world, 30);
    EXPECT_EQ(ticker->ticks, 0);
    // Half a second covers 0.05, 0.15, 0.25, 0.35 and 0.45 s, so cancelling Tick leaves Tock's
    // schedule untouched.
    EXPECT_EQ(ticker->tocks, 5);

    ticker->Invoke("Tick", 0.1f);
    ticker->CancelInvoke();
    EXPECT_FALSE(ticker->IsInvoking());
    StepFrames(world, 30);
    EXPECT_EQ(ticker->ticks, 0);
    EXPECT_EQ(ticker->tocks, 5);

    // Cancelled from inside its own call.
    ticker->InvokeRepeating("Last", 0.0f, 0.05f);
    StepFrames(world, 60);
    // The calls fall at about 0, 0.05 and 0.1 s, and the third cancels the repetition while it is
    // running. It must not be scheduled again after returning.
    EXPECT_EQ(ticker->lasts, 3);
    EXPECT_FALSE(ticker->IsInvoking());
}

TEST_F(InvokeTest, AFastRepeatingCallDoesNotHoldBackOtherDueCalls) {
    // Tick repeats faster than frames come; Tock falls due at 0.01 s, within the first frame (0.0167 s).
    ticker->InvokeRepeating("Tick", 0.0f, 0.001f);
    ticker->Invoke("Tock", 0.01f);
    world.Step(coretest::kFrame);
    // A lower bound, because how often a 0.001 s repetition runs within one frame is not fixed by
    // this test.
    EXPECT_GE(ticker->ticks, 1);
    EXPECT_EQ(ticker->tocks, 1) << "a call due in this frame waited behind a repeating call rescheduled in it";
}

TEST_F(InvokeTest, CallsOfADestroyedComponentAreDropped) {
    ticker->Invoke("Tick", 0.1f);
    // Taken before the destruction, because the raw ticker pointer must not be used afterwards,
    // while the handle can still be asked whether its target exists.
    Ref<Ticker> handle(ticker);
    Object::Destroy(&ticker->gameObject());
    StepFrames(world, 30);
    EXPECT_FALSE(handle);  // and nothing ran on freed memory (run under the sanitizers)
}

TEST_F(InvokeTest, UnregisteredOrArgumentMethodsAreLoggedAndIgnored) {
    LogCapture log;
    ticker->Invoke("Nope", 0.1f);
    EXPECT_TRUE(log.Contains("Ticker: delayed call of a method that is not registered: \"Nope\""));
    log.Clear();
    ticker->Invoke(&Ticker::Unlisted, 0.1f);
    EXPECT_TRUE(log.Contains("Ticker: delayed call of a method that is not registered"));
    log.Clear();
    ticker->InvokeRepeating("Aim", 0.1f, 0.1f);
    EXPECT_TRUE(log.Contains("Ticker.Aim takes an argument"));
    log.Clear();
    // The method itself is valid here; it is the repeat rate of 0 that is refused.
    ticker->InvokeRepeating("Tick", 0.1f, 0.0f);
    EXPECT_TRUE(log.Contains("rate above 0"));

    EXPECT_FALSE(ticker->IsInvoking());
    // Runs well past the 0.1 s delay, so a refused call that had been queued after all would show
    // in the count.
    StepFrames(world, 30);
    EXPECT_EQ(ticker->ticks, 0);
}

}  // namespace
}  // namespace engine
