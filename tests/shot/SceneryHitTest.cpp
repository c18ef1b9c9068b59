// The shot against the scenery: the nearest box face along the ray, ground or wall by the way it faces.
#include <gtest/gtest.h>

#include <optional>

#include "ShotFixture.h"
#include "engine/render/SceneComponents.h"
#include "game/gameplay/SceneryHit.h"

namespace shot_testing {
namespace {

class SceneryHitTest : public ShotFixture {
protected:
    /// A 40 x 40 paving slab whose top is at height 0, a wall 10 ahead turned 30 degrees, and a crate model.
    void SetUp() override {
        ShotFixture::SetUp();
        GameObject* city = GameObject::Create("City");
        city->AddComponent<render::StaticGeometry>();
        Box(city, "Paving", {0, -0.5f, 0}, {40, 1, 40}, 0.0f);
        Box(city, "Wall", {0, 2, 10}, {8, 4, 0.5f}, 30.0f);
        GameObject* crate = Box(city, "Crate", {0, 1, 4}, {1, 1, 1}, 0.0f);
        crate->GetComponent<render::MeshRenderer>()->mesh = "Models/crate.glb";
    }
    GameObject* Box(GameObject* parent, const char* name, glm::vec3 at, glm::vec3 size, float yaw) {
        GameObject* o = GameObject::Create(name, parent);
        o->transform().localPosition = at;
        o->transform().localScale = size;
        o->transform().localRotation = Transform::QuatFromEuler({0, yaw, 0});
        o->AddComponent<render::MeshRenderer>();
        return o;
    }
};

TEST_F(SceneryHitTest, TheNearestFaceAlongTheRayTellsGroundFromWall) {
    const glm::vec3 eye{0, 1.5f, 0};
    struct Case {
        const char* name;
        glm::vec3 direction;
        float range;
        std::optional<bool> ground;  ///< empty: nothing struck
        float distance;
    };
    const Case cases[] = {
        {"straight down onto the paving", {0, -1, 0}, 100, true, 1.5f},
        {"ahead through the crate model into the turned wall", {0, 0, 1}, 100, false, 10.0f - 0.25f / std::cos(glm::radians(30.0f))},
        {"up into the sky", {0, 1, 0}, 100, std::nullopt, 0},
        {"down, but out of range", {0, -1, 0}, 1.0f, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hit = game::RaycastScenery({eye, c.direction}, c.range);
        ASSERT_EQ(hit.has_value(), c.ground.has_value());
        if (!hit) continue;
        EXPECT_EQ(hit->IsGround(), *c.ground);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        EXPECT_NEAR(glm::length(hit->normal), 1.0f, 1e-4f);
        EXPECT_LT(glm::dot(hit->normal, c.direction), 0.0f) << "the face turned toward the shot";
    }
    // The wall's face is turned with the wall.
    auto wall = game::RaycastScenery({eye, {0, 0, 1}}, 100);
    ASSERT_TRUE(wall);
    EXPECT_NEAR(wall->normal.x, -std::sin(glm::radians(30.0f)), 1e-4f);
}

}  // namespace
}  // namespace shot_testing
