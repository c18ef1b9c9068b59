// The streak ribbon's shape for an eye: taper, fade toward the tail, near the eye and end on, the slide of air,
// and its fade with the speed of its object.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Streak.h"
#include "engine/render/StreakPass.h"

namespace {

using engine::render::Streak;
using engine::render::StreakPass;

struct Vertex {
    glm::vec3 p;
    float across, alpha;
};

std::vector<Vertex> Ribbon(const Streak& s, float time, glm::vec3 eye) {
    std::vector<float> raw;
    StreakPass::Build(s, time, eye, raw);
    std::vector<Vertex> out;
    for (std::size_t i = 0; i + 7 < raw.size(); i += 8) out.push_back({{raw[i], raw[i + 1], raw[i + 2]}, raw[i + 3], raw[i + 4]});
    return out;
}

class StreakTest : public ::testing::Test {
protected:
    engine::World world;
    Streak* Make() {
        engine::GameObject* o = engine::GameObject::Create("Streak");
        auto* s = o->AddComponent<Streak>();
        s->color = {1, 1, 1, 0.5f};
        s->length = 2.0f;
        s->headWidth = 0.2f;
        s->tailWidth = 0.0f;
        s->nearFade = 0.1f;
        return s;  // head at the origin, running back along -Z to z = -2
    }
};

TEST_F(StreakTest, SideOnItTapersAndFadesTowardItsTail) {
    Streak* s = Make();
    auto v = Ribbon(*s, 0.0f, {5, 0, -1});
    ASSERT_EQ(v.size(), static_cast<std::size_t>(StreakPass::kSegments * 6));
    // The first triangle starts at the head: full opacity, full width across the line of sight (along y here).
    EXPECT_NEAR(v[0].alpha, 0.5f, 1e-4f);
    EXPECT_NEAR(glm::distance(v[0].p, v[1].p), 0.2f, 1e-4f);
    EXPECT_NEAR(v[0].p.x, 0.0f, 1e-4f) << "the ribbon turns its face to the eye";
    float lastZ = 1.0f, lastAlpha = 1.0f;
    for (std::size_t i = 0; i < v.size(); i += 6) {
        EXPECT_LT(v[i].p.z, lastZ);
        EXPECT_LE(v[i].alpha, lastAlpha);
        lastZ = v[i].p.z, lastAlpha = v[i].alpha;
    }
}

TEST_F(StreakTest, NothingShowsEndOnOrRightAtTheEye) {
    Streak* s = Make();
    EXPECT_TRUE(Ribbon(*s, 0.0f, {0, 0, -5}).empty()) << "seen along its length from behind";
    EXPECT_TRUE(Ribbon(*s, 0.0f, {0, 0, 5}).empty()) << "and from ahead";
    auto v = Ribbon(*s, 0.0f, {0.05f, 0, 0});
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v[0].alpha, 0.0f) << "the head, next to the eye, fades away";
    s->color.a = 0;
    EXPECT_TRUE(Ribbon(*s, 0.0f, {5, 0, -1}).empty());
}

TEST_F(StreakTest, AirSlidesBackAndStartsAgain) {
    Streak* s = Make();
    s->flow = 2.0f;
    s->flowSpan = 4.0f;
    // 1 s in: slid 2 units back, half its span, in full there.
    auto v = Ribbon(*s, 1.0f, {5, 0, -3});
    ASSERT_FALSE(v.empty());
    EXPECT_NEAR(v[0].p.z, -2.0f, 1e-4f);
    EXPECT_NEAR(v[0].alpha, 0.5f, 1e-4f);
    // 2 s in it is back at the head, where it fades in from nothing.
    EXPECT_TRUE(Ribbon(*s, 2.0f, {5, 0, -3}).empty());
    s->flowPhase = 0.25f;
    v = Ribbon(*s, 2.0f, {5, 0, -3});
    ASSERT_FALSE(v.empty());
    EXPECT_NEAR(v[0].p.z, -1.0f, 1e-4f);
}

TEST_F(StreakTest, ItFadesInWithItsSpeedOnRealTime) {
    Streak* s = Make();
    s->fullSpeed = 6.0f;
    s->SetEnabled(false);
    s->SetEnabled(true);  // measuring starts again from nothing
    engine::Transform& t = s->transform();
    // Half the full speed (3 units a second) for a second: half opacity, eased in rather than at once.
    float afterOne = 0;
    for (int i = 0; i < 60; ++i) {
        t.localPosition.z += 3.0f / 60.0f;
        world.Step(1.0 / 60);
        if (i == 1) afterOne = s->SpeedOpacity();
    }
    EXPECT_NEAR(s->SpeedOpacity(), 0.5f, 0.02f);
    EXPECT_LT(afterOne, 0.25f);
    // Faster than full speed is full; standing still fades it out.
    for (int i = 0; i < 60; ++i) {
        t.localPosition.z += 12.0f / 60.0f;
        world.Step(1.0 / 60);
    }
    EXPECT_NEAR(s->SpeedOpacity(), 1.0f, 0.01f);
    for (int i = 0; i < 60; ++i) world.Step(1.0 / 60);
    EXPECT_LT(s->SpeedOpacity(), 0.01f);
    auto v = Ribbon(*s, 0.0f, t.position() + glm::vec3(5, 0, -1));
    EXPECT_TRUE(v.empty()) << "a still streak with a full speed to reach shows nothing";
}

}  // namespace
