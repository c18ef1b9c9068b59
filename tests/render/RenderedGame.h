// The game run headless (virtual clock, so every run gives the same pictures) and drawn into an offscreen
// window of a chosen size, with an automation driver: for tests that take pictures of whole scenes.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "GlContext.h"
#include "app/Driver.h"
#include "app/GameApp.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"

namespace render_testing {

struct RenderedGame {
    engine::SdlWindow window;
    std::filesystem::path data;
    std::unique_ptr<app::GameApp> game;
    std::unique_ptr<engine::render::Renderer> renderer;
    std::ostringstream out;
    std::unique_ptr<app::Driver> driver;
    glm::ivec2 size{0};
    /// Frames drawn for each picture. The first draw of new captions lays their glyphs into the atlas, so a
    /// game that is not drawn every frame needs a second draw to show them.
    int drawsPerShot = 1;

    /// Starts the game at 1280x720, drawn every frame, in a fresh data folder named after `name`.
    ::testing::AssertionResult Start(const std::string& name) { return Start(name, 1280, 720, true); }

    /// Starts the game in a window of the given size; fails when there is no GL context. Unless `drawEveryFrame`,
    /// only the pictures are drawn, so the long stretches of play between them cost no software rendering.
    ::testing::AssertionResult Start(const std::string& name, int width, int height, bool drawEveryFrame) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);  // never pop up a window from a test
        if (!window.Open("Longshot " + name, width, height))
            return ::testing::AssertionFailure() << "no GLES 3.0 context on SDL's offscreen driver (Mesa's EGL and GLES packages)";
        data = std::filesystem::temp_directory_path() / ("longshot-" + name + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(data);
        app::Options options;
        options.headless = true;
        options.dataDir = data.string();
        game = std::make_unique<app::GameApp>(options, std::filesystem::path(LONGSHOT_SOURCE_DIR) / "assets");
        size = window.DrawableSize();
        engine::Input::SetScreenSize(glm::vec2(size));
        renderer = std::make_unique<engine::render::Renderer>();
        if (!renderer->Ready()) return ::testing::AssertionFailure() << "the renderer did not start";
        if (drawEveryFrame) renderer->Install(game->World());
        if (!game->Start()) return ::testing::AssertionFailure() << "the first scene did not load";
        driver = std::make_unique<app::Driver>(*game, out);
        return ::testing::AssertionSuccess();
    }

    /// Runs driver lines; a failing line fails the test with the driver's message.
    void Run(const std::string& script) {
        std::istringstream in(script);
        std::string error;
        ASSERT_TRUE(driver->Run(in, "shots", error)) << error;
    }

    /// Draws the current frame (even one that looks unchanged) and gives its pixels, saving nothing.
    Picture Draw() {
        for (int i = 0; i < drawsPerShot; ++i) {
            renderer->Invalidate();
            renderer->DrawFrame(glm::vec2(size));
        }
        return Picture{engine::render::Renderer::ReadPixels(size), size.x, size.y};
    }

    /// Draws the current frame, saves it as build/screenshots/FILE and gives its pixels.
    Picture Shoot(const std::string& file) {
        for (int i = 0; i < drawsPerShot; ++i) renderer->DrawFrame(glm::vec2(size));
        Picture picture{engine::render::Renderer::ReadPixels(size), size.x, size.y};
        EXPECT_TRUE(engine::render::Renderer::SaveScreenshot(ScreenshotFolder() / file, size)) << file;
        return picture;
    }

    ~RenderedGame() {
        driver.reset();
        if (game) game->Shutdown();
        renderer.reset();
        game.reset();
        std::error_code ec;
        if (!data.empty()) std::filesystem::remove_all(data, ec);
    }
};

/// Where the UI object at `path` is on the screen; an empty rectangle, and a failed check, when it is missing or hidden.
inline engine::ui::Rect ScreenRectOf(const std::string& path) {
    engine::GameObject* o = engine::GameObject::FindPath(path);
    EXPECT_TRUE(o && o->activeInHierarchy()) << path << " is shown";
    auto* rt = o ? o->GetComponent<engine::ui::RectTransform>() : nullptr;
    return rt ? rt->ScreenRect() : engine::ui::Rect{};
}

}  // namespace render_testing
