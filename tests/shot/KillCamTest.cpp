// The kill shot's camera frame by frame through a small street of boxes: it never enters the scenery or loses the
// bullet behind it, never jumps, keeps the bullet in scale, and ends every flight, long or short, on the same
// close-up with the bullet's tracer showing.
#include <cmath>
#include <string>
#include <vector>

#include "ShotFixture.h"
#include "engine/anim/Humanoid.h"
#include "engine/render/SceneComponents.h"
#include "engine/render/Streak.h"
#include "game/gameplay/SceneryHit.h"

namespace shot_testing {
namespace {

struct Box {
    glm::vec3 centre, size;
};

/// One frame of the flight as the camera films it.
struct Filmed {
    int state;
    glm::vec3 camera, bullet;
    glm::quat rotation;
    float bulletLength;  ///< The model's length, world units.
    float tracerAlpha, tracerLength;
};

constexpr int kScreenHeight = 720;

/// Pixels an upright length shows as at `distance` from a camera of vertical field `fov` degrees.
float Pixels(float length, float distance, float fov) {
    return length / distance * static_cast<float>(kScreenHeight) / (2.0f * std::tan(glm::radians(fov) / 2.0f));
}

bool Inside(const Box& box, glm::vec3 p, float grow) {
    const glm::vec3 d = glm::abs(p - box.centre) - (0.5f * box.size + grow);
    return d.x < 0 && d.y < 0 && d.z < 0;
}

class KillCamTest : public ShotFixture {
protected:
    /// The street's boxes under one StaticGeometry, with paving whose top is at height 0.
    void Street(const std::vector<Box>& boxes) {
        GameObject* city = GameObject::Create("City");
        city->AddComponent<render::StaticGeometry>();
        scenery = boxes;
        scenery.push_back({{0, -0.5f, 20}, {60, 1, 100}});
        for (const Box& b : scenery) {
            GameObject* o = GameObject::Create("Box", city);
            o->transform().localPosition = b.centre;
            o->transform().localScale = b.size;
            o->AddComponent<render::MeshRenderer>();
        }
    }
    /// Fires the kill shot from `from` along +Z to `distance` ahead and films it to the end.
    std::vector<Filmed> Fly(glm::vec3 from, float distance) {
        BulletRig();
        Frames(1);
        bullet->FireBullet(from, from + glm::vec3(0, 0, distance), glm::quat(1, 0, 0, 0));
        std::vector<Filmed> film;
        Record(film);
        for (int i = 0; i < 60 * 30 && bullet->State != 3; ++i) {
            Frames(1);
            Record(film);
        }
        return film;
    }
    void Record(std::vector<Filmed>& film) {
        const Transform& cam = bullet->BulletCam->transform();
        Filmed f{bullet->State, cam.position(), glm::vec3(0.0f), cam.rotation(), 0.0f, 0.0f, 0.0f};
        if (GameObject* model = bullet->Model.Get()) {
            f.bullet = model->transform().position();
            f.bulletLength = 0.12f * model->transform().lossyScale().z;
        }
        if (GameObject* copy = bullet->BulletObj.Get())
            if (GameObject* tracer = copy->FindChild("Tracer"))
                for (const render::Streak* streak : tracer->GetComponents<render::Streak>()) {
                    f.tracerAlpha = std::max(f.tracerAlpha, streak->color.a);
                    f.tracerLength = std::max(f.tracerLength, streak->length);
                }
        film.push_back(f);
    }
    std::vector<Box> scenery;
};

TEST_F(KillCamTest, TheCameraKeepsToTheBulletsSideOfTheWallsWithoutAJumpOnFlightsLongAndShort) {
    struct Flight {
        const char* name;
        float distance;  ///< Muzzle to hit.
        std::vector<Box> walls;
        bool pressed;  ///< The camera's open-street place would be in a wall: the walls must move it.
    };
    const Flight flights[] = {
        {"an open street", 40.0f, {}, false},
        // A wall just left of the line, where the chase camera rides.
        {"the chase passes a wall", 40.0f, {{{-1.0f, 2.5f, 14.0f}, {1.5f, 5.0f, 8.0f}}}, true},
        // The target stands by a building on the camera's side: the close-up would be inside it.
        {"the close-up by a building", 40.0f, {{{-2.25f, 3.0f, 40.0f}, {4.0f, 6.0f, 12.0f}}}, true},
        {"a short flight", 5.0f, {}, false},
        {"a short flight by a wall", 6.0f, {{{-1.0f, 2.5f, 4.0f}, {1.5f, 5.0f, 3.0f}}}, true},
        {"a kill at arm's length", 2.0f, {}, false},
    };
    const glm::vec3 from{0, 1.7f, 0};
    for (const Flight& flight : flights) {
        SCOPED_TRACE(flight.name);
        // The same flight in the open first: where the camera would be without the walls.
        NewStreet();
        Street({});
        const std::vector<Filmed> open = Fly(from, flight.distance);
        NewStreet();
        Street(flight.walls);
        const std::vector<Filmed> film = Fly(from, flight.distance);
        ASSERT_EQ(film.back().state, 3) << "the flight ended";
        ASSERT_EQ(film.size(), open.size());
        const glm::vec3 hit = from + glm::vec3(0, 0, flight.distance);
        const glm::vec3 head = hit + glm::vec3(0, 0, 0.15f);  // the hit is on the face of the head
        const float headSize = engine::Humanoid::kHeight - engine::Humanoid::kHeadBottom;
        const float fov = bullet->BulletCam->fieldOfView;
        bool pressed = false;
        float largestStep = 0.0f, largestTurn = 0.0f;
        std::string fault;  // the first frame that breaks a rule
        auto check = [&](bool holds, std::size_t frame, const char* rule) {
            if (!holds && fault.empty()) fault = "frame " + std::to_string(frame) + ": " + rule;
        };
        for (std::size_t i = 0; i < film.size(); ++i) {
            const Filmed& f = film[i];
            for (const Box& b : scenery) {
                check(!Inside(b, f.camera, 0.1f), i, "the camera in the scenery");
                pressed = pressed || Inside(b, open[i].camera, 0.0f);
            }
            // A wall swings the camera in toward the line, keeping its distance behind the bullet.
            check(std::abs(f.camera.z - open[i].camera.z) < 1e-3f, i, "the camera off its distance behind the bullet");
            if (i > 0) {
                largestStep = std::max(largestStep, glm::distance(f.camera, film[i - 1].camera));
                largestTurn = std::max(largestTurn, glm::degrees(glm::angle(glm::inverse(film[i - 1].rotation) * f.rotation)));
            }
            if (f.state == 3) continue;  // the bullet is gone
            // The bullet, and the hit ahead of it, in sight and in the picture.
            const glm::vec3 toBullet = f.bullet - f.camera;
            check(!game::RaycastScenery({f.camera, toBullet}, glm::length(toBullet)), i, "a wall hides the bullet");
            check(!game::RaycastScenery({f.camera, hit - f.camera}, glm::distance(hit, f.camera)), i, "a wall hides the hit");
            const glm::vec3 seen = glm::inverse(f.rotation) * toBullet;
            check(seen.z > 0.0f && std::abs(seen.y / seen.z) < std::tan(glm::radians(fov / 2.0f)), i,
                  "the bullet out of the picture");
            // In scale: never a sixth of the screen, never larger than the head once that is near.
            const float pixels = Pixels(f.bulletLength, glm::length(toBullet), fov);
            check(pixels < kScreenHeight / 6.0f, i, "the bullet over a sixth of the screen");
            // (A kill nearer than 4.3 units has the head within 5 of the camera beside the muzzle from the first
            // frame, the bullet in the muzzle 0.7 from it: there the rule cannot hold, and no mission has one.)
            const float toHead = glm::distance(f.camera, head);
            check(toHead >= 5.0f || flight.distance < 4.3f || pixels <= Pixels(headSize, toHead, fov), i,
                  "the bullet larger than the near head");
            // Its tracer shows it in the last half second, where the bullet itself is a few pixels across.
            check(film.size() - i > 30 || f.tracerAlpha > 0.5f, i, "no tracer near the hit");
        }
        EXPECT_EQ(fault, "");
        EXPECT_EQ(pressed, flight.pressed) << "the walls stand where the open-street camera would be";
        EXPECT_LT(largestStep, 0.3f) << "no jump";
        EXPECT_LT(largestTurn, 3.0f) << "no sudden turn";
        // The same close-up whatever the flight: two units back from the hit, looking at it, the tracer bright.
        const Filmed& last = film[film.size() - 2];
        if (!flight.pressed) {
            EXPECT_NEAR(glm::distance(last.camera, hit), CreateBullet::kCloseUpDistance, 0.1f);
        }
        EXPECT_GT(glm::dot(last.rotation * glm::vec3(0, 0, 1), glm::normalize(hit - last.camera)), 0.999f);
        EXPECT_GT(last.tracerAlpha, 0.7f);
        EXPECT_GT(last.tracerLength, std::min(1.0f, 0.9f * flight.distance));
    }
}

}  // namespace
}  // namespace shot_testing
