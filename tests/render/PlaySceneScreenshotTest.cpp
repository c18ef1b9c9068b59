// Pictures of the play scene as a player sees it, at 1280x720 and 2340x1080: the briefing, the street through
// the scope at full zoom with a person 150 units away, the bullet camera, the success and the failure panels.
// Saved under build/screenshots/playscreen-*.png; each must show what it is about where it should be.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <unistd.h>

#include "GlContext.h"
#include "app/Driver.h"
#include "app/GameApp.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneComponents.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/PlayScreenController.h"
#include "game/gameplay/SuccessHud.h"

namespace {

using render_testing::Picture;

constexpr float kTargetDistance = 150.0f;

/// The game headless, drawn into an offscreen window of the given size.
struct PlayPictures {
    engine::SdlWindow window;
    std::filesystem::path data;
    std::unique_ptr<app::GameApp> game;
    std::unique_ptr<engine::render::Renderer> renderer;
    std::ostringstream out;
    std::unique_ptr<app::Driver> driver;
    glm::ivec2 size{0};

    ::testing::AssertionResult Start(int width, int height) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (!window.Open("Longshot play scene", width, height))
            return ::testing::AssertionFailure() << "no GLES 3.0 context on SDL's offscreen driver";
        data = std::filesystem::temp_directory_path() / ("longshot-playshots-" + std::to_string(getpid()));
        std::filesystem::remove_all(data);
        app::Options options;
        options.headless = true;
        options.dataDir = data.string();
        game = std::make_unique<app::GameApp>(options, std::filesystem::path(LONGSHOT_SOURCE_DIR) / "assets");
        size = window.DrawableSize();
        engine::Input::SetScreenSize(glm::vec2(size));
        renderer = std::make_unique<engine::render::Renderer>();
        if (!renderer->Ready()) return ::testing::AssertionFailure() << "the renderer did not start";
        renderer->Install(game->World());
        if (!game->Start()) return ::testing::AssertionFailure() << "the first scene did not load";
        driver = std::make_unique<app::Driver>(*game, out);
        return ::testing::AssertionSuccess();
    }

    void Run(const std::string& script) {
        std::istringstream in(script);
        std::string error;
        ASSERT_TRUE(driver->Run(in, "shots", error)) << error;
    }

    Picture Shoot(const std::string& file) {
        renderer->DrawFrame(glm::vec2(size));
        Picture picture{engine::render::Renderer::ReadPixels(size), size.x, size.y};
        EXPECT_TRUE(engine::render::Renderer::SaveScreenshot(render_testing::ScreenshotFolder() / file, size)) << file;
        return picture;
    }

    ~PlayPictures() {
        driver.reset();
        if (game) game->Shutdown();
        renderer.reset();
        game.reset();
        std::error_code ec;
        if (!data.empty()) std::filesystem::remove_all(data, ec);
    }
};

/// Stands in for the mission set-up on a branch without level templates: a city, the shooter on a roof and one
/// person in the street 150 units down the line of sight. Returns the person's position.
glm::vec3 BuildStreet() {
    auto city = engine::Resources::LoadTemplate("Environments/PortCalder");
    EXPECT_TRUE(city);
    if (city) engine::Instantiate(*city);
    // From a roof at the west end of the quay road, down the road to a person on it.
    glm::vec3 eye(-96.0f, 12.0f, -16.0f);
    glm::vec3 flat = glm::normalize(glm::vec3(1.0f, 0.0f, -0.02f));
    glm::vec3 person = eye + flat * std::sqrt(kTargetDistance * kTargetDistance - eye.y * eye.y);
    person.y = 0.0f;
    auto citizen = engine::Resources::LoadTemplate("Citizen/tall-l");
    if (citizen) {
        engine::GameObject* p = engine::Instantiate(*citizen);
        p->transform().SetPosition(person);
        p->transform().SetEulerAngles({0.0f, 200.0f, 0.0f});
        p->SetActive(true);
    }
    engine::GameObject* player = engine::GameObject::FindGameObjectWithTag("Player");
    EXPECT_NE(player, nullptr);
    if (player) {
        player->transform().SetPosition(eye);
        // Aimed just beside the head, so the person stands clear of the cross hairs in the pictures.
        player->transform().LookAt(person + glm::vec3(0.0f, 1.75f, 0.45f));
    }
    return person;
}

/// The cartridge icons the shooting code lays out under the ammunition row.
void FillAmmunition(int count) {
    engine::GameObject* holder = engine::GameObject::FindPath("Canvas/Hud/BulletBaseContainer/BulletHolder");
    auto icon = engine::Resources::LoadTemplate("PlayScreen/BulletIcon");
    ASSERT_NE(holder, nullptr);
    ASSERT_TRUE(icon);
    for (int i = 0; i < count; ++i) {
        engine::GameObject* b = engine::Instantiate(*icon, holder);
        auto* rt = b->GetComponent<engine::ui::RectTransform>();
        rt->anchoredPosition.x = -static_cast<float>(i) * 24.0f;
    }
}

/// Share of the rectangle's pixels brighter than `level` (a drawn panel or text there).
double BrightShare(const Picture& p, const engine::ui::Rect& r, int level) {
    int x0 = static_cast<int>(r.min.x), y0 = static_cast<int>(r.min.y);
    int x1 = static_cast<int>(r.max().x), y1 = static_cast<int>(r.max().y);
    return static_cast<double>(p.CountBright(x0, y0, x1, y1, level)) / std::max(1, (x1 - x0) * (y1 - y0));
}

engine::ui::Rect ScreenRectOf(const char* path) {
    engine::GameObject* o = engine::GameObject::FindPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->GetComponent<engine::ui::RectTransform>()->ScreenRect() : engine::ui::Rect{};
}

void TakeAll(int width, int height) {
    PlayPictures run;
    ASSERT_TRUE(run.Start(width, height));
    const std::string suffix = "-" + std::to_string(width) + "x" + std::to_string(height) + ".png";
    run.Run("wait-scene MainMenu 5\nload PlayScene\nframes 1");
    BuildStreet();
    run.Run("frames 2");
    FillAmmunition(5);

    Picture briefing = run.Shoot("playscreen-briefing" + suffix);
    EXPECT_GT(BrightShare(briefing, ScreenRectOf("Canvas/InfoPanel/Panel/Title"), 200), 0.02) << "the mission name";
    EXPECT_GT(BrightShare(briefing, ScreenRectOf("Canvas/InfoPanel/Panel/PlayButton/Label"), 200), 0.02) << "the play caption";

    run.Run("tap Canvas/InfoPanel/Panel/PlayButton\nslider Canvas/Hud/ZoomStrip/Slider 1\nwait 1.5");
    Picture scope = run.Shoot("playscreen-scope" + suffix);
    // The middle of the lens shows the lit street; well outside the lens the picture is black.
    int cx = run.size.x / 2, cy = run.size.y / 2;
    EXPECT_GT(scope.CountBright(cx - 60, cy - 60, cx + 60, cy + 60, 60), 3000) << "the street through the lens";
    EXPECT_EQ(scope.CountBright(cx - run.size.y / 2 - 40, cy - 40, cx - run.size.y / 2 - 20, cy + 40, 30), 0)
        << "black around the lens";
    EXPECT_GT(BrightShare(scope, ScreenRectOf("Canvas/Hud/PlayControls/FireButton"), 40), 0.2) << "the fire button";

    // The kill shot, as the bullet camera hands it over: world frozen, the bullet ridden from beside.
    auto* play = engine::FindObjectOfType<game::PlayScreenController>();
    ASSERT_NE(play, nullptr);
    engine::GameObject* bulletCam = engine::GameObject::FindGameObjectWithTag("BulletCam");
    ASSERT_NE(bulletCam, nullptr);
    engine::GameObject* player = engine::GameObject::FindGameObjectWithTag("Player");
    glm::vec3 from = player->transform().position(), dir = player->transform().forward();
    glm::vec3 at = from + dir * (kTargetDistance * 0.55f);
    engine::GameObject* bullet = engine::GameObject::Create("BulletModel");
    bullet->transform().SetPosition(at);
    bullet->transform().SetRotation(player->transform().rotation());
    auto part = [&](const char* name, glm::vec3 offset, glm::vec3 scale, glm::vec4 color) {
        engine::GameObject* o = engine::GameObject::Create(name, bullet);
        o->transform().localPosition = offset;
        o->transform().localScale = scale;
        o->AddComponent<engine::render::MeshRenderer>()->color = color;
    };
    part("Case", {0, 0, 0}, {0.018f, 0.018f, 0.09f}, {0.86f, 0.68f, 0.32f, 1.0f});
    part("Tip", {0, 0, 0.06f}, {0.012f, 0.012f, 0.035f}, {0.78f, 0.42f, 0.22f, 1.0f});
    // Riding behind the bullet, looking down the line to the person.
    glm::vec3 up = player->transform().up(), right = player->transform().right();
    bulletCam->transform().SetPosition(at - dir * 0.9f + up * 0.05f + right * 0.04f);
    bulletCam->transform().LookAt(from + dir * kTargetDistance);
    bulletCam->GetComponent<engine::render::Camera>()->SetEnabled(true);
    play->isSlowMotionActivated = true;
    play->SucceedPanel->GetComponent<game::SuccessHud>()->UpdateHeadshot(25);  // the dying target's report
    play->BulletCamActivated();
    engine::Time::SetTimeScale(0.0f);
    run.Run("frames 2");
    Picture bulletShot = run.Shoot("playscreen-bulletcam" + suffix);
    EXPECT_FALSE(engine::GameObject::FindPath("Canvas/ZoomImage")->activeSelf()) << "no scope over the bullet camera";
    EXPECT_GT(BrightShare(bulletShot, ScreenRectOf("Canvas/Hud/HeadshotBanner/Label"), 200), 0.02) << "the headshot banner";

    engine::Time::SetTimeScale(1.0f);
    play->SucceedMission();
    play->BulletCamDeactivated();
    engine::Object::Destroy(bullet);
    run.Run("wait 3.2");
    Picture success = run.Shoot("playscreen-success" + suffix);
    EXPECT_GT(BrightShare(success, ScreenRectOf("Canvas/SuccessPanel/Panel/Reward/Value"), 200), 0.02) << "the reward";

    run.Run("load PlayScene\nframes 1");
    BuildStreet();
    run.Run("frames 2\ntap Canvas/InfoPanel/Panel/PlayButton\nwait 1\ncall Canvas PlayScreenController.FailedMission 0\nwait 3.2");
    Picture failed = run.Shoot("playscreen-failed" + suffix);
    EXPECT_GT(BrightShare(failed, ScreenRectOf("Canvas/FailedPanel/Panel/ReasonBox/Reason"), 200), 0.01) << "the reason";
}

TEST(PlaySceneScreenshots, At1280x720) { TakeAll(1280, 720); }
TEST(PlaySceneScreenshots, At2340x1080) { TakeAll(2340, 1080); }

}  // namespace
