// The kill shot as a player sees it through, on the first mission of every city: the autoplayer wins it headless,
// and what the street shows afterwards is read off the world: where the fallen body lies (and one on a roof), where
// the blood mark is, what the scope frames before the success panel, and whether a headshot was paid.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "engine/anim/SkinnedMesh.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/SceneComponents.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/data/LevelsManager.h"
#include "game/gameplay/Citizen.h"
#include "game/gameplay/FallenTargetView.h"
#include "game/gameplay/PlayScreenController.h"
#include "game/gameplay/SuccessHud.h"
#include "game/screens/MissionScreenController.h"
#include "tests/scenario/ScenarioFixture.h"
#include "tests/scenario/WarnedRifle.h"

namespace scenario {
namespace {

using engine::GameObject;

/// A person's body in its current pose, in world space.
std::vector<glm::vec3> BodyInWorld(const game::Citizen& person) {
    std::vector<glm::vec3> world;
    const auto* body = person.SMR.Get();
    engine::BakedMesh baked;
    if (!body || !body->BakeMesh(baked)) return world;
    const glm::mat4 toWorld = body->transform().LocalToWorldMatrix();
    for (const glm::vec3& p : baked.positions) world.push_back(glm::vec3(toWorld * glm::vec4(p, 1.0f)));
    return world;
}

float SegmentDistance(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
    const glm::vec3 ab = b - a;
    const float t = glm::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-12f), 0.0f, 1.0f);
    return glm::distance(p, a + t * ab);
}

/// Distance from p to triangle abc: to its plane when p lies over it, else to its nearest edge.
float TriangleDistance(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const glm::vec3 n = glm::cross(b - a, c - a);
    if (glm::dot(n, n) > 1e-12f) {
        const glm::vec3 q = p - n * (glm::dot(p - a, n) / glm::dot(n, n));
        const bool inside = glm::dot(glm::cross(b - a, q - a), n) >= 0 && glm::dot(glm::cross(c - b, q - b), n) >= 0 &&
                            glm::dot(glm::cross(a - c, q - c), n) >= 0;
        if (inside) return glm::distance(p, q);
    }
    return std::min({SegmentDistance(p, a, b), SegmentDistance(p, b, c), SegmentDistance(p, c, a)});
}

/// Distance from a world point to the surface of a person's posed body.
float BodyDistance(const game::Citizen& person, glm::vec3 p) {
    const auto* body = person.SMR.Get();
    engine::BakedMesh baked;
    if (!body || !body->BakeMesh(baked)) return std::numeric_limits<float>::max();
    const glm::vec3 local = glm::vec3(body->transform().WorldToLocalMatrix() * glm::vec4(p, 1.0f));
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i + 2 < baked.indices.size(); i += 3)
        best = std::min(best, TriangleDistance(local, baked.positions[baked.indices[i]], baked.positions[baked.indices[i + 1]],
                                               baked.positions[baked.indices[i + 2]]));
    return best;  // the body's object is not scaled
}

class KillSequence : public ScenarioTest {
protected:
    /// Opens the first mission of every playable city in turn and calls `check` once it is won.
    template <typename Check>
    void ForEachCity(Check check) {
        Launch();
        Run("wait-scene MainMenu 10");
        game::LevelsManager* levels = game::LevelsManager::Instance;
        ASSERT_NE(levels, nullptr);
        int played = 0;
        for (const game::CityPtr& city : levels->Cities) {
            if (city->Id == game::MissionScreenController::kComingSoonCityId) continue;
            SCOPED_TRACE(city->Name);
            ASSERT_FALSE(city->MissionGroups.empty());
            const game::MissionGroupPtr& group = city->MissionGroups.front();
            ASSERT_FALSE(group->Missions.empty());
            levels->SetActiveCity(city);
            levels->SetActiveMissionGroup(group);
            levels->SetActiveMission(group->Missions.front());
            ArmFor(*group->Missions.front());
            Run("load PlayScene\nframes 2\nautoplay 240");
            auto lines = Printed();
            ASSERT_FALSE(lines.empty());
            ASSERT_EQ(lines.back()["autoplay"]["outcome"], "won") << lines.back().dump();
            std::vector<game::Citizen*> fallen;
            for (GameObject* o : GameObject::FindGameObjectsWithTag("Target"))
                if (auto* c = o->GetComponent<game::Citizen>(); c && c->IsDead) fallen.push_back(c);
            ASSERT_FALSE(fallen.empty());
            check(fallen);
            ++played;
        }
        EXPECT_GE(played, 3) << "every city but the coming one";
    }
};

// The slide takes a body to one fixed height; the cities' walking ground stands at it, so a target killed on
// the street ends lying on the pavement: all of it above the ground, none of it sunk in.
TEST_F(KillSequence, ATargetKilledOnTheStreetLiesOnThePavement) {
    ForEachCity([](const std::vector<game::Citizen*>& fallen) {
        for (game::Citizen* person : fallen) {
            const glm::vec3 at = person->transform().position();
            EXPECT_NEAR(at.y, person->DeathEndPos.y, 1e-4f) << "the slide is over by the success panel";
            glm::vec3 ground;
            ASSERT_TRUE(engine::NavMesh::SamplePosition(at, ground, 2.0f)) << "the body is over the walking ground";
            std::vector<glm::vec3> body = BodyInWorld(*person);
            ASSERT_FALSE(body.empty());
            float lowest = std::numeric_limits<float>::max(), highest = -lowest;
            for (const glm::vec3& p : body) lowest = std::min(lowest, p.y), highest = std::max(highest, p.y);
            // The walking surface of the navigation mesh lies within its cell height of the pavement.
            EXPECT_GT(highest, ground.y + 0.15f) << "lying on the ground, not under it";
            EXPECT_GT(lowest, ground.y - 0.1f) << "no part of it sunk into the pavement";
            EXPECT_LT(highest, ground.y + 0.6f) << "lying down, not standing";
        }
    });
}

// Above the street a body rests on the floor it fell on: Meridian's directors, shot on a roof terrace 20 units up,
// lie on the roof and not inside the building under it.
TEST_F(KillSequence, ATargetKilledOnARoofTerraceLiesOnTheRoof) {
    Launch();
    Run("wait-scene MainMenu 10");
    game::LevelsManager* levels = game::LevelsManager::Instance;
    ASSERT_NE(levels, nullptr);
    game::CityPtr city = levels->GetCityWithId(3);
    ASSERT_TRUE(city && !city->MissionGroups.empty() && city->MissionGroups.front()->Missions.size() > 2);
    levels->SetActiveCity(city);
    levels->SetActiveMissionGroup(city->MissionGroups.front());
    levels->SetActiveMission(city->MissionGroups.front()->Missions[2]);
    Run("load PlayScene\nframes 2\ntap Canvas/InfoPanel/Panel/PlayButton\nframes 120");
    int fallen = 0;
    for (GameObject* o : GameObject::FindGameObjectsWithTag("Target")) {
        auto* person = o->GetComponent<game::Citizen>();
        if (!person || person->IsDead) continue;
        // Struck where it stands, with a blow that kills whatever the rifle.
        person->Health = 1;
        person->Hit(false, false);
        ASSERT_TRUE(person->IsDead);
        Run("frames 150");
        ++fallen;
        const glm::vec3 at = o->transform().position();
        EXPECT_GT(at.y, 15.0f) << "still up on the roof";
        EXPECT_FLOAT_EQ(person->DeathEndPos.y, person->DeathStartPos.y) << "no slide down through the building";
        glm::vec3 floor;
        ASSERT_TRUE(engine::NavMesh::SamplePosition(at, floor, 2.0f));
        float lowest = std::numeric_limits<float>::max();
        for (const glm::vec3& p : BodyInWorld(*person)) lowest = std::min(lowest, p.y);
        EXPECT_GT(lowest, floor.y - 0.1f) << "lying on the roof, not sunk into it";
    }
    EXPECT_EQ(fallen, 2) << "both directors";
}

// The mark of the shot rides on the bone it struck: after the fall it still lies on the body (or, where that part
// of the body rests on it, on the ground), not in the air where the person stood.
TEST_F(KillSequence, TheBloodMarkFallsWithTheBody) {
    ForEachCity([](const std::vector<game::Citizen*>& fallen) {
        int marks = 0;
        for (game::Citizen* person : fallen)
            for (const auto& child : person->gameObject().children()) {
                if (child->name != "BloodMark") continue;
                ++marks;
                const glm::vec3 at = child->transform().position();
                glm::vec3 ground;
                ASSERT_TRUE(engine::NavMesh::SamplePosition(at, ground, 2.0f));
                const float off = std::min(BodyDistance(*person, at), std::abs(at.y - ground.y));
                EXPECT_LT(off, 0.03f) << "a mark " << off << " from the body and the ground";
            }
        EXPECT_GE(marks, 1) << "the killing shot left its mark";
    });
}

// When the bullet camera hands back, the scope (its overlay hidden, no picture-in-picture) is turned and closed in on
// the fallen body, and still is when the success panel comes up.
TEST_F(KillSequence, AfterTheFlightTheScopeFramesTheFallenTarget) {
    ForEachCity([](const std::vector<game::Citizen*>& fallen) {
        GameObject* zoom = GameObject::FindGameObjectWithTag("ZoomCam");
        ASSERT_NE(zoom, nullptr);
        auto* camera = zoom->GetComponent<engine::render::Camera>();
        ASSERT_TRUE(camera && camera->enabled()) << "the scope's view is the one drawn";
        GameObject* bullet = GameObject::FindGameObjectWithTag("BulletCam");
        ASSERT_NE(bullet, nullptr);
        EXPECT_FALSE(bullet->GetComponent<engine::render::Camera>()->enabled());
        auto* play = GameObject::FindGameObjectWithTag("PlayScreenController")->GetComponent<game::PlayScreenController>();
        ASSERT_TRUE(play->ZoomImage && play->TargetCamFrame);
        EXPECT_FALSE(play->ZoomImage->activeInHierarchy()) << "the scope's overlay stays hidden";
        EXPECT_FALSE(play->TargetCamFrame->activeInHierarchy());
        GameObject* pip = GameObject::FindGameObjectWithTag("TargetCam");
        EXPECT_FALSE(pip && pip->GetComponent<engine::render::Camera>()->enabled()) << "no picture-in-picture";
        auto* view = zoom->GetComponent<game::FallenTargetView>();
        ASSERT_TRUE(view && view->Target);
        EXPECT_TRUE(std::any_of(fallen.begin(), fallen.end(), [&](game::Citizen* c) { return &c->gameObject() == view->Target.Get(); }));
        const game::Citizen& person = *view->Target->GetComponent<game::Citizen>();
        const float aspect = 1280.0f / 720.0f;
        const glm::mat4 toClip = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();
        for (const glm::vec3& p : BodyInWorld(person)) {
            const glm::vec4 clip = toClip * glm::vec4(p, 1.0f);
            ASSERT_GT(clip.w, 0.0f);
            const glm::vec2 ndc = glm::vec2(clip) / clip.w;
            EXPECT_LT(std::max(std::abs(ndc.x), std::abs(ndc.y)), 0.8f) << "all of the body in the middle of the view";
        }
        const float distance = glm::distance(zoom->transform().position(), game::FallenTargetView::BodyMiddle(person));
        const float span = 2.0f * distance * std::tan(glm::radians(camera->fieldOfView) / 2.0f);
        EXPECT_LT(span, game::FallenTargetView::kFramedSpan * 1.5f) << "closed in on the body: " << span << " units of street";
    });
}

// A target that stands still within reach gets the autoplayer's headshot, so scripted runs pay its bonus too.
TEST_F(KillSequence, TheAutoplayersWinsPayTheHeadshotBonus) {
    int paid = 0;
    ForEachCity([&](const std::vector<game::Citizen*>&) {
        GameObject* screen = GameObject::FindGameObjectWithTag("PlayScreenController");
        ASSERT_NE(screen, nullptr);
        auto* play = screen->GetComponent<game::PlayScreenController>();
        ASSERT_TRUE(play && play->SucceedPanel);
        auto* hud = play->SucceedPanel->GetComponent<game::SuccessHud>();
        ASSERT_NE(hud, nullptr);
        if (hud->HeadshotKills() > 0) {
            ++paid;
            EXPECT_GT(hud->Headshot(), 0) << "the bonus is on the success panel";
        }
    });
    EXPECT_GE(paid, 1) << "no headshot in any city's first mission";
    RecordProperty("headshots", paid);
}

}  // namespace
}  // namespace scenario
