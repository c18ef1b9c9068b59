// The mission's sounds played through the driver: each one heard at its moment at full volume and started but
// never heard at volume 0, and the street's sounds held while the game is paused and gone with the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "game/gameplay/Citizen.h"
#include "game/gameplay/CreateBullet.h"
#include "game/gameplay/PlayerShooting.h"
#include "game/gameplay/SceneryHit.h"
#include "game/wallet/SoundManager.h"
#include "tests/scenario/ScenarioFixture.h"

namespace scenario {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class Sounds : public ScenarioTest {
public:  // the table's cases act through these
    using ScenarioTest::Run;

    /// A fresh game with the other sounds at `volume`, in the first mission with the play button pressed.
    void Enter(float volume) {
        TearDown();
        SetUp();
        Launch();
        Run("wait-scene MainMenu 5");
        ASSERT_NE(game::SoundManager::Instance, nullptr);
        game::SoundManager::Instance->SetOtherVolume(volume);
        Run("load PlayScene\nframes 2\ntap Canvas/InfoPanel/Panel/PlayButton\nframes 30");
        barrel = engine::FindObjectOfType<game::PlayerShooting>();
        ASSERT_NE(barrel, nullptr);
    }

    nlohmann::json Audio() {
        Run("print audio");
        return Printed().back()["audio"];
    }
    static bool Lists(const nlohmann::json& clips, const std::string& clip) {
        return std::find(clips.begin(), clips.end(), clip) != clips.end();
    }

    /// Runs frame by frame for `seconds`, noting the first moment (seconds from now) `clip` was playing and heard.
    struct Watch {
        double playedAt = -1, heardAt = -1;
    };
    Watch Follow(const std::string& clip, double seconds) {
        Watch w;
        for (int frame = 0; frame <= static_cast<int>(seconds / kFrame); ++frame) {
            nlohmann::json audio = Audio();
            if (w.playedAt < 0 && Lists(audio["playing"], clip)) w.playedAt = frame * kFrame;
            if (w.heardAt < 0 && Lists(audio["heard"], clip)) w.heardAt = frame * kFrame;
            Run("frames 1");
        }
        return w;
    }

    /// Turns the barrel toward `point` and fires at once, before anything moves.
    void ShootAt(const glm::vec3& point) { ShootAlong(point - barrel->transform().position()); }
    void ShootAlong(const glm::vec3& direction) {
        barrel->transform().SetRotation(glm::quatLookAtLH(glm::normalize(direction), glm::vec3(0, 1, 0)));
        Run("call Player/Aim/WeaponBarrel PlayerShooting.Shoot");
    }
    /// A direction from the barrel whose shot strikes the scenery on a face that looks up (ground) or not.
    glm::vec3 TowardScenery(bool ground) {
        for (float pitch : {-2.0f, -8.0f, -20.0f, -45.0f, -70.0f})
            for (float yaw = 0; yaw < 360; yaw += 15) {
                glm::vec3 d(std::sin(glm::radians(yaw)) * std::cos(glm::radians(pitch)), std::sin(glm::radians(pitch)),
                            std::cos(glm::radians(yaw)) * std::cos(glm::radians(pitch)));
                auto hit = game::RaycastScenery({barrel->transform().position(), d}, 300.0f);
                if (hit && hit->distance > 3.0f && hit->IsGround() == ground) return d;
            }
        ADD_FAILURE() << "no " << (ground ? "ground" : "wall") << " in sight of the vantage";
        return {0, 1, 0};
    }
    /// The first living, shown person with the tag; waits for one to appear.
    game::Citizen* Person(const char* tag) {
        for (int i = 0; i < 60 * 30; ++i) {
            for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag(tag))
                if (auto* c = o->GetComponent<game::Citizen>(); c && !c->IsDead && o->activeInHierarchy()) return c;
            Run("frames 1");
        }
        ADD_FAILURE() << "no " << tag << " in the street";
        return nullptr;
    }
    void ShootPerson(game::Citizen* person, int health) {
        if (!person) return;
        person->Health = health;
        ShootAt(person->transform().position() + glm::vec3(0, 1.2f, 0));
        EXPECT_FALSE(barrel->LastHits().empty()) << "the shot meant for a person missed";
    }

    game::PlayerShooting* barrel = nullptr;
};

struct SoundCase {
    const char* name;
    const char* clip;
    std::function<void(Sounds&)> act;  ///< Brings the moment about, once the mission runs.
    double from, to;                   ///< Seconds after the act within which the sound starts.
};

TEST_F(Sounds, EachPlaysAtItsMomentAndIsNotHeardAtVolumeZero) {
    const SoundCase cases[] = {
        {"a tap on a button", "Sounds/tap.wav", [](Sounds& t) { t.Run("tap Canvas/Hud/PlayControls/PauseButton"); }, 0, 0.05},
        {"the bolt after a shot", "Sounds/bolt.wav", [](Sounds& t) { t.ShootAlong({0, 1, 0}); }, 0.4, 0.55},
        {"the reload after the last cartridge", "Sounds/reload.wav",
         [](Sounds& t) {
             t.barrel->SetBulletCount(1);
             t.ShootAlong({0, 1, 0});
         },
         0, 0.2},
        {"the crowd's panic at the alarm", "Sounds/panic.wav", [](Sounds& t) { t.ShootAlong({0, 1, 0}); }, 0, 0.05},
        {"a shot into the paving", "Sounds/impact-ground.wav", [](Sounds& t) { t.ShootAlong(t.TowardScenery(true)); }, 0.02, 1.5},
        {"a shot into a wall", "Sounds/impact-wall.wav", [](Sounds& t) { t.ShootAlong(t.TowardScenery(false)); }, 0.02, 1.5},
        {"a shot into a person", "Sounds/impact-body.wav", [](Sounds& t) { t.ShootPerson(t.Person("Citizen"), 1000); }, 0.0, 1.0},
        {"the failure sting with its panel", "Sounds/failure.wav", [](Sounds& t) { t.ShootPerson(t.Person("Citizen"), 1); }, 2.9, 3.3},
        {"slow motion through the kill shot's flight", "Sounds/slowmo.wav",
         [](Sounds& t) { t.ShootPerson(t.Person("Target"), 1); }, 0, 0.05},
        {"the success sting with its panel", "Sounds/success.wav", [](Sounds& t) { t.ShootPerson(t.Person("Target"), 1); },
         5.0, 45.0},
    };
    for (const SoundCase& c : cases) {
        for (float volume : {1.0f, 0.0f}) {
            SCOPED_TRACE(std::string(c.name) + " at volume " + std::to_string(volume));
            Enter(volume);
            c.act(*this);
            Watch w = Follow(c.clip, c.to + 0.5);
            EXPECT_GE(w.playedAt, c.from - kFrame / 2);
            EXPECT_LE(w.playedAt, c.to);
            if (volume > 0) EXPECT_EQ(w.heardAt, w.playedAt);
            else EXPECT_EQ(w.heardAt, -1) << "heard at volume 0";
        }
    }
}

TEST_F(Sounds, TheStreetHoldsWhileTheGameIsPausedAndEndsWithTheScene) {
    Enter(1.0f);
    ShootAlong({0, 1, 0});
    Run("frames 2");
    ASSERT_TRUE(Lists(Audio()["heard"], "Sounds/panic.wav"));

    Run("tap Canvas/Hud/PlayControls/PauseButton\nframes 2");  // the pause menu stops the game clock
    nlohmann::json paused = Audio();
    EXPECT_TRUE(Lists(paused["playing"], "Sounds/panic.wav"));
    EXPECT_FALSE(Lists(paused["heard"], "Sounds/panic.wav"));
    Run("tap Canvas/InfoPanel/Panel/PlayButton\nframes 2");
    EXPECT_TRUE(Lists(Audio()["heard"], "Sounds/panic.wav")) << "goes on when the game does";

    Run("pause");  // the application in the background: nothing at all
    EXPECT_EQ(Audio()["heard"], nlohmann::json::array());
    Run("resume\nframes 1");
    EXPECT_TRUE(Lists(Audio()["heard"], "Sounds/panic.wav"));

    Run("load MainMenu\nframes 2");
    EXPECT_FALSE(Lists(Audio()["playing"], "Sounds/panic.wav")) << "left behind with the street";
}

TEST_F(Sounds, SlowMotionEndsWithTheFlightAndTheImpactLandsWithTheBullet) {
    Enter(1.0f);
    ShootPerson(Person("Target"), 1);
    ASSERT_TRUE(barrel->LastWasKillShot());
    auto* flight = engine::FindObjectOfType<game::CreateBullet>();
    ASSERT_NE(flight, nullptr);
    bool bodyDuringFlight = false;
    for (int i = 0; i < 60 * 40 && flight->State != 3; ++i) {
        nlohmann::json audio = Audio();
        EXPECT_TRUE(Lists(audio["heard"], "Sounds/slowmo.wav")) << "all through the flight";
        bodyDuringFlight |= Lists(audio["heard"], "Sounds/impact-body.wav");
        Run("frames 1");
    }
    ASSERT_EQ(flight->State, 3);
    EXPECT_FALSE(bodyDuringFlight) << "the impact waits for the bullet";
    Run("frames 2");
    nlohmann::json landed = Audio();
    EXPECT_FALSE(Lists(landed["playing"], "Sounds/slowmo.wav"));
    EXPECT_TRUE(Lists(landed["heard"], "Sounds/impact-body.wav"));
}

}  // namespace
}  // namespace scenario
