// The kill shot's camera in the real streets of every city, on flights a mission does not always give: one whose
// chase would run into a building beside the shot, and a short one. Every frame the camera stands outside the city's
// boxes with the bullet in sight and moves on smoothly; saved as build/screenshots/killwall-CITY-MOMENT.png and
// killshort-CITY-MOMENT.png (start, the wall or the middle, the close-up).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>

#include "CityBoxes.h"
#include "RenderedGame.h"
#include "engine/core/GameObject.h"
#include "engine/render/SceneComponents.h"
#include "game/data/LevelsManager.h"
#include "game/gameplay/CreateBullet.h"
#include "game/gameplay/PlayScreenController.h"
#include "game/gameplay/SceneryHit.h"
#include "game/screens/MissionScreenController.h"

namespace {

using engine::GameObject;
using game::CreateBullet;

/// A rotation whose forward axis is `f`, kept upright: the bullet's own.
glm::quat Along(glm::vec3 f) {
    f = glm::normalize(f);
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), f));
    return glm::quat_cast(glm::mat3(right, glm::cross(f, right), f));
}

struct Line {
    glm::vec3 from;
    float pressedAt;  ///< The bullet's distance from `from` when the chase camera of an open street would be in a box.
};

/// A clear line of fire at `head` from about `distance` away, from a point in the open, whose chase camera (in an
/// open street) would stand inside one of the city's boxes somewhere along it when `pressed`.
std::optional<Line> LineOfFire(const std::vector<glm::mat4>& boxes, glm::vec3 head, float distance, bool pressed) {
    for (float far : {distance, 0.7f * distance, 1.4f * distance, 2.0f * distance})
    for (float height : {0.5f, 3.0f, 6.0f, 10.0f, 16.0f})
        for (int yaw = 0; yaw < 360; yaw += 5) {
            const float a = glm::radians(static_cast<float>(yaw));
            const glm::vec3 from = head + glm::vec3(std::sin(a), 0, std::cos(a)) * far + glm::vec3(0, height, 0);
            const glm::vec3 along = glm::normalize(head - from);
            const float length = glm::distance(from, head);
            if (render_testing::InABox(boxes, from) || game::RaycastScenery({from, along}, length)) continue;
            if (!pressed) return Line{from, -1.0f};
            for (float d = 2.0f; d < length - CreateBullet::kCloseUpFrom; d += 0.25f)
                if (render_testing::InABox(boxes, from + along * d + Along(along) * CreateBullet::kChase)) return Line{from, d};
        }
    return std::nullopt;
}

std::string FileName(std::string city) {
    std::erase_if(city, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    std::transform(city.begin(), city.end(), city.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
    return city;
}

TEST(KillCamStreets, AFlightBesideABuildingAndAShortOneInEveryCity) {
    render_testing::RenderedGame run;
    ASSERT_TRUE(run.Start("killstreets", 1280, 720, false));
    run.Run("wait-scene MainMenu 5");
    game::LevelsManager* levels = game::LevelsManager::Instance;
    ASSERT_NE(levels, nullptr);
    int flights = 0;
    for (const game::CityPtr& city : levels->Cities) {
        if (city->Id == game::MissionScreenController::kComingSoonCityId) continue;
        for (const bool wall : {true, false}) {
            SCOPED_TRACE(city->Name + (wall ? ": beside a building" : ": short"));
            const std::string name = (wall ? "killwall-" : "killshort-") + FileName(city->Name) + "-";
            levels->SetActiveCity(city);
            levels->SetActiveMissionGroup(city->MissionGroups.front());
            levels->SetActiveMission(city->MissionGroups.front()->Missions.front());
            run.Run("load PlayScene\nframes 2\ntap Canvas/InfoPanel/Panel/PlayButton\nframes 1");
            // At the head of one of the mission's targets, as it stands.
            const std::vector<glm::mat4> boxes = render_testing::CityBoxes();
            std::optional<Line> line;
            glm::vec3 head{0.0f};
            for (GameObject* target : GameObject::FindGameObjectsWithTag("Target")) {
                head = target->transform().position() + glm::vec3(0.0f, 1.72f, 0.0f);
                if ((line = LineOfFire(boxes, head, wall ? 30.0f : 6.0f, wall))) break;
            }
            ASSERT_TRUE(line) << "no such line of fire at any target";
            auto* flight = GameObject::FindGameObjectWithTag("BulletScript")->GetComponent<CreateBullet>();
            GameObject* camObject = GameObject::FindGameObjectWithTag("BulletCam");
            ASSERT_TRUE(flight && camObject);
            // Handed over as the rifle's kill shot hands it: scoped in, slow motion on.
            run.Run("slider Canvas/Hud/ZoomStrip/Slider 1\nframes 1");
            auto* play = GameObject::FindGameObjectWithTag("PlayScreenController")->GetComponent<game::PlayScreenController>();
            ASSERT_NE(play, nullptr);
            play->isSlowMotionActivated = true;
            flight->FireBullet(line->from, head, Along(head - line->from));

            const engine::Transform& cam = camObject->transform();
            const float length = flight->StartToTargetTime;
            bool started = false, middle = false, closeUp = false, swung = false;
            int inScenery = 0, hidden = 0;
            float largestStep = 0.0f;
            glm::vec3 last = cam.position();
            double fired = run.game->World().realTime;
            for (int i = 0; i < 60 * 12 && flight->State != 3; ++i) {
                run.Run("frames 1");
                const double since = run.game->World().realTime - fired;
                const glm::vec3 eye = cam.position();
                inScenery += render_testing::InABox(boxes, eye);
                largestStep = std::max(largestStep, glm::distance(eye, last));
                last = eye;
                if (flight->State == 3 || !flight->Model) break;
                const glm::vec3 bullet = flight->Model->transform().position();
                hidden += game::RaycastScenery({eye, bullet - eye}, glm::distance(eye, bullet)).has_value();
                if (!started && since >= 1.0) {
                    started = true;
                    run.Shoot(name + "start.png");
                }
                if (wall && !middle && glm::distance(bullet, line->from) >= line->pressedAt + 0.75f) {
                    middle = true;
                    // The open street's chase camera would be inside the building here: this one has swung in.
                    const glm::vec3 open = bullet + Along(head - line->from) * CreateBullet::kChase;
                    swung = glm::distance(eye, open) > 0.05f && !render_testing::InABox(boxes, eye);
                    run.Shoot(name + "wall.png");
                }
                if (!wall && !middle && flight->State == 2 && since >= CreateBullet::kApproachTime + 0.5 * length) {
                    middle = true;
                    run.Shoot(name + "middle.png");
                }
                if (!closeUp && flight->State == 2 && since >= CreateBullet::kApproachTime + length - 0.15) {
                    closeUp = true;
                    run.Shoot(name + "closeup.png");
                }
            }
            EXPECT_EQ(flight->State, 3) << "the flight ended";
            EXPECT_TRUE(started && middle && closeUp) << "every moment was filmed";
            if (wall) {
                EXPECT_TRUE(swung) << "the camera swung in beside the building";
            }
            EXPECT_EQ(inScenery, 0) << "frames filmed from inside the city's boxes";
            EXPECT_EQ(hidden, 0) << "frames with a wall between the camera and the bullet";
            EXPECT_LT(largestStep, 0.3f) << "the camera jumped";
            ++flights;
        }
    }
    EXPECT_GE(flights, 6);
}

}  // namespace
