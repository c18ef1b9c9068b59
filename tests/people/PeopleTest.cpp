// The person template "Citizen/tall-l": how it is stored, its animator on the four parameters, a precise collider
// from a pose bake, and its skinned body drawn offscreen. Saves build/screenshots/people.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "../render/GlContext.h"
#include "app/GameApp.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Humanoid.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneComponents.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/gameplay/Citizen.h"
#include "game/gameplay/MeshColliderUpdate.h"

using namespace engine;

// Mesa's driver keeps allocations that LeakSanitizer can only report from an unknown module.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace render = engine::render;

namespace {

using render_testing::ScreenshotFolder;

// One simulated step, a sixtieth of a second. Waits in these tests are counted in such steps: 20
// are a third of a second, 90 are one and a half.
constexpr double kFrame = 1.0 / 60.0;

// Holds the world and the person template that the tests copy people from. A fatal failure in
// SetUp keeps gtest from running the test body, so Person can use `tmpl` without a null check.
class PeopleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Component types and the assets root are set up before the template is loaded, and later
        // instantiation and material loading rely on them too.
        app::RegisterAllTypes();
        Resources::SetAssetsRoot(std::filesystem::path(LONGSHOT_SOURCE_DIR) / "assets");
        tmpl = Resources::LoadTemplate("Citizen/tall-l");
        ASSERT_NE(tmpl, nullptr);
    }
    // The template is stored inactive, so a copy is placed first and then switched on, which
    // brings it to life at its final position. `yaw` is in degrees about the vertical axis: 0
    // faces +Z, 180 faces -Z.
    GameObject* Person(glm::vec3 at, float yaw = 0.0f) {
        GameObject* p = Instantiate(*tmpl, at, Transform::QuatFromEuler({0, yaw, 0}));
        p->SetActive(true);
        return p;
    }
    // Animation, and with it the skinned pose, moves on through these steps, so a parameter set on
    // an animator needs some before its effect can be checked.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    World world;
    std::shared_ptr<const Template> tmpl;
};

// The checks run in two stages on one instance: first as stored, inactive, then after activation.
// What the template keeps disabled must stay so in the second stage.
TEST_F(PeopleTest, TemplateIsStoredInactiveWithItsCollidersAgentAndAnimator) {
    // Opened before the person is made, so the two checks at the end cover what instantiating and
    // activating it logs.
    LogCapture log;
    GameObject* person = Instantiate(*tmpl);
    EXPECT_FALSE(person->activeSelf());
    EXPECT_EQ(person->tag, "Citizen");
    EXPECT_EQ(person->layer, Layers::kPossibleTarget);
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Citizen").empty()) << "an inactive person is not found by tag";

    auto* capsule = person->GetComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_TRUE(capsule->enabled());
    EXPECT_NEAR(capsule->height, 1.8f, 0.1f);
    auto* agent = person->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_NEAR(agent->speed, 1.4f, 0.2f);
    EXPECT_FLOAT_EQ(agent->radius, 0.3f);

    // The person is still inactive here, so the search is told to include inactive objects. Later
    // tests search active people and leave the argument out.
    auto* body = person->GetComponentInChildren<render::SkinnedMeshRenderer>(true);
    ASSERT_NE(body, nullptr);
    EXPECT_NE(&body->gameObject(), person);
    // The body sits on a child object with a layer of its own. That lets a ray's mask choose
    // between the coarse capsule on the root and the precise mesh on the body.
    EXPECT_EQ(body->gameObject().layer, Layers::kShootable);
    ASSERT_NE(body->material, nullptr);
    auto* mesh = body->gameObject().GetComponent<MeshCollider>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_FALSE(mesh->enabled());

    person->SetActive(true);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Citizen").size(), 1u);
    EXPECT_TRUE(capsule->IsInWorld());
    // Activating the person is not enough to bring the mesh collider into the world: it also has
    // to be enabled, and the template leaves it disabled.
    EXPECT_FALSE(mesh->IsInWorld());
    auto* animator = person->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->controller(), nullptr);
    ASSERT_NE(animator->rig(), nullptr);
    // The animator's pose is what the body is skinned with, so both must resolve to the same rig.
    EXPECT_EQ(body->GetRig(), animator->rig());
    for (const char* p : {"Walk", "Escape", "DeathF", "DeathB"}) {
        // FindParameter gives an index, so 0 is a valid answer and a negative one means the name
        // is missing.
        EXPECT_GE(animator->controller()->FindParameter(p), 0) << p;
        EXPECT_FALSE(animator->GetBool(p)) << p;
    }
    for (const char* clip : {"idle", "walk", "run", "fallForward", "fallBackward"})
        EXPECT_NE(animator->rig()->FindClip(clip), nullptr) << clip;
    // The person's own behaviour: the Citizen paints the body, whose precise collider is baked on demand.
    auto* citizen = person->GetComponent<game::Citizen>();
    ASSERT_NE(citizen, nullptr);
    // References stored in the template must point at this instance's own components once it is
    // copied, hence the comparison with the pointers found above.
    EXPECT_EQ(citizen->SMR.Get(), body);
    EXPECT_EQ(citizen->Health, 100);
    auto* update = body->gameObject().GetComponent<game::MeshColliderUpdate>();
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->meshRenderer.Get(), body);
    EXPECT_EQ(update->collider.Get(), mesh);
    EXPECT_FALSE(update->enabled()) << "the shot enables it around its test";
    EXPECT_FALSE(log.Contains("cannot")) << "the template's references all load";
    EXPECT_FALSE(log.Contains("unknown")) << "every component type of the template exists";
}

TEST_F(PeopleTest, AnimatorFollowsTheFourParametersAndFallsWin) {
    // Each row sets the parameters in order from a fresh person and names the state that must be playing.
    struct Row {
        // Applied from left to right with a pause after each, so a row tests the order of changes
        // as well as the final values.
        std::vector<std::pair<const char*, bool>> sets;
        const char* state;
    };
    // Escape outranks Walk, and either fall outranks both. Between the falls DeathF wins in both
    // orders: after DeathB then DeathF the person goes from FallBackward to FallForward, while
    // DeathB set after DeathF changes nothing.
    const Row rows[] = {
        {{}, "Idle"},
        {{{"Walk", true}}, "Walk"},
        {{{"Escape", true}, {"Walk", false}}, "Run"},
        {{{"Escape", true}, {"Walk", true}}, "Run"},
        {{{"Walk", true}, {"Walk", false}}, "Idle"},
        {{{"Walk", true}, {"DeathF", true}}, "FallForward"},
        {{{"Escape", true}, {"DeathB", true}}, "FallBackward"},
        {{{"DeathB", true}, {"DeathF", true}}, "FallForward"},  // a second death from behind turns the fall over
        {{{"DeathF", true}, {"DeathB", true}}, "FallForward"},  // and does not flicker between the two
        {{{"DeathB", true}, {"Escape", false}, {"Walk", true}}, "FallBackward"},
    };
    for (const Row& row : rows) {
        GameObject* person = Person({0, 0, 0});
        auto* animator = person->GetComponent<Animator>();
        std::string trace;
        for (auto [name, value] : row.sets) {
            animator->SetBool(name, value);
            // Spells out the row for failure messages, for example "Walk=1 DeathF=1 ".
            trace += std::string(name) + "=" + (value ? "1 " : "0 ");
            // A third of a second lets the animator react to this value before the next is set.
            // Without the pause only the final combination would be tested, not the path to it.
            Frames(20);
        }
        // With the pause in the loop, the last change gets 40 steps, two thirds of a second, to
        // finish its blend. The row with no parameters still gets these 20.
        Frames(20);
        EXPECT_EQ(animator->CurrentStateName(), row.state) << trace;
        EXPECT_FALSE(animator->IsInTransition()) << trace;
        // The extra step gives the world a frame to drop this person before the next row puts
        // another on the same spot.
        Object::Destroy(person);
        Frames(1);
    }
}

// The rays fly along +Z from z = -10. The person stands at z = 2 facing away from them, so a
// chest-high ray meets the back at about z = 1.89.
TEST_F(PeopleTest, PoseBakeOfTheBodyIsHitOnTheBodyAndMissedBesideIt) {
    GameObject* person = Person({4, 0, 2});
    // Lets the animator pose the body before the bake, which captures the pose of the moment.
    Frames(2);
    auto* body = person->GetComponentInChildren<render::SkinnedMeshRenderer>();
    auto* collider = body->gameObject().GetComponent<MeshCollider>();
    // Leaves out the PossibleTarget layer, so the capsule around the body cannot answer for the
    // mesh.
    const int shootable = LayerMask::GetMask({"Shootable"});
    RaycastHit hit;
    // Baking fills the collider with triangles but does not enable it, so the first ray below must
    // pass through.
    ASSERT_TRUE(body->BakeInto(*collider));
    EXPECT_GT(collider->TriangleCount(), 0u);
    EXPECT_FALSE(Physics::Raycast({4, 1.3f, -10}, {0, 0, 1}, hit, 100, shootable)) << "a disabled collider is not hit";

    // Enabling is all that is needed now: the triangles baked while the collider was disabled are
    // used as they are.
    collider->SetEnabled(true);
    ASSERT_TRUE(Physics::Raycast({4, 1.3f, -10}, {0, 0, 1}, hit, 100, shootable));
    EXPECT_EQ(hit.gameObject(), &body->gameObject());
    EXPECT_NEAR(hit.point.z, 2.0f - 0.11f, 0.05f);
    ASSERT_TRUE(Physics::Raycast({4, 1.72f, -10}, {0, 0, 1}, hit, 100, shootable)) << "the head";
    EXPECT_GT(hit.point.y, 1.65f);
    EXPECT_FALSE(Physics::Raycast({4.6f, 1.3f, -10}, {0, 0, 1}, hit, 100, shootable));
    EXPECT_FALSE(Physics::Raycast({4, 1.95f, -10}, {0, 0, 1}, hit, 100, shootable)) << "above the head";
    // The coarse capsule is on its own layer.
    ASSERT_TRUE(Physics::Raycast({4, 1.0f, -10}, {0, 0, 1}, hit, 100, LayerMask::GetMask({"PossibleTarget"})));
    EXPECT_EQ(hit.gameObject(), person);

    // Turned and moved, the body bakes in its own space: the ray still meets it where it now stands.
    person->transform().SetPosition({-3, 0, 5});
    person->transform().SetRotation(Transform::QuatFromEuler({0, 90, 0}));
    // A new bake after the move, with no world step between. The ray at the new place must hit and
    // the one at the old place must miss, so neither the position nor the turn may be left over or
    // applied twice.
    ASSERT_TRUE(body->BakeInto(*collider));
    ASSERT_TRUE(Physics::Raycast({-3, 1.3f, -10}, {0, 0, 1}, hit, 100, shootable));
    EXPECT_NEAR(hit.point.x, -3.0f, 0.3f);
    EXPECT_FALSE(Physics::Raycast({4, 1.3f, -10}, {0, 0, 1}, hit, 100, shootable));
}

TEST(MaterialTest, BrokenMaterialsAreReportedAndThePoolLoads) {
    LogCapture log;
    // A lower colour alone does not make a material: "color" is required, and without it the
    // result is null plus a logged reason.
    EXPECT_EQ(render::Material::FromJson(nlohmann::json::parse(R"({"lowerColor": [0, 0, 0]})"), "nocolor"), nullptr);
    EXPECT_TRUE(log.Contains("material nocolor: expected an object with a \"color\""));
    // Breaks the rule twice: 2 is above the range and "x" is not a number.
    EXPECT_EQ(render::Material::FromJson(nlohmann::json::parse(R"({"color": [2, 0, "x"]})"), "badcolor"), nullptr);
    EXPECT_TRUE(log.Contains("\"color\" must be 3 or 4 numbers from 0 to 1"));
    auto partial = render::Material::FromJson(nlohmann::json::parse(R"({"color": [0.5, 0.25, 0]})"), "partial");
    ASSERT_NE(partial, nullptr);
    // Three numbers leave alpha at 1. These values are exact in binary floating point, so
    // comparing for equality is sound.
    EXPECT_EQ(partial->color, glm::vec4(0.5f, 0.25f, 0, 1));
    EXPECT_EQ(partial->skinColor, render::Material{}.skinColor);

    Resources::SetAssetsRoot(std::filesystem::path(LONGSHOT_SOURCE_DIR) / "assets");
    EXPECT_EQ(render::Material::Load("Materials/no-such"), nullptr);
    // The pool: twelve materials whose shirts differ clearly from each other's.
    std::vector<glm::vec3> shirts;
    for (int i = 0; i < 12; ++i) {
        char path[32];
        std::snprintf(path, sizeof path, "Materials/body-%02d", i);
        auto m = render::Material::Load(path);
        ASSERT_NE(m, nullptr) << path;
        // Each shirt is compared with those loaded before it, which covers every pair once. The
        // distance is over RGB from 0 to 1: a difference of 0.15 in all three channels gives about
        // 0.26 and just passes.
        for (glm::vec3 other : shirts) EXPECT_GT(glm::length(glm::vec3(m->color) - other), 0.25f) << path;
        shirts.push_back(glm::vec3(m->color));
    }
}

// Adds an offscreen window, a renderer and a sun to the people fixture. Tests place a camera, step
// the world where a pose has to advance, then count pixels in what Draw returns.
class PeoplePictureTest : public PeopleTest {
protected:
    void SetUp() override {
        PeopleTest::SetUp();
        ASSERT_TRUE(offscreen.opened) << "no GLES 3.0 context on SDL's offscreen driver";
        Input::SetScreenSize({1280, 720});
        // Made only after the window has opened, because the renderer needs its GL context.
        renderer = std::make_unique<render::Renderer>();
        ASSERT_TRUE(renderer->Ready());
        GameObject* sun = GameObject::Create("Sun");
        sun->transform().SetRotation(Transform::QuatFromEuler({50, 30, 0}));
        sun->AddComponent<render::Light>();
    }
    void TearDown() override {
        // Released here, while the window and its GL context still exist; the fixture's members
        // are destroyed after TearDown.
        renderer.reset();
        Input::Reset();
    }
    render::Camera* Camera(glm::vec3 at, glm::vec3 target, float fov = 60.0f) {
        GameObject* o = GameObject::Create("Camera");
        o->transform().localPosition = at;
        o->transform().LookAt(target);
        auto* camera = o->AddComponent<render::Camera>();
        camera->fieldOfView = fov;
        // About (140, 173, 204) in bytes, more than 220 away from pure red, green or blue, so the
        // background cannot enter the pixel counts, whose tolerance is at most 100.
        camera->backgroundColor = {0.55f, 0.68f, 0.8f, 1.0f};
        return camera;
    }
    // Draws the world as it stands without stepping it, so a changed material or a hidden object
    // shows at once but an animation does not advance.
    render_testing::Picture Draw() {
        renderer->DrawFrame({1280, 720});
        return {render::Renderer::ReadPixels({1280, 720}), 1280, 720};
    }
    render_testing::OffscreenWindow offscreen;
    std::unique_ptr<render::Renderer> renderer;
};

/// Pixels in the rectangle whose colour is close to `rgb` (0..255 per channel).
int CountNear(const render_testing::Picture& p, int x0, int y0, int x1, int y1, glm::vec3 rgb, float tolerance = 60) {
    // The rectangle leaves out x1 and y1, and y counts up from the bottom of the picture.
    // Closeness is the straight-line distance in RGB: at tolerance 20, being off by 11 in each
    // channel (19.05) counts and by 12 (20.8) does not.
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const auto* c = p.At(x, y);
            n += glm::length(glm::vec3(c[0], c[1], c[2]) - rgb) < tolerance;
        }
    return n;
}

TEST_F(PeoplePictureTest, SkinnedBodyIsDrawnInItsMaterialWhereThePersonStands) {
    GameObject* person = Person({0, 0, 0}, 180);  // facing the camera
    auto* body = person->GetComponentInChildren<render::SkinnedMeshRenderer>();
    auto red = std::make_shared<render::Material>();
    red->color = {1, 0, 0, 1};
    red->lowerColor = {0, 0, 1, 1};
    body->SetMaterial(red);
    body->lit = false;  // exact colours
    // With a 60 degree vertical view, 720 rows give about 156 pixels per unit at 4 units away.
    // Rows 380 to 470 thus cover heights of about 1.13 to 1.71, and rows 150 to 300 end at about
    // 0.62. Moving the camera means working out the rectangles again.
    Camera({0, 1, -4}, {0, 1, 0});
    Frames(1);
    auto picture = Draw();
    // The camera looks at 1 unit up from 4 units away: the chest is a little above the centre, the legs below.
    EXPECT_GT(CountNear(picture, 600, 380, 680, 470, {255, 0, 0}, 20), 2000) << "shirt";
    EXPECT_GT(CountNear(picture, 600, 150, 680, 300, {0, 0, 255}, 20), 1000) << "trousers";
    EXPECT_EQ(CountNear(picture, 0, 0, 400, 720, {255, 0, 0}, 100), 0) << "nothing red beside the person";

    // Hidden with its object, and drawn again in a new material.
    person->SetActive(false);
    EXPECT_EQ(CountNear(Draw(), 600, 380, 680, 470, {255, 0, 0}, 20), 0);
    person->SetActive(true);
    // A copy keeps the blue trousers and leaves the red material untouched, so only the shirt
    // should change.
    auto green = std::make_shared<render::Material>(*red);
    green->color = {0, 1, 0, 1};
    body->SetMaterial(green);
    picture = Draw();
    EXPECT_EQ(CountNear(picture, 600, 380, 680, 470, {255, 0, 0}, 20), 0);
    EXPECT_GT(CountNear(picture, 600, 380, 680, 470, {0, 255, 0}, 20), 2000);
}

TEST_F(PeoplePictureTest, PosedBodyIsDrawnWhereThePoseIs) {
    // Fallen forward toward the camera the body lies low: no shirt left at chest height, but some near the ground.
    GameObject* person = Person({0, 0, 0}, 180);
    auto* body = person->GetComponentInChildren<render::SkinnedMeshRenderer>();
    auto red = std::make_shared<render::Material>();
    red->color = {1, 0, 0, 1};
    body->SetMaterial(red);
    body->lit = false;
    Camera({0, 1, -4}, {0, 1, 0});
    person->GetComponent<Animator>()->SetBool("DeathF", true);
    // One and a half seconds, so that the fall has played out before the picture is taken.
    Frames(90);
    auto picture = Draw();
    EXPECT_EQ(CountNear(picture, 600, 380, 680, 470, {255, 0, 0}, 20), 0) << "the chest is no longer upright";
    // A wider and lower rectangle than for a standing person, since the body now stretches along
    // the ground toward the camera.
    EXPECT_GT(CountNear(picture, 300, 0, 980, 300, {255, 0, 0}, 20), 1000) << "the body on the ground";
}

TEST_F(PeoplePictureTest, BodyFromAModelFileWithoutAnAnimatorStandsInItsBindPose) {
    GameObject* statue = GameObject::Create("Statue");
    statue->transform().SetRotation(Transform::QuatFromEuler({0, 180, 0}));
    auto* body = statue->AddComponent<render::SkinnedMeshRenderer>();
    // With no animator to supply a rig, the body loads this file itself and its own object serves
    // as the rig's root, as checked below.
    body->rig = "Models/citizen.glb";
    auto red = std::make_shared<render::Material>();
    red->color = {1, 0, 0, 1};
    body->SetMaterial(red);
    body->lit = false;
    ASSERT_NE(body->GetRig(), nullptr);
    EXPECT_EQ(&body->RigObject(), statue);
    Camera({0, 1, -4}, {0, 1, 0});
    EXPECT_GT(CountNear(Draw(), 600, 380, 680, 470, {255, 0, 0}, 20), 2000);
    BakedMesh baked;
    ASSERT_TRUE(body->BakeMesh(baked));
    float top = 0;
    for (glm::vec3 p : baked.positions) top = std::max(top, p.y);
    // The feet are at the origin, so the highest baked vertex gives the person's height.
    EXPECT_NEAR(top, Humanoid::kHeight, 0.01f);

    // A file that cannot be read draws nothing and is reported.
    LogCapture log;
    // Changing the path must make the body look up its rig again instead of keeping the one
    // already loaded.
    body->rig = "Models/no-such-person.glb";
    EXPECT_EQ(body->GetRig(), nullptr);
    EXPECT_FALSE(body->BakeMesh(baked));
    EXPECT_TRUE(log.Contains("no-such-person.glb"));
    EXPECT_EQ(CountNear(Draw(), 600, 380, 680, 470, {255, 0, 0}, 20), 0);
}

TEST_F(PeoplePictureTest, StreetOfPeopleInTheirMaterials) {
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().localScale = {10, 1, 10};
    auto* plane = ground->AddComponent<render::MeshRenderer>();
    plane->mesh = "Plane";
    plane->color = {0.52f, 0.5f, 0.46f, 1};
    GameObject* settings = GameObject::Create("Settings");
    auto* rs = settings->AddComponent<render::RenderSettings>();
    rs->fog = true;
    // The same colour as the camera's background, so distant ground fades into the sky.
    rs->fogColor = {0.55f, 0.68f, 0.8f, 1};
    rs->fogStartDistance = 30;
    rs->fogEndDistance = 200;

    std::vector<Animator*> walkers;
    for (int i = 0; i < 12; ++i) {
        // Spreads the twelve from x = -7.5 to 7.65 over three depths, z = 6, 7.6 and 9.2.
        float x = -7.5f + 1.35f * i + (i % 2) * 0.3f, z = 6.0f + (i % 3) * 1.6f;
        // Odd ones are turned 200 degrees, roughly toward the camera; even ones get -30 or 0 and
        // show their backs.
        GameObject* p = Person({x, 0, z}, i % 2 ? 200.0f : -30.0f + 15.0f * (i % 4));
        char path[32];
        std::snprintf(path, sizeof path, "Materials/body-%02d", i);
        p->GetComponentInChildren<render::SkinnedMeshRenderer>()->SetMaterial(render::Material::Load(path));
        auto* a = p->GetComponent<Animator>();
        // Numbers 3, 7 and 11 run, the other nine walk.
        a->SetBool(i % 4 == 3 ? "Escape" : "Walk", true);
        walkers.push_back(a);
    }
    const char* falls[] = {"DeathF", "DeathB"};
    for (int i = 0; i < 2; ++i) {
        GameObject* p = Person({-2.5f + 5.0f * i, 0, 3.0f}, 180.0f - 60.0f * i);
        p->GetComponentInChildren<render::SkinnedMeshRenderer>()->SetMaterial(render::Material::Load(i ? "Materials/body-05" : "Materials/body-08"));
        p->GetComponent<Animator>()->SetBool(falls[i], true);
    }
    Frames(80);
    // Out of step with each other, as a crowd is.
    for (std::size_t i = 0; i < walkers.size(); ++i) walkers[i]->Advance(0.13f * static_cast<float>(i));
    Frames(1);
    render::Camera* near = Camera({0, 3.2f, -6}, {0, 0.9f, 6}, 55);
    auto picture = Draw();
    // Saves the frame just drawn, so it has to follow Draw.
    EXPECT_TRUE(render::Renderer::SaveScreenshot(ScreenshotFolder() / "people.png", {1280, 720}));
    EXPECT_GT(picture.CountDifferentFromCorner(), 1280 * 720 / 4);

    // Through a sniper's scope from 100 units away and up on a roof, in the fog: still a crowd of people.
    near->SetEnabled(false);
    // About 105 units from its target, between the fog's start at 30 and end at 200. At that
    // distance 7 degrees shows a strip only about 13 units high, so the crowd still fills much of
    // the picture.
    Camera({0, 30, -95}, {0, 0.9f, 6}, 7);
    picture = Draw();
    EXPECT_TRUE(render::Renderer::SaveScreenshot(ScreenshotFolder() / "people-far.png", {1280, 720}));
    EXPECT_GT(picture.CountDifferentFromCorner(), 1280 * 720 / 4);
}

}  // namespace
