// The lifecycle of components and objects: callback order, activation, enabling, deferred destruction
// and the weak handles that read empty afterwards.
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
using coretest::Recorder;

// Shows the whole frame order in one line: Start, Update, delayed calls, routines, LateUpdate.
class FrameOrderProbe : public Component {
public:
    static void Register(TypeBuilder<FrameOrderProbe>& t) { t.Method("Tick", &FrameOrderProbe::Tick); }
    // The routine starts in Awake, before the first Step, so its single NextFrame wait ends within
    // that first Step and its note falls in the same frame as Start.
    void Awake() override { StartCoroutine(Run()); }
    void Start() override {
        Note(*this, "Start");
        // A delay of zero does not call Tick from inside Start: the call waits for the
        // delayed-call phase, which comes after Update in the same frame.
        Invoke(&FrameOrderProbe::Tick, 0.0f);
    }
    void Update() override { Note(*this, "Update"); }
    void LateUpdate() override { Note(*this, "LateUpdate"); }
    void Tick() { Note(*this, "Tick"); }
    Routine Run() {
        co_await NextFrame{};
        Note(*this, "Routine");
    }
};

// Adds a Recorder to its own object during its second Update.
class Spawner : public Component {
public:
    void Update() override {
        // The counter is raised before the test, so frame 1 gives 1 and frame 2 gives 2. Comparing
        // for equality adds one Recorder and no more in later frames.
        if (++frames == 2) gameObject().AddComponent<Recorder>();
    }
    int frames = 0;
};

// Destroys its object during the Update of the given frame, and checks the handle within that frame.
bool gStillFoundAfterDestroy = false;
// Must be added to the object before the Recorder in the deferred destruction test, so that the
// Recorder's Update would come next in the same frame. Frames count from 1, so with destroyOnFrame
// at 2 the object lives through one whole frame first.
class SelfDestroyer : public Component {
public:
    void Update() override {
        Note(*this, "Update");
        if (Time::FrameCount() == destroyOnFrame) {
            Ref<GameObject> self(&gameObject());
            Object::Destroy(&gameObject());
            // This has to be read here, inside the same Update: the handle still finds the object
            // until the frame ends, while IsDestroying is already true. Once Step has returned,
            // the handle is empty and the state can no longer be seen.
            gStillFoundAfterDestroy = self.Get() == &gameObject() && gameObject().IsDestroying();
        }
    }
    std::int64_t destroyOnFrame = 2;
};

// Has no Update of its own, so its type's update flag must stay false; the Start note shows that
// the component is alive all the same.
class NoUpdate : public Component {
public:
    void Start() override { Note(*this, "Start"); }
};
class OnlyLate : public Component {
public:
    void LateUpdate() override { Note(*this, "LateUpdate"); }
};
// Inherits Recorder's Update without overriding it: it must still be dispatched.
class DerivedRecorder : public Recorder {};

// Fixed steps are counted instead of noted, because about fifty notes would bury the two pause
// notes the test looks for in the journal.
class Physics : public Component {
public:
    void FixedUpdate() override { ++steps; }
    void OnApplicationPause(bool paused) override { Note(*this, paused ? "Pause" : "Resume"); }
    int steps = 0;
};

class LifecycleTest : public ::testing::Test {
protected:
    // gtest builds a new fixture, and so a new World, for each test, but the journal is shared by
    // all of them. Without this, notes left by one test would show up in the next one's first
    // Drain.
    void SetUp() override { coretest::Journal().clear(); }
    World world;
};

TEST_F(LifecycleTest, ActiveObjectAwakesAtOnceAndStartsBeforeItsFirstUpdate) {
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Recorder>();
    GameObject::Create("B")->AddComponent<Recorder>();
    // Drained before any Step, which proves that Awake and OnEnable ran inside AddComponent. A
    // gets both before B exists.
    EXPECT_EQ(Drain(), "A.Awake A.OnEnable B.Awake B.OnEnable");
    world.Step(kFrame);
    // The phases run across all objects: both Starts come before either Update, and both Updates
    // before either LateUpdate. Within a phase, objects keep their creation order.
    EXPECT_EQ(Drain(), "A.Start B.Start A.Update B.Update A.LateUpdate B.LateUpdate");
    world.Step(kFrame);
    EXPECT_EQ(Drain(), "A.Update B.Update A.LateUpdate B.LateUpdate");
}

TEST_F(LifecycleTest, FrameRunsStartUpdateDelayedCallsRoutinesThenLateUpdate) {
    GameObject::Create("P")->AddComponent<FrameOrderProbe>();
    world.Step(kFrame);
    EXPECT_EQ(Drain(), "P.Start P.Update P.Tick P.Routine P.LateUpdate");
}

TEST_F(LifecycleTest, InactiveObjectGetsNothingUntilActivated) {
    GameObject* root = GameObject::Create("Root");
    root->SetActive(false);
    root->AddComponent<Recorder>();
    GameObject* child = GameObject::Create("Child", root);  // active itself, inactive in the hierarchy
    child->AddComponent<Recorder>();
    coretest::StepFrames(world, 3);
    EXPECT_EQ(Drain(), "");

    root->SetActive(true);
    // The callbacks run inside SetActive, before it returns. The parent gets Awake and OnEnable
    // first, then the child, whose own active flag was true all along.
    EXPECT_EQ(Drain(), "Root.Awake Root.OnEnable Child.Awake Child.OnEnable");
    world.Step(kFrame);
    EXPECT_EQ(Drain(), "Root.Start Child.Start Root.Update Child.Update Root.LateUpdate Child.LateUpdate");

    // A second activation does not awake or start again.
    root->SetActive(false);
    // The child is told too, although only the root was switched off: what counts is being active
    // in the hierarchy.
    EXPECT_EQ(Drain(), "Root.OnDisable Child.OnDisable");
    world.Step(kFrame);
    EXPECT_EQ(Drain(), "");
    root->SetActive(true);
    world.Step(kFrame);
    EXPECT_EQ(Drain(), "Root.OnEnable Child.OnEnable Root.Update Child.Update Root.LateUpdate Child.LateUpdate");
}

TEST_F(LifecycleTest, DeactivatedBeforeStartStartsOnlyOnceActiveAgain) {
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Recorder>();
    a->SetActive(false);
    world.Step(kFrame);
    // Start was still pending when the object was switched off, and this frame skips it without
    // dropping it.
    EXPECT_EQ(Drain(), "A.Awake A.OnEnable A.OnDisable");
    a->SetActive(true);
    world.Step(kFrame);
    // OnEnable comes a second time but Awake does not, and the pending Start runs in the next
    // frame, ahead of Update.
    EXPECT_EQ(Drain(), "A.OnEnable A.Start A.Update A.LateUpdate");
}

TEST_F(LifecycleTest, SetEnabledTogglesCallbacksAndUpdates) {
    GameObject* a = GameObject::Create("A");
    auto* r = a->AddComponent<Recorder>();
    world.Step(kFrame);
    Drain();

    r->SetEnabled(false);
    EXPECT_FALSE(r->isActiveAndEnabled());
    world.Step(kFrame);
    EXPECT_EQ(Drain(), "A.OnDisable");
    r->SetEnabled(false);  // no change, no callback
    r->SetEnabled(true);
    world.Step(kFrame);
    // A single OnEnable answers the two calls above, and Start does not return, since it already
    // ran in the first frame.
    EXPECT_EQ(Drain(), "A.OnEnable A.Update A.LateUpdate");

    // A component disabled while its object is inactive stays quiet when the object comes back.
    a->SetActive(false);
    r->SetEnabled(false);
    a->SetActive(true);
    world.Step(kFrame);
    // The one OnDisable comes from SetActive(false). Disabling the component afterwards adds no
    // second one, because it was already out of action.
    EXPECT_EQ(Drain(), "A.OnDisable");
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    GameObject::Create("S")->AddComponent<Spawner>();
    world.Step(kFrame);
    EXPECT_EQ(Drain(), "");
    world.Step(kFrame);
    // In frame 2 the new Recorder gets Awake and OnEnable at once, in the middle of the Update
    // phase, but no Update or LateUpdate in that frame. A component is not updated before its
    // Start, which waits for frame 3.
    EXPECT_EQ(Drain(), "S.Awake S.OnEnable");
    world.Step(kFrame);
    EXPECT_EQ(Drain(), "S.Start S.Update S.LateUpdate");
}

TEST_F(LifecycleTest, OnlyOverriddenPerFrameCallbacksAreDispatched) {
    // The flags belong to the type, so they can be checked before any instance exists.
    EXPECT_FALSE(TypeRegistry::Of<NoUpdate>().callbacks.update);
    EXPECT_FALSE(TypeRegistry::Of<OnlyLate>().callbacks.update);
    EXPECT_TRUE(TypeRegistry::Of<OnlyLate>().callbacks.lateUpdate);
    EXPECT_TRUE(TypeRegistry::Of<DerivedRecorder>().callbacks.update);

    GameObject* o = GameObject::Create("O");
    o->AddComponent<NoUpdate>();
    o->AddComponent<OnlyLate>();
    GameObject::Create("D")->AddComponent<DerivedRecorder>();
    Drain();
    world.Step(kFrame);
    EXPECT_EQ(Drain(), "O.Start D.Start D.Update O.LateUpdate D.LateUpdate");
}

TEST_F(LifecycleTest, FixedUpdateRunsOnGameTimeAndPauseReachesActiveComponents) {
    auto* physics = GameObject::Create("Ph")->AddComponent<Physics>();
    GameObject* off = GameObject::Create("Off");
    off->AddComponent<Physics>();
    off->SetActive(false);
    coretest::StepFrames(world, 60);  // one second: 50 fixed steps of 0.02 s
    // The tolerance of one step allows for rounding: sixty frame lengths and fifty fixed steps,
    // summed as floating point, need not meet exactly.
    EXPECT_NEAR(physics->steps, 50, 1);
    Time::SetTimeScale(0.0f);
    int before = physics->steps;
    coretest::StepFrames(world, 60);
    // With the time scale at zero, sixty more frames add no game time and therefore no fixed step.
    EXPECT_EQ(physics->steps, before);
    Time::SetTimeScale(1.0f);

    world.SetPaused(true);
    EXPECT_TRUE(world.IsPaused());
    world.SetPaused(false);
    // Off holds the same component but is inactive, so it gets neither call and adds no notes.
    EXPECT_EQ(Drain(), "Ph.Pause Ph.Resume");
}

TEST_F(LifecycleTest, DestroyDuringUpdateIsDeferredToTheEndOfTheFrame) {
    GameObject* doomed = GameObject::Create("Doomed");
    doomed->AddComponent<SelfDestroyer>();
    gStillFoundAfterDestroy = false;
    doomed->AddComponent<Recorder>();  // after the destroyer in the update list
    Ref<GameObject> handle(doomed);
    Ref<Recorder> recorder(doomed->GetComponent<Recorder>());
    world.Step(kFrame);
    Drain();

    world.Step(kFrame);  // frame 2: destroyed in the first component's Update
    EXPECT_TRUE(gStillFoundAfterDestroy);
    // The single Update note is the SelfDestroyer's. The Recorder's Update and LateUpdate are
    // missing, so a marked object gets no more frame callbacks in the frame it is destroyed in;
    // its OnDisable and OnDestroy run before Step returns.
    EXPECT_EQ(Drain(), "Doomed.Update Doomed.OnDisable Doomed.OnDestroy");
    EXPECT_FALSE(handle);
    EXPECT_FALSE(recorder);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(GameObject::Find("Doomed"), nullptr);
    world.Step(kFrame);
    EXPECT_EQ(Drain(), "");
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    GameObject* o = GameObject::Create("O");
    auto* r = o->AddComponent<Recorder>();
    world.Step(kFrame);
    Drain();
    Object::Destroy(r);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);  // gone for searches at once
    world.Step(kFrame);
    // Both callbacks wait for the next Step, although GetComponent stopped finding the component
    // at once. No Update comes before them.
    EXPECT_EQ(Drain(), "O.OnDisable O.OnDestroy");
    EXPECT_TRUE(o->components().empty());
    EXPECT_EQ(GameObject::Find("O"), o);
}

TEST_F(LifecycleTest, DestroyingAParentDestroysItsChildren) {
    GameObject* parent = GameObject::Create("P");
    parent->AddComponent<Recorder>();
    GameObject* child = GameObject::Create("C", parent);
    child->AddComponent<Recorder>();
    GameObject* hidden = GameObject::Create("H", child);
    hidden->SetActive(false);
    hidden->AddComponent<Recorder>();  // never awoken: gets no OnDestroy
    Ref<GameObject> childRef(child), hiddenRef(hidden);
    world.Step(kFrame);
    Drain();

    Object::Destroy(parent);
    // The mark spreads to the children inside Destroy itself, before any Step.
    EXPECT_TRUE(child->IsDestroying());
    world.Step(kFrame);
    // Parents go before children, each with OnDisable followed by OnDestroy.
    EXPECT_EQ(Drain(), "P.OnDisable P.OnDestroy C.OnDisable C.OnDestroy");
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(hiddenRef);
    EXPECT_EQ(world.ActiveScene().RootCount(), 0u);
}

TEST_F(LifecycleTest, DestroyWithDelayWaitsForGameTime) {
    GameObject* o = GameObject::Create("O");
    Ref<GameObject> handle(o);
    Object::Destroy(o, 0.5f);
    coretest::StepFrames(world, 25);  // 0.42 s
    EXPECT_TRUE(handle);
    // A delayed destruction does not mark the object until its time comes, so it counts as fully
    // alive until then.
    EXPECT_FALSE(o->IsDestroying());

    Time::SetTimeScale(0.0f);
    coretest::StepFrames(world, 60);
    // Sixty frames at scale zero are a full second of real time, well past the delay of 0.5 s, yet
    // the object stays: the delay runs on game time.
    EXPECT_TRUE(handle);

    Time::SetTimeScale(1.0f);
    coretest::StepFrames(world, 6);  // 0.52 s
    EXPECT_FALSE(handle);
}

TEST_F(LifecycleTest, StaleHandleStaysEmptyWhenItsSlotIsReused) {
    GameObject* first = GameObject::Create("First");
    Ref<GameObject> stale(first);
    // The id is copied while the object exists, since the pointer must not be followed after the
    // Step below.
    ObjectId oldId = first->Id();
    Object::Destroy(first);
    world.Step(kFrame);
    GameObject* second = GameObject::Create("Second");
    EXPECT_EQ(second->Id().index, oldId.index);  // the slot is reused...
    EXPECT_FALSE(stale);                          // ...but the old handle does not see the new object
    EXPECT_EQ(Object::Lookup(oldId), nullptr);
    EXPECT_EQ(Ref<GameObject>(second).Get(), second);
    EXPECT_FALSE(Ref<GameObject>());
}

TEST_F(LifecycleTest, ShutdownRunsOnDisableAndOnDestroyOfEveryObject) {
    {
        // The newest World becomes the current one, so the objects created in this block belong to
        // it and not to the fixture's world.
        World inner;
        GameObject::Create("Live")->AddComponent<Recorder>();
        GameObject* kept = GameObject::Create("Kept");
        kept->AddComponent<Recorder>();
        kept->DontDestroyOnLoad();
        inner.Step(kFrame);
        Drain();
    }
    // The notes come from the inner world's destructor. DontDestroyOnLoad carries Kept across
    // scene switches but does not spare it when the world itself goes.
    EXPECT_EQ(Drain(), "Live.OnDisable Live.OnDestroy Kept.OnDisable Kept.OnDestroy");
    EXPECT_EQ(&World::Current(), &world);  // the outer world is current again
}

}  // namespace
}  // namespace engine
