// The person's animator on its four bool parameters, controllers read from JSON, and the baked pose as a
// mesh collider.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/Animator.h"
#include "engine/anim/GltfRig.h"
#include "engine/anim/Humanoid.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

// Steps a small world by hand at sixty frames a second and watches what the animator does with its
// bool parameters, its controller and its rig. The fixture gives each of its tests a fresh person
// with the shared humanoid controller and rig; a test sets parameters, runs some frames and reads
// the state, because changes are looked at after stepping. Further tests parse controllers from
// text, cast rays at a collider baked from the pose, and load an animator from a scratch assets
// folder. Time scale and assets root are global, so the tests that change them put them back.
constexpr double kFrame = 1.0 / 60.0;

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The component types are registered before any object is made; the collider test adds a
        // physics component to the same person.
        RegisterAnimTypes();
        RegisterPhysicsTypes();
        GameObject* person = GameObject::Create("Person");
        animator = person->AddComponent<Animator>();
        animator->SetController(Humanoid::SharedController());
        animator->SetRig(Humanoid::SharedRig());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    // The world is a member, so it exists before SetUp creates the person and outlives the test
    // body. The animator belongs to its object in that world and the pointer is only borrowed.
    World world;
    Animator* animator = nullptr;
};

// One person goes through all rows, so each row starts in the state the previous one ended in.
// Reordering rows changes which transitions are tested: the last two only prove something because
// the person has already fallen.
TEST_F(AnimatorTest, PersonStatesFollowTheFourParameters) {
    ASSERT_NE(animator->controller(), nullptr);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");

    struct Step {
        bool walk, escape, deathF, deathB;
        const char* state;
    };
    // One row per change of parameters, in the order the gameplay makes them.
    const Step steps[] = {
        {true, false, false, false, "Walk"},    // WalkAnim
        {false, true, false, false, "Run"},     // RunForestRun: Escape set, Walk cleared
        {true, false, false, false, "Walk"},
        {false, false, false, false, "Idle"},   // ActivateIdleState
        {false, true, false, false, "Run"},     // straight from idle to run
        {true, true, false, false, "Run"},      // running wins over walking
        {false, false, false, false, "Idle"},
        {true, false, false, true, "FallBackward"},  // shot from the front while walking
        {false, true, false, true, "FallBackward"},  // a dead person stays fallen whatever the gait flags
        {false, false, false, true, "FallBackward"},
    };
    for (const Step& s : steps) {
        animator->SetBool("Escape", s.escape);
        animator->SetBool("Walk", s.walk);
        animator->SetBool("DeathF", s.deathF);
        animator->SetBool("DeathB", s.deathB);
        // Thirty frames are half a second, which lets a transition finish before the next row
        // changes the parameters.
        Frames(30);
        EXPECT_EQ(animator->CurrentStateName(), s.state)
            << "Walk " << s.walk << " Escape " << s.escape << " DeathF " << s.deathF << " DeathB " << s.deathB;
    }
    // The parameters keep what the last row set, even though the fallen state no longer reacts to
    // the gait flags.
    EXPECT_TRUE(animator->GetBool("DeathB"));
    EXPECT_FALSE(animator->GetBool("Walk"));
}

TEST_F(AnimatorTest, ForwardFallWinsFromARunAndCrossFades) {
    animator->SetBool("Escape", true);
    Frames(30);
    ASSERT_EQ(animator->CurrentStateName(), "Run");
    animator->SetBool("DeathF", true);
    Frames(1);
    // The target counts as the current state from the first frame of the fade, so the name has
    // changed while IsInTransition is still true. Eleven frames after the change, about 0.18
    // seconds, the fade must be over.
    EXPECT_EQ(animator->CurrentStateName(), "FallForward");
    EXPECT_TRUE(animator->IsInTransition());
    Frames(10);
    EXPECT_FALSE(animator->IsInTransition());
}

TEST_F(AnimatorTest, RunsOnGameTime) {
    animator->SetBool("Walk", true);
    Frames(10);
    float t = animator->CurrentStateTime();
    EXPECT_GT(t, 0.0f);
    Time::SetTimeScale(0);
    Frames(30);
    // Exact equality is intended: with a time scale of zero the thirty frames must add nothing at
    // all to the state's time.
    EXPECT_EQ(animator->CurrentStateTime(), t);
    // The scale is global and would otherwise stay at zero for later tests in the same process.
    Time::SetTimeScale(1);
    Frames(1);
    EXPECT_GT(animator->CurrentStateTime(), t);
}

TEST_F(AnimatorTest, UnknownParameterIsLoggedAndIgnored) {
    LogCapture log;
    animator->SetBool("Jump", true);
    EXPECT_TRUE(log.Contains("no parameter named \"Jump\""));
    // Reading an unknown parameter gives false, so the rejected SetBool must not have created it.
    EXPECT_FALSE(animator->GetBool("Jump"));
}

TEST(AnimatorControllerTest, BrokenControllersAreReported) {
    LogCapture log;
    EXPECT_EQ(AnimatorController::FromText("{ not json", "broken"), nullptr);
    EXPECT_TRUE(log.Contains("broken: not valid JSON"));
    EXPECT_EQ(AnimatorController::FromText(R"({"states": []})", "empty"), nullptr);
    EXPECT_TRUE(log.Contains("empty: no states"));

    // Bad transitions are left out, the rest stands.
    auto c = AnimatorController::FromText(R"({
        "parameters": [ { "name": "Go", "type": "bool" } ],
        "states": [ { "name": "A" }, { "name": "B" } ],
        "transitions": [
          { "from": "A", "to": "Nowhere" },
          { "from": "A", "to": "B", "conditions": [ { "parameter": "Fly" } ] },
          { "from": "A", "to": "B", "conditions": [ { "parameter": "Go", "value": true } ] } ] })",
                                          "partial");
    ASSERT_NE(c, nullptr);
    // Of three transitions, the first names a missing state and the second a missing parameter;
    // only the one on "Go" remains. Dropping just the bad condition would be wrong, as it would
    // leave a transition from A to B that needs nothing.
    EXPECT_EQ(c->transitions.size(), 1u);
    EXPECT_TRUE(log.Contains("\"Nowhere\""));
    EXPECT_TRUE(log.Contains("unknown parameter \"Fly\""));
}

TEST_F(AnimatorTest, BakedPoseColliderIsHitWhereTheBodyIs) {
    GameObject* body = GameObject::Create("Body", &animator->gameObject());
    body->layer = Layers::kShootable;
    auto* collider = body->AddComponent<MeshCollider>();
    // Moving the person off the origin makes the rays below fail if the baked shape ignored the
    // object's place in the world.
    animator->gameObject().transform().SetPosition({10, 0, 0});
    const int shootable = LayerMask::GetMask({"Shootable"});
    // One frame poses the skeleton before the first bake.
    Frames(1);

    ASSERT_TRUE(animator->BakeInto(*collider));
    RaycastHit hit;
    // Standing: a level ray at chest height meets the front of the chest; one beside the body misses.
    ASSERT_TRUE(Physics::Raycast({10, 1.3f, -10}, {0, 0, 1}, hit, 100, shootable));
    // The ray travels towards positive z from -10, so it stops at the side of the chest that faces
    // negative z, about 0.11 from the body's centre line.
    EXPECT_NEAR(hit.point.z, -0.11f, 0.02f);
    EXPECT_EQ(hit.gameObject(), body);
    EXPECT_FALSE(Physics::Raycast({10.6f, 1.3f, -10}, {0, 0, 1}, hit, 100, shootable));
    // The head is above the head line.
    ASSERT_TRUE(Physics::Raycast({10, 1.75f, -10}, {0, 0, 1}, hit, 100, shootable));
    // The hit is in world space, while the head line is a height in the body's own space, hence
    // the conversion.
    EXPECT_GT(body->transform().InverseTransformPoint(hit.point).y, Humanoid::kHeadBottom);

    // Fallen forward: the chest is now low and ahead of the feet. The old shape holds until a new bake.
    animator->SetBool("DeathF", true);
    Frames(90);
    // After 90 frames, one and a half seconds, the person lies on the ground, yet the ray at 1.3
    // still hits: the collider keeps the standing shape until BakeInto is called. Code that shoots
    // at a moving person has to bake first.
    EXPECT_TRUE(Physics::Raycast({10, 1.3f, -10}, {0, 0, 1}, hit, 100, shootable));
    ASSERT_TRUE(animator->BakeInto(*collider));
    EXPECT_FALSE(Physics::Raycast({10, 1.3f, -10}, {0, 0, 1}, hit, 100, shootable));
    // This ray comes straight down from a height of 5, at 0.35 in front of the feet, and must land
    // lower than 0.35.
    ASSERT_TRUE(Physics::Raycast({10, 5, 0.35f}, {0, -1, 0}, hit, 100, shootable));
    EXPECT_LT(hit.point.y, 0.35f);
    // Beside it, past the reach of the arms spread on the ground, nothing.
    EXPECT_FALSE(Physics::Raycast({11.2f, 5, 0.35f}, {0, -1, 0}, hit, 100, shootable));
}

}  // namespace

namespace {

/// A scratch assets folder holding a person template whose animator names its controller and rig by path.
TEST(AnimatorAssetsTest, TemplateAnimatorLoadsItsControllerAndGltfRig) {
    RegisterAnimTypes();
    std::string pattern = (std::filesystem::temp_directory_path() / "longshot-anim-XXXXXX").string();
    // mkdtemp writes the unique name over the six X characters, so it needs the string's own
    // writable buffer, and the pattern holds the real path afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // The former root is kept so that it can be restored once the scratch folder is done with.
    std::filesystem::path root = pattern, previous = Resources::AssetsRoot();
    std::filesystem::create_directories(root / "Resources/People");
    std::filesystem::create_directories(root / "Models");
    // Saving the shared rig and loading it through the template makes a round trip, which is why
    // the clip and vertex counts further down are compared with the same shared rig.
    ASSERT_TRUE(GltfRig::Save(*Humanoid::SharedRig(), root / "Models/person.gltf"));
    std::ofstream(root / "Resources/People/controller.json") << R"({
        "parameters": [ { "name": "Walk", "type": "bool" } ],
        "states": [ { "name": "Idle", "clip": "idle" }, { "name": "Walk", "clip": "walk" } ],
        "transitions": [ { "from": "Idle", "to": "Walk", "duration": 0, "conditions": [ { "parameter": "Walk" } ] } ] })";
    std::ofstream(root / "Resources/People/person.json") << R"({ "name": "Person", "components": [
        { "type": "Animator", "controller": "People/controller", "rig": "Models/person.gltf" } ] })";
    Resources::SetAssetsRoot(root);
    // Resources cached under the former root must not answer for paths in the new one. The cache
    // is cleared again at the end for the same reason in the other direction.
    Resources::ClearCache();
    {
        // The inner block ends the world, and with it the person, before the root changes back and
        // the files are removed.
        World world;
        auto tmpl = Resources::LoadTemplate("People/person");
        ASSERT_NE(tmpl, nullptr);
        GameObject* person = Instantiate(*tmpl);
        auto* animator = person->GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        ASSERT_NE(animator->controller(), nullptr);
        ASSERT_NE(animator->rig(), nullptr);
        EXPECT_EQ(animator->rig()->clips.size(), Humanoid::SharedRig()->clips.size());
        animator->SetBool("Walk", true);
        // The transition has a duration of 0, so a single step is enough to arrive in "Walk".
        world.Step(kFrame);
        EXPECT_EQ(animator->CurrentStateName(), "Walk");
        BakedMesh baked;
        EXPECT_TRUE(animator->BakeMesh(baked));
        EXPECT_EQ(baked.positions.size(), Humanoid::SharedRig()->mesh.positions.size());
    }
    Resources::SetAssetsRoot(previous);
    Resources::ClearCache();
    std::filesystem::remove_all(root);
}

}  // namespace
