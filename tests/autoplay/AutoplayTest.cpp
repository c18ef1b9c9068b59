// The autoplayer's own judgement and hands on a small shooting range (tests/autoplay/fixtures): target choice,
// turning by dragging a finger, the zoom, waiting for a clear line and for a target to stand, and the outcome line
// on an end or a timeout.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Autoplay.h"
#include "app/Driver.h"
#include "engine/anim/Humanoid.h"
#include "app/GameApp.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/Slider.h"
#include "game/gameplay/HitData.h"
#include "game/gameplay/PlayScreenController.h"
#include "game/gameplay/PlayerLook.h"
#include "game/wallet/SettingsManager.h"

namespace {

using engine::GameObject;

/// The range's stand-in for the play screen: the play button starts, the fire button shoots along the view
/// and fells a target it strikes first; a passer-by struck, or three misses, lose.
class RangeOfficer : public engine::Component {
public:
    engine::Ref<game::PlayScreenController> Screen;
    engine::Ref<GameObject> Briefing;
    engine::Ref<GameObject> FireButton;
    engine::Ref<engine::ui::Slider> ZoomSlider;
    bool ShowFire = true;

    int fireCalls = 0;
    int misses = 0;
    std::vector<std::string> felled;
    std::vector<float> felledAt;  ///< Game time of each kill.
    float widestZoom = 1.0f, deepestZoom = 0.0f;

    void StartGame() {
        Screen->IsGameStarted = true;
        Briefing->SetActive(false);
        FireButton->SetActive(ShowFire);
        ZoomSlider->gameObject().SetActive(true);
    }
    void AttemptShoot() {
        ++fireCalls;
        GameObject* view = GameObject::FindGameObjectWithTag("MainCamera");
        engine::RaycastHit hit;
        GameObject* struck = nullptr;
        // As the rifle's shot, only people stop it.
        if (engine::Physics::Raycast(view->transform().position(), view->transform().forward(), hit, 500.0f,
                                     1 << engine::Layers::kPossibleTarget))
            struck = hit.gameObject();
        if (struck && struck->CompareTag("Target")) {
            felled.push_back(struck->name);
            felledAt.push_back(engine::Time::GameTime());
            struck->SetActive(false);
            if (GameObject::FindGameObjectsWithTag("Target").empty()) Screen->SucceedPanel->SetActive(true);
        } else if (struck && struck->CompareTag("Citizen")) {
            Screen->FailedMission(game::Enums::GameOverType::CitizenDead);
            Screen->FailedPanel->SetActive(true);
        } else if (++misses >= 3) {
            Screen->FailedMission(game::Enums::GameOverType::Escaped);
            Screen->FailedPanel->SetActive(true);
        }
    }
    void Update() override {
        if (!ZoomSlider->gameObject().activeInHierarchy()) return;
        widestZoom = std::min(widestZoom, ZoomSlider->value());
        deepestZoom = std::max(deepestZoom, ZoomSlider->value());
    }
    static void Register(engine::TypeBuilder<RangeOfficer>& t) {
        t.Field("Screen", &RangeOfficer::Screen);
        t.Field("Briefing", &RangeOfficer::Briefing);
        t.Field("FireButton", &RangeOfficer::FireButton);
        t.Field("ZoomSlider", &RangeOfficer::ZoomSlider);
        t.Method("StartGame", &RangeOfficer::StartGame);
        t.Method("AttemptShoot", &RangeOfficer::AttemptShoot);
    }
};

/// Walks from where it stands toward `To` on game time, after `Delay` seconds; back and forth with PingPong.
class RangeWalker : public engine::Component {
public:
    glm::vec3 To{0.0f};
    float Speed = 1.4f;
    float Delay = 0.0f;
    bool PingPong = false;

    void Start() override { from = transform().position(); }
    void Update() override {
        if (engine::Time::GameTime() < Delay) return;
        glm::vec3 goal = outward ? To : from;
        glm::vec3 at = transform().position();
        float step = Speed * engine::Time::DeltaTime();
        if (glm::distance(at, goal) <= step) {
            transform().SetPosition(goal);
            if (PingPong) outward = !outward;
            return;
        }
        transform().SetPosition(at + glm::normalize(goal - at) * step);
    }
    static void Register(engine::TypeBuilder<RangeWalker>& t) {
        t.Field("To", &RangeWalker::To);
        t.Field("Speed", &RangeWalker::Speed);
        t.Field("Delay", &RangeWalker::Delay);
        t.Field("PingPong", &RangeWalker::PingPong);
    }

private:
    glm::vec3 from{0.0f};
    bool outward = true;
};

/// The widest sway a rifle has (a stability below 10), without the rifle catalogue behind it.
class RangeSway : public engine::Component {
public:
    void Update() override {
        float t = engine::Time::GameTime();
        transform().SetLocalEulerAngles({std::sin(2.0f * t), 0.5f * std::sin(1.3f * t), 0.0f});
    }
};

class AutoplayRange : public ::testing::Test {
protected:
    void SetUp() override {
        app::RegisterAllTypes();
        engine::TypeRegistry::Register<RangeOfficer>("RangeOfficer");
        engine::TypeRegistry::Register<RangeWalker>("RangeWalker");
        engine::TypeRegistry::Register<RangeSway>("RangeSway");
        std::random_device rd;
        dataDir = std::filesystem::temp_directory_path() / ("longshot-autoplay-" + std::to_string(rd()));
        std::filesystem::create_directories(dataDir);
    }
    void TearDown() override {
        driver.reset();
        game.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
        engine::Resources::SetAssetsRoot(std::filesystem::path(LONGSHOT_SOURCE_DIR) / "assets");
    }
    void Open(const std::string& scene) {
        driver.reset();
        game.reset();
        app::Options options;
        options.headless = true;
        options.dataDir = dataDir.string();
        options.firstScene = scene;
        game = std::make_unique<app::GameApp>(options, std::filesystem::path(LONGSHOT_SOURCE_DIR) / "tests/autoplay/fixtures");
        ASSERT_TRUE(game->Start());
        driver = std::make_unique<app::Driver>(*game, output);
        driver->Frames(1);
        officer = engine::FindObjectOfType<RangeOfficer>();
    }
    /// Runs one script line; the printed autoplay line, or null when the command failed (with `error`).
    nlohmann::json Run(const std::string& line, std::string* error = nullptr) {
        output.str("");
        std::string message;
        std::istringstream in(line);
        bool ok = driver->Run(in, "autoplay", message);
        if (error) *error = message;
        if (!ok) return nullptr;
        std::string text = output.str();
        return text.empty() ? nlohmann::json() : nlohmann::json::parse(text);
    }
    float AngleToTarget(const char* name) {
        GameObject* view = GameObject::FindGameObjectWithTag("MainCamera");
        GameObject* target = GameObject::Find(name);
        glm::vec3 chest = target->transform().position() + glm::vec3(0, app::Autoplay::kAimHeight, 0);
        glm::vec3 to = glm::normalize(chest - view->transform().position());
        return glm::degrees(std::acos(std::clamp(glm::dot(to, view->transform().forward()), -1.0f, 1.0f)));
    }

    std::filesystem::path dataDir;
    std::unique_ptr<app::GameApp> game;
    std::unique_ptr<app::Driver> driver;
    std::ostringstream output;
    RangeOfficer* officer = nullptr;
};

TEST(AutoplayJudgement, ChoosesTheNearestLivingTargetAndKeepsTheOneItAims) {
    engine::World world;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* c = GameObject::Create("C");
    const std::vector<app::SeenTarget> seen = {{a, {0, 0, 50}}, {b, {10, 0, 20}}, {c, {-30, 0, -5}}};
    const glm::vec3 eye{0, 10, 0};
    struct Row {
        engine::Ref<GameObject> current;
        std::size_t expected;
    };
    const Row rows[] = {{nullptr, 1}, {a, 0}, {c, 2}, {GameObject::Create("Gone"), 1}};
    for (const Row& row : rows) EXPECT_EQ(app::Autoplay::ChooseTarget(seen, eye, row.current), row.expected);
    EXPECT_FALSE(app::Autoplay::ChooseTarget({}, eye, a).has_value());
}

TEST(AutoplayJudgement, AimsForTheHeadOfATargetStandingWithinReachUntilItsPatienceRunsOut) {
    using app::Autoplay;
    struct Row {
        bool steady;
        float distance;
        double waited;
        bool head;
    };
    const Row rows[] = {
        {true, 60.0f, 0.0, true},
        {true, Autoplay::kHeadshotReach, Autoplay::kHeadPatience - 0.1, true},
        {false, 60.0f, 0.0, false},                                // walking: the chest
        {true, Autoplay::kHeadshotReach + 1.0f, 0.0, false},       // too far for a sure line
        {true, 60.0f, Autoplay::kHeadPatience, false},             // no sure line came: the chest
    };
    for (const Row& r : rows)
        EXPECT_EQ(Autoplay::AimForHead(r.steady, r.distance, r.waited), r.head) << r.steady << " " << r.distance << " " << r.waited;
    // The middle of the head is above the head line and below the crown, the tolerance inside the head.
    EXPECT_GT(Autoplay::kHeadHeight - Autoplay::kHeadTolerance, game::kHeadShotHeight);
    EXPECT_LT(Autoplay::kHeadHeight + Autoplay::kHeadTolerance, engine::Humanoid::kHeight);
}

TEST(AutoplayJudgement, TurnsAndDragsAsTheLookMeasuresThem) {
    struct Row {
        glm::vec3 forward, point;
        float yaw, pitch;
    };
    const Row rows[] = {
        {{0, 0, 1}, {10, 0, 10}, 45, 0},       {{0, 0, 1}, {0, -10, 10}, 0, 45},  // down is positive
        {{0, 0, 1}, {-10, 0, -10}, -135, 0},   {{0, 0, -1}, {10, 0, 10}, -135, 0},
        {{1, 0, 0}, {0, 0, -10}, 90, 0},       {{0, 0, 1}, {0, 0, -10}, 180, 0},
    };
    for (const Row& r : rows) {
        app::Turn t = app::Autoplay::TurnTo({0, 0, 0}, r.forward, r.point);
        EXPECT_NEAR(std::abs(t.yaw), std::abs(r.yaw), 1e-3f);
        if (std::abs(r.yaw) < 179.0f) {
            EXPECT_NEAR(t.yaw, r.yaw, 1e-3f);  // straight behind may come out as either sign
        }
        EXPECT_NEAR(t.pitch, r.pitch, 1e-3f);
    }
    // At full zoom a full-height drag turns the scope's 10 degrees: 72 pixels a degree on a 720-pixel screen,
    // twice that on one twice as tall; unzoomed (0.1 and below) ten times less.
    glm::vec2 d = app::Autoplay::DragFor({3, -1.5f}, 1.0f, 720.0f);
    EXPECT_NEAR(d.x, 216.0f, 1e-2f);
    EXPECT_NEAR(d.y, 108.0f, 1e-2f) << "tilting up is a finger moving up";
    EXPECT_NEAR(app::Autoplay::DragFor({3, 0}, 1.0f, 1440.0f).x, 432.0f, 1e-2f);
    EXPECT_NEAR(app::Autoplay::DragFor({3, 0}, 0.1f, 720.0f).x, 21.6f, 1e-3f);
    EXPECT_NEAR(app::Autoplay::DragFor({3, 0}, 0.0f, 720.0f).x, 21.6f, 1e-3f);
    // Through the player's options: twice the look speed halves the drag, the inverted look tilts up by a finger
    // moving down.
    game::SettingsManager::LOOK_SPEED = 2.0f;
    game::SettingsManager::INVERT_LOOK = true;
    d = app::Autoplay::DragFor({3, -1.5f}, 1.0f, 720.0f);
    game::SettingsManager::LOOK_SPEED = 1.0f;
    game::SettingsManager::INVERT_LOOK = false;
    EXPECT_NEAR(d.x, 108.0f, 1e-2f);
    EXPECT_NEAR(d.y, -54.0f, 1e-2f);
}

TEST_F(AutoplayRange, WinsNearestFirstWithTapsAndAFingerWaitingForTheLineToClearThroughTheSway) {
    Open("AutoplayRange");
    auto line = Run("autoplay 60");
    ASSERT_TRUE(line.is_object());
    const auto& a = line["autoplay"];
    EXPECT_EQ(a["outcome"], "won") << line.dump();
    EXPECT_EQ(a["targetsLeft"], 0);
    EXPECT_TRUE(a["failure"].is_null());
    EXPECT_LT(a["seconds"].get<double>(), 60.0);
    ASSERT_NE(officer, nullptr);
    EXPECT_EQ(a["shots"], officer->fireCalls) << "every shot is a tap on the fire button";
    EXPECT_EQ(officer->misses, 0);
    ASSERT_EQ(officer->felled.size(), 2u);
    EXPECT_EQ(officer->felled[0], "Near");
    EXPECT_EQ(officer->felled[1], "Far") << "the running one, far behind, second";
    // The passer-by stood in the line to the near target for the first 4 s of game time.
    EXPECT_GT(officer->felledAt[0], 4.0f);
    // The parapet in front of the rifle did not hold it back; it looked wide to find them and through the scope to take them.
    EXPECT_LE(officer->widestZoom, 0.1f);
    EXPECT_GE(officer->deepestZoom, 0.95f);
    // The fingers are lifted once it is done.
    driver->Frames(2);
    EXPECT_EQ(engine::Input::TouchCount(), 0);
}

TEST_F(AutoplayRange, TheFirstShotWaitsForAWalkingTargetToStand) {
    // A miss or a wound sends every target running, so the first shot is taken on a target standing still:
    // the near one walks 10 m at 1 m/s before it stops, well after its line has come clear.
    Open("AutoplayRange");
    engine::Object::Destroy(GameObject::Find("Far"));
    GameObject* near = GameObject::Find("Near");
    auto* walk = near->AddComponent<RangeWalker>();
    walk->To = near->transform().position() + glm::vec3(10, 0, 0);
    walk->Speed = 1.0f;
    driver->Frames(1);
    auto line = Run("autoplay 60");
    ASSERT_TRUE(line.is_object());
    EXPECT_EQ(line["autoplay"]["outcome"], "won") << line.dump();
    ASSERT_EQ(officer->felled.size(), 1u);
    EXPECT_GE(officer->felledAt[0], 10.0f) << "not while it walked";
    EXPECT_LT(officer->felledAt[0], 10.0f + static_cast<float>(app::Autoplay::kPatience)) << "soon after it stood";
    EXPECT_EQ(officer->misses, 0);
}

TEST_F(AutoplayRange, StopsOnTheTimeLimitWithTheViewOnTheNearestTarget) {
    Open("AutoplayRange");
    officer->ShowFire = false;
    auto line = Run("autoplay 6");
    ASSERT_TRUE(line.is_object());
    const auto& a = line["autoplay"];
    EXPECT_EQ(a["outcome"], "timeout");
    EXPECT_DOUBLE_EQ(a["seconds"].get<double>(), 6.0);
    EXPECT_EQ(a["shots"], 0);
    EXPECT_EQ(a["targetsLeft"], 2);
    EXPECT_LT(AngleToTarget("Near"), 0.3f);
    // It turned through the look, which holds the angles it reached.
    auto* look = engine::FindObjectOfType<game::PlayerLook>();
    ASSERT_NE(look, nullptr);
    EXPECT_GT(look->PlayerYTargetAngle, 20.0f);
    EXPECT_GT(look->PlayerXTargetAngle, 5.0f);
}

TEST_F(AutoplayRange, ReportsALostMissionWithItsReason) {
    Open("AutoplayRange");
    engine::Object::Destroy(GameObject::Find("Near"));
    engine::Object::Destroy(GameObject::Find("Far"));
    driver->Frames(1);
    auto line = Run("autoplay 5");
    ASSERT_TRUE(line.is_object());
    // With nobody to aim at it waits, and the time runs out.
    EXPECT_EQ(line["autoplay"]["outcome"], "timeout");
    EXPECT_EQ(line["autoplay"]["shots"], 0);
    // A loss shown on screen ends the run at once, with the reason shown.
    officer->Screen->FailedMission(game::Enums::GameOverType::Escaped);
    officer->Screen->FailedPanel->SetActive(true);
    line = Run("autoplay 5");
    EXPECT_EQ(line["autoplay"]["outcome"], "failed");
    EXPECT_EQ(line["autoplay"]["failure"], "Escaped");
    EXPECT_DOUBLE_EQ(line["autoplay"]["seconds"].get<double>(), 0.0);
}

TEST_F(AutoplayRange, RefusesASceneWithoutAMissionAndABadTime) {
    Open("Empty");
    std::string error;
    EXPECT_TRUE(Run("autoplay 5", &error).is_null());
    EXPECT_NE(error.find("autoplay needs a mission in play"), std::string::npos) << error;
    Open("AutoplayRange");
    EXPECT_TRUE(Run("autoplay -1", &error).is_null());
    EXPECT_NE(error.find("autoplay takes 0 to 86400 seconds"), std::string::npos) << error;
    EXPECT_TRUE(Run("autoplay 1 2", &error).is_null());
}

}  // namespace
