// Pictures of the whole kill sequence on the first mission of every city, played by the autoplayer at 1280x720:
// the bullet out of the muzzle, half way, the close-up of the hit, the fallen target in the scope and the success
// panel. Saved as build/screenshots/killseq-CITY-MOMENT.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "RenderedGame.h"
#include "app/Autoplay.h"
#include "app/GameApp.h"
#include "engine/core/GameObject.h"
#include "engine/render/SceneComponents.h"
#include "game/data/LevelsManager.h"
#include "game/gameplay/CreateBullet.h"
#include "game/screens/MissionScreenController.h"

namespace {

using engine::GameObject;
using render_testing::Picture;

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
        if (city->Id == game::MissionScreenController::kComingSoonCityId) continue;
        SCOPED_TRACE(city->Name);
        const std::string name = "killseq-" + FileName(city->Name) + "-";
        levels->SetActiveCity(city);
        levels->SetActiveMissionGroup(city->MissionGroups.front());
        levels->SetActiveMission(city->MissionGroups.front()->Missions.front());
        run.Run("load PlayScene\nframes 2");
        GameObject* script = GameObject::FindGameObjectWithTag("BulletScript");
        ASSERT_NE(script, nullptr);
        auto* flight = script->GetComponent<game::CreateBullet>();
        GameObject* bulletCam = GameObject::FindGameObjectWithTag("BulletCam");
        ASSERT_TRUE(flight && bulletCam);

        // The moments, in real time from the start of the flight phase or from the end of the flight.
        bool muzzle = false, halfway = false, hit = false, fallen = false;
        double flightStart = -1.0, landed = -1.0;
        app::Autoplay player(
            [&] {
                run.game->Frame(app::GameApp::kHeadlessFrame);
                const double now = run.game->World().realTime;
                if (flight->State == 1 && !muzzle) {
                    muzzle = true;
                    run.Run("frames 20");  // out of the muzzle
                    run.Shoot(name + "muzzle.png");
                }
                if (flight->State == 2 && flightStart < 0.0) flightStart = now;
                if (flight->State == 2 && !halfway && now - flightStart >= 0.5 * flight->StartToTargetTime) {
                    halfway = true;
                    run.Shoot(name + "halfway.png");
                }
                if (flight->State == 3 && landed < 0.0) landed = now;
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
        ASSERT_EQ(result.outcome, "won");
        EXPECT_TRUE(muzzle && halfway && hit && fallen) << "every moment of the flight was filmed";
        run.Run("frames 30");
        run.Shoot(name + "success.png");
        ++cities;
    }
    EXPECT_GE(cities, 3);
}

}  // namespace
