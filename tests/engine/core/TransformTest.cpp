// Transforms: local and world poses under a rotated, scaled parent, and the Euler angle convention.
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST(TransformTest, LocalAndWorldRoundTripUnderARotatedScaledParent) {
    World world;
    GameObject* parent = GameObject::Create("Parent");
    Transform& p = parent->transform();
    p.localPosition = {1, 2, 3};
    p.SetLocalEulerAngles({0, 90, 0});  // +Z forward turns to +X
    p.localScale = {2, 2, 2};
    GameObject* child = GameObject::Create("Child", parent);
    Transform& c = child->transform();
    c.localPosition = {0, 0, 1};

    ExpectNear(c.position(), {3, 2, 3}, "one unit forward, scaled by 2, turned to +X");
    ExpectNear(p.TransformPoint({1, 0, 0}), {1, 2, 1}, "local +X turns to world -Z");
    ExpectNear(p.InverseTransformPoint(p.TransformPoint({0.5f, -1, 4})), {0.5f, -1, 4}, "point round trip");
    ExpectNear(p.TransformDirection({0, 0, 1}), {1, 0, 0}, "direction ignores scale");

    c.SetPosition({-4, 7, 0.5f});
    ExpectNear(c.position(), {-4, 7, 0.5f}, "world position set through the parent");
    ExpectNear(p.TransformPoint(c.localPosition), {-4, 7, 0.5f}, "local position is in the parent's space");

    glm::quat world30 = Transform::QuatFromEuler({30, 10, 0});
    c.SetRotation(world30);
    ExpectNear(c.forward(), world30 * glm::vec3(0, 0, 1), "world rotation set through the parent");
    ExpectNear(c.localEulerAngles(), {30, 280, 0}, "local rotation takes the parent's yaw off");
    ExpectNear(c.lossyScale(), {2, 2, 2}, "scale composes");

    // Re-parenting keeps the world pose.
    glm::vec3 before = c.position();
    child->SetParent(nullptr);
    ExpectNear(c.position(), before, "world position kept when unparented");
    ExpectNear(c.localPosition, before, "a root's local position is its world position");
    ExpectNear(c.lossyScale(), {2, 2, 2}, "world scale kept");
    child->SetParent(parent);
    ExpectNear(c.position(), before, "world position kept when parented again");

    // A mirrored parent (negative scale, as mirrored models use) keeps the child's world scale too.
    GameObject* mirror = GameObject::Create("Mirror");
    mirror->transform().localScale = {-1, 1, 1};
    GameObject* loose = GameObject::Create("Loose");
    loose->transform().localScale = {3, 3, 3};
    loose->SetParent(mirror);
    ExpectNear(loose->transform().lossyScale(), {3, 3, 3}, "world scale kept under a mirrored parent");
}

TEST(TransformTest, EulerAnglesApplyZThenXThenY) {
    struct Case {
        glm::vec3 euler, forward, up;
    };
    const float s = std::sqrt(0.5f);
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},   // positive X pitches forward down
        {{-90, 0, 0}, {0, 1, 0}, {0, 0, -1}},
        {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},    // positive Y turns forward to the right
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},   // positive Z rolls up to the left
        {{45, 90, 0}, {s, -s, 0}, {s, s, 0}},  // pitch first, then yaw
        {{0, 90, 90}, {1, 0, 0}, {0, 0, 1}},   // roll first (up to -X), then yaw (-X to +Z)
    };
    for (const Case& k : cases) {
        glm::quat q = Transform::QuatFromEuler(k.euler);
        std::string what = "euler " + std::to_string(k.euler.x) + "," + std::to_string(k.euler.y) + "," +
                           std::to_string(k.euler.z);
        ExpectNear(q * glm::vec3(0, 0, 1), k.forward, (what + " forward").c_str());
        ExpectNear(q * glm::vec3(0, 1, 0), k.up, (what + " up").c_str());
    }

    // Reading back gives the same angles, in 0..360.
    for (glm::vec3 e : {glm::vec3(30, 45, 10), glm::vec3(-30, 0, 0), glm::vec3(10, 200, 350), glm::vec3(89, 0, 0)}) {
        glm::vec3 back = Transform::EulerFromQuat(Transform::QuatFromEuler(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
            float diff = std::remainder(back[i] - e[i], 360.0f);
            EXPECT_NEAR(diff, 0.0f, 1e-3f) << "axis " << i << " of " << e.x << "," << e.y << "," << e.z;
        }
    }
    // Straight up or down, yaw and roll are one; the angles read back must still give the same rotation.
    for (glm::vec3 e : {glm::vec3(90, 30, 10), glm::vec3(-90, 30, 10), glm::vec3(90, 0, 0)}) {
        glm::quat q = Transform::QuatFromEuler(e);
        glm::quat back = Transform::QuatFromEuler(Transform::EulerFromQuat(q));
        ExpectNear(back * glm::vec3(0, 0, 1), q * glm::vec3(0, 0, 1), "forward at gimbal lock");
        ExpectNear(back * glm::vec3(0, 1, 0), q * glm::vec3(0, 1, 0), "up at gimbal lock");
    }
}

}  // namespace
}  // namespace engine
