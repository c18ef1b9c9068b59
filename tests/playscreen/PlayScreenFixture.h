// The play scene opened headless through the driver, with handles on the play screen, and a stand-in for the
// bullet camera that freezes the world for the flight as the shot's camera does.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Graphic.h"
#include "game/ads/AdsManager.h"
#include "game/ads/PrivacyConsent.h"
#include "game/gameplay/PlayScreenController.h"
#include "game/gameplay/SuccessHud.h"
#include "tests/scenario/ScenarioFixture.h"

namespace playscreen_testing {

/// Flies the kill shot as the bullet camera does: time scale 0 and BulletCamActivated at the start, an approach
/// of 2 s and a flight of distance / 10 s on real time, then the time scale back to 1 and BulletCamDeactivated
/// 0.5 s of game time later.
class FlightStandIn : public engine::Component {
public:
    engine::Ref<game::PlayScreenController> play;
    bool finished = false;

    void Fire(float distance) { StartCoroutine(Fly(2.0f + distance / 10.0f)); }
    engine::Routine Fly(float seconds) {
        engine::Time::SetTimeScale(0.0f);
        play->BulletCamActivated();
        co_await engine::WaitForSecondsRealtime{seconds};
        engine::Time::SetTimeScale(1.0f);
        finished = true;
        Invoke(&FlightStandIn::Deactivate, 0.5f);
    }
    void Deactivate() {
        if (play) play->BulletCamDeactivated();
    }
    static void Register(engine::TypeBuilder<FlightStandIn>& t) { t.Method("Deactivate", &FlightStandIn::Deactivate); }
};

class PlayScreenTest : public scenario::ScenarioTest {
protected:
    /// Launches the game and opens the play scene as the mission screen would (without spending energy).
    void Enter() {
        if (game) {  // a table case of its own: a fresh game and data folder
            TearDown();
            SetUp();
        }
        Launch();
        Run("wait-scene MainMenu 5");
        BeforePlayScene();
        Run("load PlayScene\nframes 1");
        Bind();
    }
    /// A hook to change the campaign before the scene's displays read it.
    virtual void BeforePlayScene() {}

    void Bind() {
        play = engine::FindObjectOfType<game::PlayScreenController>();
        ASSERT_NE(play, nullptr);
    }

    /// An ad manager on its own object, so the ad moments can be counted in the log.
    void AddAds() {
        game::PrivacyConsent::Accept();  // adverts wait for it
        engine::GameObject::Create("Ads")->AddComponent<game::AdsManager>();
    }

    FlightStandIn& Flight() {
        engine::TypeRegistry::Register<FlightStandIn>("FlightStandIn");
        auto* flight = engine::GameObject::Create("FlightStandIn")->AddComponent<FlightStandIn>();
        flight->play = play;
        return *flight;
    }

    std::string TextAt(const std::string& path) {
        engine::GameObject* o = engine::GameObject::FindPath(path);
        EXPECT_NE(o, nullptr) << path;
        auto* text = o ? o->GetComponent<engine::ui::Text>() : nullptr;
        return text ? text->text : "<no text at " + path + ">";
    }
    bool Shown(const std::string& path) {
        engine::GameObject* o = engine::GameObject::FindPath(path);
        EXPECT_NE(o, nullptr) << path;
        return o && o->activeInHierarchy();
    }
    static int Count(const engine::LogCapture& log, const std::string& line) {
        int n = 0;
        for (const auto& l : log.Lines()) n += l.find(line) != std::string::npos;
        return n;
    }

    game::PlayScreenController* play = nullptr;
};

}  // namespace playscreen_testing
