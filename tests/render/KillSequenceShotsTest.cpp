// Pictures of the whole kill sequence on the first mission of every city, played by the autoplayer at 1280x720:
// the bullet out of the muzzle, half way, closing in, the close-up of the hit, the fallen target in the scope and the
// success panel. Saved as build/screenshots/killseq-CITY-MOMENT.png. Every frame of the flight the bullet camera is
// checked against the city's own boxes and against a jump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "CityBoxes.h"
#include "RenderedGame.h"
#include "app/Autoplay.h"
#include "app/GameApp.h"
#include "engine/core/GameObject.h"
#include "engine/render/SceneComponents.h"
#include "game/data/LevelsManager.h"
#include "engine/anim/Humanoid.h"
#include "game/gameplay/Citizen.h"
#include "game/gameplay/CreateBullet.h"
#include "game/screens/MissionScreenController.h"
#include "tests/scenario/WarnedRifle.h"

namespace {

using engine::GameObject;
using render_testing::Picture;

/// Where a world point shows on a camera's picture, in pixels from the bottom-left; (-1, -1) behind it.
glm::vec2 OnScreen(const engine::render::Camera& camera, glm::vec3 world, glm::ivec2 size) {
    glm::vec4 clip = camera.ProjectionMatrix(static_cast<float>(size.x) / static_cast<float>(size.y)) *
                     camera.ViewMatrix() * glm::vec4(world, 1.0f);
    // At or behind the camera's plane the divide by w would fail or mirror the point into the
    // picture. (-1, -1) lies outside every picture, so a caller's bounds check turns it away.
    if (clip.w <= 0) return glm::vec2(-1.0f);
    // The divide gives -1 to 1 on each axis, which is moved to 0 to 1 and then to pixels: 0 across
    // a picture 1280 wide lands on 640.
    return (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(size);
}

/// Pixels an upright length shows as at `distance` from the camera.
float PixelsOf(const engine::render::Camera& camera, float length, float distance, int height) {
    // At `distance` the picture spans 2 * distance * tan(fov / 2) units from bottom to top. One
    // unit seen from 10 away at 60 degrees, 720 pixels high, shows as about 62 pixels. `distance`
    // must not be zero.
    return length / distance * static_cast<float>(height) / (2.0f * std::tan(glm::radians(camera.fieldOfView) / 2.0f));
}

/// The share of the points along the tracer's first stretch behind the bullet where the picture with it differs
/// plainly from the same frame drawn without it.
float TracerShown(const Picture& with, const Picture& without, const engine::render::Camera& camera,
                  const game::CreateBullet& flight) {
    const engine::Transform& model = flight.Model->transform();
    int shown = 0, points = 0;
    // The points are counted in the loop's own step, so one skipped by `continue` still counts, as
    // not shown. The steps add up in float, so rounding decides whether the point at 0.5 is taken;
    // dividing by the counted points keeps the share right either way.
    for (float back = 0.1f; back <= 0.5f; back += 0.05f, ++points) {
        const glm::vec2 at = OnScreen(camera, model.position() - model.forward() * back, {with.width, with.height});
        // `At` checks no bounds, so points outside the picture, and those behind the camera at
        // (-1, -1), must be dropped before it is called.
        if (at.x < 0 || at.y < 0 || at.x >= with.width || at.y >= with.height) continue;
        const std::uint8_t* a = with.At(static_cast<int>(at.x), static_cast<int>(at.y));
        const std::uint8_t* b = without.At(static_cast<int>(at.x), static_cast<int>(at.y));
        // The channel that changed most decides, so a tracer that shifts just one colour by more
        // than 40 still counts.
        shown += std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])}) > 40;
    }
    return static_cast<float>(shown) / static_cast<float>(points);
}

// Leaves only letters and digits, in lower case, so a name with spaces or punctuation makes a
// plain file name: "New Town 2" gives "newtown2".
std::string FileName(std::string city) {
    std::erase_if(city, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    std::transform(city.begin(), city.end(), city.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
    return city;
}

TEST(KillSequenceShots, TheFirstMissionOfEveryCityFromTheMuzzleToTheSuccessPanel) {
    render_testing::RenderedGame run;
    ASSERT_TRUE(run.Start("killseq", 1280, 720, false));
    run.Run("wait-scene MainMenu 5");
    game::LevelsManager* levels = game::LevelsManager::Instance;
    ASSERT_NE(levels, nullptr);
    int cities = 0;
    for (const game::CityPtr& city : levels->Cities) {
        // Skipped before its mission groups are touched: `front()` below needs at least one group,
        // with at least one mission in it.
        if (city->Id == game::MissionScreenController::kComingSoonCityId) continue;
        SCOPED_TRACE(city->Name);
        const std::string name = "killseq-" + FileName(city->Name) + "-";
        levels->SetActiveCity(city);
        levels->SetActiveMissionGroup(city->MissionGroups.front());
        levels->SetActiveMission(city->MissionGroups.front()->Missions.front());
        scenario::ArmFor(*city->MissionGroups.front()->Missions.front());
        run.Run("load PlayScene\nframes 2");
        // Looked up anew for each city, after its scene is loaded; the step function below holds
        // these pointers by reference for the whole mission.
        GameObject* script = GameObject::FindGameObjectWithTag("BulletScript");
        ASSERT_NE(script, nullptr);
        auto* flight = script->GetComponent<game::CreateBullet>();
        GameObject* bulletCam = GameObject::FindGameObjectWithTag("BulletCam");
        ASSERT_TRUE(flight && bulletCam);

        auto* camera = bulletCam->GetComponent<engine::render::Camera>();
        // The moments, in real time from the start of the flight phase or from the end of the flight.
        bool muzzle = false, halfway = false, closeUp = false, hit = false, fallen = false;
        // Negative means not seen yet; each is set once, on the first frame its state is met.
        double flightStart = -1.0, landed = -1.0;
        float largest = 0.0f, nearHead = 0.0f;  // the bullet's most pixels, and its most beside a near head's
        glm::vec3 victim{0.0f};
        // Taken once per mission, so the boxes are held to stay where they are. With an empty list
        // `InABox` would be false everywhere and the scenery check would prove nothing, hence the
        // assert.
        const std::vector<glm::mat4> boxes = render_testing::CityBoxes();
        ASSERT_FALSE(boxes.empty());
        int inScenery = 0;
        float largestStep = 0.0f;
        glm::vec3 lastCamera{0.0f};
        // The autoplayer is given this function to step the game: it runs one frame, then looks at
        // the result. An ASSERT in here leaves only this call, not the test, and since each
        // moment's flag is set before its checks, a failed moment is not tried again.
        app::Autoplay player(
            [&] {
                run.game->Frame(app::GameApp::kHeadlessFrame);
                const double now = run.game->World().realTime;
                if (camera->enabled() && flight->State != 0) {
                    const glm::vec3 eye = bulletCam->transform().position();
                    inScenery += render_testing::InABox(boxes, eye);
                    // Zero stands for no earlier position, so the first frame seen is not measured
                    // as a jump from the origin.
                    if (lastCamera != glm::vec3(0.0f)) largestStep = std::max(largestStep, glm::distance(eye, lastCamera));
                    lastCamera = eye;
                }
                if ((flight->State == 1 || flight->State == 2) && flight->Model) {
                    // The bullet's length on screen: in scale with the street, and never more than the head of the
                    // target once that is near.
                    const engine::Transform& model = flight->Model->transform();
                    const glm::vec3 eye = bulletCam->transform().position();
                    const float bullet = PixelsOf(*camera, 0.12f * model.lossyScale().z,
                                                  glm::distance(eye, model.position()), run.size.y);
                    largest = std::max(largest, bullet);
                    // Searched each frame until a target is marked dead. The position found is
                    // then kept, so the head is measured where the victim stood even if the body
                    // moves afterwards.
                    if (victim == glm::vec3(0.0f))
                        for (GameObject* t : GameObject::FindGameObjectsWithTag("Target"))
                            if (t->GetComponent<game::Citizen>()->IsDead) victim = t->transform().position();
                    const glm::vec3 head = victim + glm::vec3(0.0f, 1.72f, 0.0f);
                    if (glm::distance(eye, head) < 5.0f) {
                        const float headPixels = PixelsOf(*camera, engine::Humanoid::kHeight - engine::Humanoid::kHeadBottom,
                                                          glm::distance(eye, head), run.size.y);
                        // Both lengths go through the same camera and picture height, so this
                        // compares their sizes on screen: 30 pixels of bullet beside a 60 pixel
                        // head gives 0.5, and above 1 the bullet would look larger.
                        nearHead = std::max(nearHead, bullet / headPixels);
                    }
                }
                if (flight->State == 1 && !muzzle) {
                    muzzle = true;
                    run.Run("frames 20");  // out of the muzzle
                    run.Shoot(name + "muzzle.png");
                    GameObject* rifle = GameObject::FindGameObjectWithTag("Weapon");
                    GameObject* tip = rifle ? rifle->FindChild("Muzzle") : nullptr;
                    ASSERT_NE(tip, nullptr) << "a rifle in view";
                    // Projected after the extra frames, so that both points match the picture just
                    // saved.
                    const glm::vec2 at = OnScreen(*camera, tip->transform().position(), run.size);
                    const glm::vec2 bullet = OnScreen(*camera, flight->Model->transform().position(), run.size);
                    EXPECT_TRUE(at.x > 0 && at.x < run.size.x && at.y > 0 && at.y < run.size.y) << "the muzzle in view";
                    EXPECT_LT(glm::distance(at, bullet), run.size.y / 4.0f) << "the bullet just out of the muzzle";
                }
                if (flight->State == 2 && flightStart < 0.0) flightStart = now;
                // Timed from the first frame seen in state 2: with a `StartToTargetTime` of 2
                // seconds, this picture comes at 1.0 and the close-up at 1.85.
                if (flight->State == 2 && !halfway && now - flightStart >= 0.5 * flight->StartToTargetTime) {
                    halfway = true;
                    run.Shoot(name + "halfway.png");
                }
                if (flight->State == 2 && !closeUp && now - flightStart >= flight->StartToTargetTime - 0.15) {
                    closeUp = true;
                    GameObject* tracer = flight->BulletObj->FindChild("Tracer");
                    ASSERT_NE(tracer, nullptr);
                    // The game is not stepped between the two pictures, so the tracer is what sets
                    // them apart. It must be switched on again before the second, which is also
                    // the one saved.
                    tracer->SetActive(false);
                    const Picture without = run.Draw();
                    tracer->SetActive(true);
                    const Picture picture = run.Shoot(name + "closeup.png");
                    EXPECT_GT(TracerShown(picture, without, *camera, *flight), 0.6f) << "the bullet's tracer reads in the close-up";
                    EXPECT_LT(glm::distance(bulletCam->transform().position(), flight->TargetPos), 3.0f)
                        << "the camera has come to the hit";
                }
                if (flight->State == 3 && landed < 0.0) landed = now;
                // Counted from the landing, while the bullet camera must still be the one filming.
                if (landed >= 0.0 && !hit && now - landed >= 0.2) {
                    hit = true;
                    EXPECT_TRUE(bulletCam->GetComponent<engine::render::Camera>()->enabled()) << "still the close-up";
                    run.Shoot(name + "hit.png");
                }
                if (landed >= 0.0 && !fallen && now - landed >= 2.5) {
                    fallen = true;
                    run.Shoot(name + "fallen.png");
                }
            },
            app::GameApp::kHeadlessFrame);
        app::AutoplayResult result = player.Run(240.0);
        // Any other outcome ends the whole test, later cities included, as the checks below speak
        // of a finished kill.
        ASSERT_EQ(result.outcome, "won");
        // A flag still false means the flight ended or skipped a state before that moment came.
        EXPECT_TRUE(muzzle && halfway && closeUp && hit && fallen) << "every moment of the flight was filmed";
        // At 720 pixels high the limit is 120 pixels.
        EXPECT_LT(largest, run.size.y / 6.0f) << "the bullet is never drawn larger than life asks";
        EXPECT_LE(nearHead, 1.0f) << "the bullet is never larger than the head it comes to";
        EXPECT_EQ(inScenery, 0) << "frames filmed from inside the city's boxes";
        EXPECT_LT(largestStep, 0.3f) << "the camera jumped";
        // The city is part of the key because a property recorded twice under one key keeps only
        // the last value.
        RecordProperty(name + "largest-step", std::to_string(largestStep));
        RecordProperty(name + "bullet-pixels", static_cast<int>(largest));
        run.Run("frames 30");
        run.Shoot(name + "success.png");
        ++cities;
    }
    // Counted at the end of each round, so a short or empty list of cities cannot pass by running
    // no checks.
    EXPECT_GE(cities, 3);
}

}  // namespace
