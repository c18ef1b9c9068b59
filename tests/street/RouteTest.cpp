// Targets on fixture routes: shown on their Spawn point, escaping at the end of the route, running for the last
// point after a shot, and failing the mission with Timing when killed where the last point forbids it.
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/gameplay/TargetActionData.h"
#include "game/gameplay/TargetCamScript.h"
#include "tests/street/StreetFixture.h"

namespace street {
namespace {

// Measures distance on the ground plane only: y is dropped, so a person's height above the ground
// does not count. From (0, 0, 0) to (3, 5, 4) it gives 5.
float Flat(glm::vec3 a, glm::vec3 b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

// The route is followed frame by frame. The first frame binds the target and passes over the
// broken point, the second plays the Spawn, and 1.2 s later the one-second Wait is over and the
// second Spawn has moved the person.
TEST_F(StreetTest, TargetIsHiddenUntilItsSpawnPointAndShownOnIt) {
    Level level;
    // A broken first point (no record: logged and passed over) holds the Spawn back by one frame.
    RoutePoint broken{Action::Walk, {9, 0, 9}};
    broken.hasData = false;
    level.targets = {{1, {broken, {Action::Spawn, {4, 0, 3}}, {Action::Wait, {4, 0, 3}, 1.0f}, {Action::Spawn, {-5, 0, 2}},
                          {Action::Wait, {0, 0, 0}, 100.0f}}}};
    engine::LogCapture log;
    Open(level);
    EXPECT_TRUE(engine::GameObject::FindGameObjectsWithTag("Target").empty());
    Wait(1.0 / 60);
    // Bound, and still hidden: no tag search finds it before its Spawn point.
    game::TargetScript* target = Target(0);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(Person(0), nullptr);
    EXPECT_FALSE(Person(0)->gameObject().activeSelf());
    EXPECT_TRUE(engine::GameObject::FindGameObjectsWithTag("Target").empty());
    // A hidden target already counts as alive, although no tag search finds it yet.
    EXPECT_EQ(State()["targetsAlive"], 1);
    EXPECT_TRUE(log.Contains("Level/Target0: route point 0 has no TargetActionData; skipped"));

    Wait(1.0 / 60);
    engine::GameObject* person = &Person(0)->gameObject();
    EXPECT_TRUE(person->activeSelf());
    EXPECT_EQ(engine::GameObject::FindGameObjectWithTag("Target"), person);
    EXPECT_NEAR(Flat(person->transform().position(), {4, 0, 3}), 0.0f, 0.05f);
    // A later Spawn point moves the target there.
    Wait(1.2);
    EXPECT_NEAR(Flat(person->transform().position(), {-5, 0, 2}), 0.0f, 0.05f);
    // The index stands one past the point being played. With five points, 5 means the last one
    // (index 4) has been taken up, and its 100 s Wait keeps InAction true.
    EXPECT_EQ(target->NextActionIndex, 5);
    EXPECT_TRUE(target->InAction);
}

TEST_F(StreetTest, TargetAtTheEndOfItsRouteEscapesAndIsRemoved) {
    struct Case {
        const char* name;
        std::vector<RoutePoint> route;
        double stillThereAt;  // seconds of play at which the target has not escaped yet
        double goneBy;
    };
    const glm::vec3 a{0, 0, 0}, b{4.5f, 0, 0};
    // The limits bracket the expected time: 4.5 units take 3.0 s at a walk and 1.25 s at a run.
    // The margin after it leaves room for starting, stopping and the frame that finds the route
    // used up.
    const Case cases[] = {
        {"a lone spawn", {{Action::Spawn, a}}, 0.0, 0.1},
        {"a wait", {{Action::Spawn, a}, {Action::Wait, a, 2.0f}}, 1.9, 2.2},
        {"a walk of 4.5 units at 1.5 units/s", {{Action::Spawn, a}, {Action::Walk, b}}, 2.5, 5.0},
        {"a run of 4.5 units at 3.6 units/s", {{Action::Spawn, a}, {Action::Run, b}}, 1.0, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level level;
        level.targets = {{2, c.route}};
        Open(level);
        // The extra frame is the one that binds the target. For the lone spawn it is the only
        // frame played here, so the person must exist and not yet have escaped.
        Wait(1.0 / 60 + c.stillThereAt);
        ASSERT_NE(Person(0), nullptr);
        EXPECT_FALSE(Target(0)->TargetEscaped);
        EXPECT_TRUE(Failure().is_null());
        EXPECT_EQ(State()["targetsAlive"], 1);
        Wait(c.goneBy - c.stillThereAt);
        EXPECT_TRUE(Target(0)->TargetEscaped);
        EXPECT_EQ(Person(0), nullptr) << "the person is destroyed";
        // Only the person goes. The TargetScript sits on the level's own object, so it can still
        // be asked after the escape, and its reference to the person then reads as empty.
        EXPECT_FALSE(Target(0)->TargetObj);
        EXPECT_TRUE(engine::GameObject::FindGameObjectsWithTag("Target").empty());
        auto state = State();
        EXPECT_EQ(state["failure"], "Escaped");
        EXPECT_EQ(state["targetsEscaped"], 1);
        EXPECT_EQ(state["targetsAlive"], 0);
        // Clearing the recorded failure makes a second report visible, since it would fill the
        // field again within the next second.
        PlayScreen()->LastFailure.reset();
        Wait(1.0);
        EXPECT_TRUE(Failure().is_null()) << "an escape is reported once";
    }
}

// The checks fall inside each leg. The walk of 8 units lasts about 5.3 s, so 1 s is mid-walk and 7
// s is mid-run; the run of 12 units needs about 3.3 s more, so by 12 s the target waits.
TEST_F(StreetTest, WalkAndRunUseTheirSpeedsAndLocomotion) {
    Level level;
    level.targets = {{0, {{Action::Spawn, {0, 0, 0}}, {Action::Walk, {8, 0, 0}}, {Action::Run, {8, 0, 12}},
                          {Action::Wait, {0, 0, 0}, 100.0f}}}};
    Open(level);
    Wait(1.0);
    // These pointers are kept across the waits below, which holds only because the final 100 s
    // Wait keeps the person from escaping and being destroyed.
    auto* agent = Person(0)->gameObject().GetComponent<engine::NavMeshAgent>();
    auto* animator = Person(0)->AnimatorC.Get();
    ASSERT_NE(agent, nullptr);
    ASSERT_NE(animator, nullptr);
    EXPECT_FLOAT_EQ(agent->speed, 1.5f);
    EXPECT_TRUE(animator->GetBool("Walk"));
    EXPECT_FALSE(animator->GetBool("Escape"));
    Wait(6.0);  // 8 units at 1.5 units/s
    EXPECT_FLOAT_EQ(agent->speed, 3.6f);
    EXPECT_FALSE(animator->GetBool("Walk"));
    EXPECT_TRUE(animator->GetBool("Escape"));
    Wait(5.0);
    // The Wait point lies at the origin, yet the target must stay where the run ended: a Wait does
    // not move it to the point's own position. The tolerance allows for stopping a little short.
    EXPECT_NEAR(Flat(Person(0)->transform().position(), {8, 0, 12}), 0.0f, 0.4f);
    EXPECT_FALSE(animator->GetBool("Walk")) << "waiting stands idle";
    EXPECT_FALSE(animator->GetBool("Escape"));
    EXPECT_FLOAT_EQ(agent->speed, 3.6f) << "idle leaves the speed";
}

TEST_F(StreetTest, ShotDuringAWaitSendsTheTargetRunningAndItEscapesWhenTheWaitFallsDue) {
    Level level;
    const glm::vec3 far{0, 0, 25};
    level.targets = {{1, {{Action::Spawn, {0, 0, 0}}, {Action::Wait, {0, 0, 0}, 3.0f}, {Action::Walk, far}}}};
    Open(level);
    Wait(1.0);
    ASSERT_TRUE(Target(0)->InAction);
    AlarmTargets();  // the shot
    Wait(0.5);
    auto* agent = Person(0)->gameObject().GetComponent<engine::NavMeshAgent>();
    EXPECT_FLOAT_EQ(agent->speed, 3.6f) << "it runs for its last point at once";
    // The route was written with Walk for this point, so reading Run here shows that the alarm
    // changes the stored record and not just the current movement.
    EXPECT_EQ(Target(0)->Route.back()->GetComponent<game::TargetActionData>()->Type, Action::Run)
        << "the last point's record now says Run";
    Wait(1.4);  // 2.9 s into play: the wait is not yet over
    ASSERT_NE(Person(0), nullptr);
    EXPECT_FALSE(Target(0)->TargetEscaped);
    // The position has to be read before the escape, because the person is destroyed with it.
    // About 1.9 s of running at 3.6 units/s covers some 7 of the 25 units, so well over 10 remain.
    glm::vec3 at = Person(0)->transform().position();
    Wait(0.2);  // the wait's pending end falls due, ending the run wherever it is
    EXPECT_TRUE(Target(0)->TargetEscaped);
    EXPECT_EQ(Failure(), "Escaped");
    EXPECT_GT(Flat(at, far), 10.0f) << "escaped long before reaching its last point";
}

TEST_F(StreetTest, SpeakHoldsTheTargetUntilAShot) {
    Level level;
    // The Speak point is set 6 units from the Spawn so that staying put and going to the point can
    // be told apart.
    const glm::vec3 speakAt{6, 0, 0};
    level.targets = {{0, {{Action::Spawn, {0, 0, 0}}, {Action::Speak, speakAt}}}};
    Open(level);
    Wait(10.0);
    ASSERT_NE(Person(0), nullptr);
    EXPECT_TRUE(Target(0)->InAction);
    EXPECT_FALSE(Target(0)->IsWalking);
    EXPECT_NEAR(Flat(Person(0)->transform().position(), {0, 0, 0}), 0.0f, 0.05f) << "speaking stays put";
    AlarmTargets();
    Wait(4.0);  // 6 units at 3.6 units/s, then one frame to find the route used up
    EXPECT_TRUE(Target(0)->TargetEscaped);
    EXPECT_EQ(Failure(), "Escaped");
}

TEST_F(StreetTest, KillWhereTheLastPointForbidsDeathFailsWithTiming) {
    // A shot raises the alarm after its hit: a target it kills keeps the record it died in. One it only wounds
    // runs for its last point, and from then on that point's record is the one read.
    struct Case {
        bool lastCanDie;
        bool waitCanDie;
        bool woundedFirst;  // an earlier shot sent it running before the kill
        nlohmann::json failure;
    };
    const Case cases[] = {
        {false, true, true, "Timing"},  // running for a last point that forbids death
        {true, false, true, nullptr},   // the wait it was shot in no longer counts
        {true, true, true, nullptr},
        {true, false, false, "Timing"},  // killed outright in the wait that forbids it
        {false, true, false, nullptr},   // killed outright in a wait that allows it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "last CanDie " << c.lastCanDie << ", wait CanDie " << c.waitCanDie
                                          << ", wounded first " << c.woundedFirst);
        Level level;
        level.targets = {{0, {{Action::Spawn, {0, 0, 0}}, {Action::Wait, {0, 0, 0}, 100.0f, c.waitCanDie},
                              {Action::Walk, {0, 0, 20}, 0.0f, c.lastCanDie}}}};
        Open(level, 30);
        SetDamage(40);
        Wait(1.0);
        if (c.woundedFirst) AlarmTargets();
        Person(0)->Hit(false, false);
        ASSERT_TRUE(Person(0)->IsDead);
        AlarmTargets();  // the killing shot's own alarm
        Wait(0.1);
        EXPECT_EQ(Failure(), c.failure);
        EXPECT_EQ(State()["targetsAlive"], 0);
        EXPECT_FALSE(Target(0)->TargetEscaped) << "a dead target's route stops";
        // Reported once: a report made again would show after the play screen forgets the first.
        PlayScreen()->LastFailure.reset();
        Wait(30.0);
        EXPECT_FALSE(Target(0)->TargetEscaped);
        EXPECT_TRUE(Failure().is_null());
    }
}

TEST_F(StreetTest, AnEscapedTargetIsNeverCheckedForTiming) {
    Level level;
    level.targets = {{0, {{Action::Spawn, {0, 0, 0}}, {Action::Wait, {0, 0, 0}, 0.5f, false}}}};
    Open(level);
    Wait(1.0);
    ASSERT_TRUE(Target(0)->TargetEscaped);
    // Guards the test's premise: the record still held forbids death, so a timing check made after
    // the escape would have something to report.
    EXPECT_EQ(Target(0)->actionData->CanDie, false);
    AlarmTargets();  // a shot after the escape
    Wait(1.0);
    EXPECT_EQ(Failure(), "Escaped");
}

TEST_F(StreetTest, AnEmptyRouteIsUsedUpAtOnceAndAShotOnItDoesNoHarm) {
    Level level;
    // The second target keeps the street in play. After the alarm it needs about 5.6 s for its 20
    // units, so it is still alive at the final count one second later.
    level.targets = {{0, {}}, {1, {{Action::Spawn, {0, 0, 0}}, {Action::Wait, {0, 0, 0}, 100.0f}, {Action::Walk, {0, 0, 20}}}}};
    Open(level);
    Wait(2.0 / 60);
    EXPECT_TRUE(Target(0)->TargetEscaped);
    EXPECT_FALSE(Target(1)->TargetEscaped);
    AlarmTargets();
    EXPECT_EQ(Target(0)->NextActionIndex, 0) << "no last point to run for";
    Wait(1.0);
    auto state = State();
    EXPECT_EQ(state["targetsEscaped"], 1);
    EXPECT_EQ(state["targetsAlive"], 1);
}

TEST_F(StreetTest, TargetCameraLooksAtTheFirstTargetAndTurnsToTheNextWhenItEscapes) {
    Level level;
    level.targets = {{0, {{Action::Spawn, {2, 0, 0}}, {Action::Wait, {2, 0, 0}, 1.0f}}},
                     {1, {{Action::Spawn, {-3, 0, 5}}, {Action::Wait, {-3, 0, 5}, 100.0f}}}};
    Open(level);
    auto* cam = engine::FindObjectOfType<game::TargetCamScript>();
    ASSERT_NE(cam, nullptr);
    Wait(3.0 / 60);
    ASSERT_EQ(cam->Target.Get(), &Person(0)->gameObject());
    engine::Transform& face = Person(0)->transform();
    // The camera's place is given in the target's own space: 1 unit up and 2.3 units ahead along
    // its z axis, so it follows the way the person faces.
    EXPECT_NEAR(glm::distance(cam->transform().position(), face.TransformPoint({0, 1, 2.3f})), 0.0f, 1e-3f);
    // Looking back at the face: its forward points at the target.
    glm::vec3 toTarget = glm::normalize(face.position() + glm::vec3(0, 1, 0) - cam->transform().position());
    // Both vectors have length one, so the dot product is the cosine of the angle between them;
    // 0.99 allows about 8 degrees.
    EXPECT_GT(glm::dot(cam->transform().forward(), toTarget), 0.99f);
    Wait(1.2);
    ASSERT_TRUE(Target(0)->TargetEscaped);
    EXPECT_EQ(cam->Target.Get(), &Person(1)->gameObject());
    // The camera's position is checked one frame after its Target has changed, which gives it a
    // frame to move to the new person.
    Wait(1.0 / 60);
    EXPECT_NEAR(glm::distance(cam->transform().position(), Person(1)->transform().TransformPoint({0, 1, 2.3f})), 0.0f,
                1e-3f);
}

}  // namespace
}  // namespace street
