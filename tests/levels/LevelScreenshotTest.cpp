// Pictures of one level of each city as the shooter first sees it from the vantage, with the crowd at its places
// and each target where it first waits; saved under build/screenshots/ as level-<city>-<group>-<mission>.png, and
// through the scope on the first target as level-<city>-<group>-<mission>-scope.png.
// From the starting view a target must already be in the picture: the player knows where to look.
#include <gtest/gtest.h>

#include <random>

#include "engine/anim/Animator.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/SceneComponents.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/data/LevelPath.h"
#include "game/data/LevelsManager.h"
#include "game/gameplay/TargetActionData.h"
#include "game/gameplay/TargetScript.h"
#include "tests/render/RenderedGame.h"

// Mesa's driver keeps allocations that LeakSanitizer can only report from an unknown module.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

using engine::GameObject;

constexpr float kFieldOfView = 50.0f;      // the unzoomed rifle view
constexpr float kScopeFieldOfView = 8.0f;  // well into the scope's zoom

std::string Body(int index) { return (index < 10 ? "Materials/body-0" : "Materials/body-") + std::to_string(index); }

GameObject* Person(const engine::Template& person, glm::vec3 at, float yaw, int material) {
    GameObject* p = engine::Instantiate(person, at, engine::Transform::QuatFromEuler({0.0f, yaw, 0.0f}));
    p->SetActive(true);
    if (auto* skin = p->GetComponentInChildren<engine::render::SkinnedMeshRenderer>(true))
        skin->SetMaterial(engine::render::Material::Load(Body(material)));
    return p;
}

bool InPicture(const engine::render::Camera& camera, float aspect, glm::vec3 at) {
    glm::vec4 c = camera.ProjectionMatrix(aspect) * camera.ViewMatrix() * glm::vec4(at + glm::vec3(0, 1.0f, 0), 1.0f);
    return c.w > 0 && std::abs(c.x) < 0.9f * c.w && std::abs(c.y) < 0.9f * c.w;
}

/// Pixels in the middle of the picture (a box a person fills through the scope) that differ from its corner.
int ScopedFigure(const render_testing::Picture& picture) {
    const auto* corner = picture.At(0, 0);
    int n = 0;
    for (int y = picture.height * 3 / 10; y < picture.height * 7 / 10; ++y)
        for (int x = picture.width * 9 / 20; x < picture.width * 11 / 20; ++x) {
            const auto* p = picture.At(x, y);
            n += std::abs(p[0] - corner[0]) + std::abs(p[1] - corner[1]) + std::abs(p[2] - corner[2]) > 60;
        }
    return n;
}

/// Makes the mission the active one, as the mission screen does before it opens the play scene.
bool Choose(int cityId, int groupId, int missionId) {
    auto* levels = game::LevelsManager::Instance;
    auto city = levels ? levels->GetCityWithId(cityId) : nullptr;
    if (!city) return false;
    levels->SetActiveCity(city);
    for (const auto& group : city->MissionGroups)
        if (group->Id == groupId)
            for (const auto& mission : group->Missions)
                if (mission->Id == missionId) {
                    levels->SetActiveMissionGroup(group);
                    levels->SetActiveMission(mission);
                    return true;
                }
    return false;
}

TEST(LevelScreenshots, OneLevelOfEachCityFromItsVantage) {
    render_testing::RenderedGame run;
    ASSERT_TRUE(run.Start("level-shots"));
    auto person = engine::Resources::LoadTemplate("Citizen/tall-l");
    ASSERT_TRUE(person);
    const float aspect = float(run.size.x) / float(run.size.y);

    // The first city's opening level and two older ones, then one level of each city's newest group.
    const struct { int city, group, mission; } levels[] = {{0, 0, 0}, {2, 0, 3}, {3, 1, 2}, {0, 2, 3}, {2, 2, 3}, {3, 2, 3}};
    for (const auto& l : levels) {
        std::string name = std::to_string(l.city) + "-" + std::to_string(l.group) + "-" + std::to_string(l.mission);
        SCOPED_TRACE(name);
        // The play scene of that mission: its set-up builds the level; where it does not yet, the level is built here.
        ASSERT_TRUE(Choose(l.city, l.group, l.mission));
        std::string error;
        ASSERT_TRUE(run.driver->Execute({"load", "PlayScene"}, error)) << error;
        run.driver->Frames(2);
        std::vector<GameObject*> made;
        if (GameObject::FindGameObjectsWithTag("PlayerPos").empty()) {
            auto asset = engine::Resources::LoadTemplate(game::LevelPath(l.city, l.group, l.mission));
            ASSERT_TRUE(asset);
            made.push_back(engine::Instantiate(*asset));
        }
        // The mission is lit by its city: one sun, and the city's settings with its shadows, fog and sky.
        EXPECT_EQ(engine::FindObjectsOfType<engine::render::Light>().size(), 1u) << "the city's sun alone";
        auto* lighting = engine::FindObjectOfType<engine::render::RenderSettings>();
        ASSERT_NE(lighting, nullptr);
        EXPECT_TRUE(lighting->shadows && lighting->skyColor.a > 0) << "the city's settings are the ones in force";
        const bool sceneHasCrowd = !GameObject::FindGameObjectsWithTag("Citizen").empty();
        // The street as the rifle sees it: the play scene's screens stay out of the picture.
        for (auto* canvas : engine::FindObjectsOfType<engine::ui::Canvas>()) canvas->gameObject().SetActive(false);

        auto vantage = GameObject::FindGameObjectsWithTag("PlayerPos");
        ASSERT_EQ(vantage.size(), 1u);
        GameObject* eye = GameObject::Create("Eye");
        made.push_back(eye);
        auto* camera = eye->AddComponent<engine::render::Camera>();
        camera->fieldOfView = kFieldOfView;
        camera->depth = 1000;  // over the play scene's own cameras
        if (auto* settings = engine::FindObjectOfType<engine::render::RenderSettings>(); settings && settings->fog)
            camera->backgroundColor = settings->fogColor;
        eye->transform().SetPosition(vantage[0]->transform().position());
        eye->transform().SetRotation(vantage[0]->transform().rotation());

        // Targets stand where they first wait, facing the street; the crowd at its places, in the other colours.
        std::vector<int> taken;
        std::vector<glm::vec3> targetSpots;
        int targetsInView = 0;
        for (GameObject* data : GameObject::FindGameObjectsWithTag("TargetData")) {
            auto* script = data->GetComponent<game::TargetScript>();
            ASSERT_NE(script, nullptr);
            glm::vec3 at = script->Route.front()->transform().position();
            for (const auto& point : script->Route)
                if (point->GetComponent<game::TargetActionData>()->Type == game::Enums::Action::Wait) {
                    at = point->transform().position();
                    break;
                }
            made.push_back(Person(*person, at, 180.0f, script->MaterialIndex));
            taken.push_back(script->MaterialIndex);
            targetSpots.push_back(at);
            targetsInView += InPicture(*camera, aspect, at) ? 1 : 0;
        }
        std::mt19937 random(3);
        std::uniform_real_distribution<float> turn(0.0f, 360.0f);
        for (GameObject* place : GameObject::FindGameObjectsWithTag("InitialS")) {
            if (sceneHasCrowd) break;  // the scene's set-up has placed its civilians already
            int material = 0;
            do material = static_cast<int>(random() % 12);
            while (std::find(taken.begin(), taken.end(), material) != taken.end());
            GameObject* p = Person(*person, place->transform().position(), turn(random), material);
            if (auto* animator = p->GetComponentInChildren<engine::Animator>()) animator->SetBool("Walk", true);
            made.push_back(p);
        }
        run.driver->Frames(20);
        auto picture = run.Shoot("level-" + name + ".png");
        EXPECT_GT(picture.CountDifferentFromCorner(), run.size.x * run.size.y / 4) << "mostly sky";
        EXPECT_GE(targetsInView, 1) << "no target where the shooter first looks";

        // Through the scope, on the first target: it must stand out from the street.
        ASSERT_FALSE(targetSpots.empty());
        glm::vec3 chest = targetSpots[0] + glm::vec3(0, 1.2f, 0);
        glm::vec3 d = glm::normalize(chest - eye->transform().position());
        eye->transform().SetRotation(engine::Transform::QuatFromEuler(
            {glm::degrees(std::atan2(-d.y, std::hypot(d.x, d.z))), glm::degrees(std::atan2(d.x, d.z)), 0.0f}));
        camera->fieldOfView = kScopeFieldOfView;
        auto scoped = run.Shoot("level-" + name + "-scope.png");
        EXPECT_GE(ScopedFigure(scoped), 400) << "no one stands in the middle of the scope";

        for (GameObject* o : made) {
            o->SetActive(false);
            engine::Object::Destroy(o);
        }
        run.driver->Frames(1);
    }
}

}  // namespace
