// A fixture street in a real city drawn offscreen from the shooter's vantage point: targets and civilians
// in their materials walking the harbour. Saves build/screenshots/street.png.
#include "../render/GlContext.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "tests/street/StreetFixture.h"

namespace {

using street::Action;

// Builds a level in code, writes it out as JSON, loads it through the launched game and draws one
// frame of that game's world into an offscreen window. The pixels are read back and judged as a
// picture. The window has to be open before a renderer can be made, so the test stops at once
// without it.
class StreetPicture : public street::StreetTest {
protected:
    // The renderer is released here, while the offscreen window, a member destroyed after
    // TearDown, still exists. The input reset follows because the test sets a screen size in
    // static state.
    void TearDown() override {
        renderer.reset();
        engine::Input::Reset();
        StreetTest::TearDown();
    }
    render_testing::OffscreenWindow offscreen;
    std::unique_ptr<engine::render::Renderer> renderer;
};

TEST_F(StreetPicture, HarbourStreetFromTheVantagePoint) {
    ASSERT_TRUE(offscreen.opened) << "no GLES 3.0 context on SDL's offscreen driver";
    nlohmann::json level = street::Level{}.ToJson();
    street::Level people;
    people.vantage = {-40.7f, 18.0f, -8.0f};
    people.vantageAngles = {24.0f, 90.0f, 0.0f};
    // Fourteen people in a slanted pattern: x climbs by 1.6 while z repeats every five. For i = 7
    // that gives x = -2.8 and z = -9.8.
    for (int i = 0; i < 14; ++i) people.initials.push_back({-14.0f + 1.6f * i, 0, -12.0f + 1.1f * (i % 5)});
    people.spawns = {{-16, 0, -2}, {6, 0, -14}, {-4, 0, 2}, {4, 0, -3}};
    people.targets = {{2, {{Action::Spawn, {-8, 0, -6}}, {Action::Walk, {2, 0, -6}}, {Action::Wait, {2, 0, -6}, 60.0f}}},
                      {4, {{Action::Spawn, {-3, 0, -10}}, {Action::Wait, {-3, 0, -10}, 60.0f}}}};
    level = people.ToJson();
    // The harbour of Port Calder instead of the bare test ground.
    level["children"][0] = {{"template", "Environments/PortCalder"}};
    WriteLevelJson(level);
    Launch();
    engine::Input::SetScreenSize({1280, 720});
    renderer = std::make_unique<engine::render::Renderer>();
    ASSERT_TRUE(renderer->Ready());
    renderer->Install(game->World());
    Run("frames 1");
    Run("load StreetTest");
    Wait(3.0);

    ASSERT_TRUE(Street()->IsReady());
    EXPECT_EQ(State()["targetsAlive"], 2);
    EXPECT_GE(State()["civilians"].get<int>(), 10) << "the initial civilians are still on their way";
    renderer->DrawFrame({1280, 720});
    render_testing::Picture picture{engine::render::Renderer::ReadPixels({1280, 720}), 1280, 720};
    EXPECT_TRUE(engine::render::Renderer::SaveScreenshot(render_testing::ScreenshotFolder() / "street.png", {1280, 720}));
    // The bar is 230400 pixels, a quarter of the frame, so a frame cleared to one flat colour
    // fails.
    EXPECT_GT(picture.CountDifferentFromCorner(), 1280 * 720 / 4);
}

}  // namespace
