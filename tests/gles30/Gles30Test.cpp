// Every screen drawn on a GL limited to what OpenGL ES 3.0 offers (Mesa told so by MESA_GLES_VERSION_OVERRIDE, before
// the context is made; a program of its own, so no earlier context is reused), at both graphics qualities, with the
// GL's errors read after each pass: none may come, nor when a screen's UI is shown from the texture it is kept in or
// the renderer warms up for a new scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/Graphics.h"
#include "engine/render/UiPass.h"
#include "tests/render/RenderedGame.h"

namespace {

TEST(Gles30, EveryScreenDrawsWithoutAGlError) {
    setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 1);
    render_testing::RenderedGame run;
    ASSERT_TRUE(run.Start("gles30", 640, 360, false));
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_EQ(version.rfind("OpenGL ES 3.0", 0), 0u) << "the GL is limited to ES 3.0: " << version;
    run.renderer->CheckErrors(true);
    engine::LogCapture log;
    // Each step: what the driver does to reach a screen, then the screen's picture at Low and at High.
    const struct { const char* name; const char* script; } screens[] = {
        {"splash", "frames 2"},
        {"mainmenu", "wait-scene MainMenu 5\nframes 30"},
        {"settings", "spawn Popups/SettingsPopup Canvas\nframes 10"},
        {"weaponscreen", "load WeaponScreen\nframes 30"},
        {"missionscreen", "load MissionScreen\nframes 30"},
        {"briefing", "load PlayScene\nframes 90"},
        {"play", "tap Canvas/InfoPanel/Panel/PlayButton\nframes 30"},
        {"scope", "slider Canvas/Hud/ZoomStrip/Slider 1\nframes 30"},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        run.Run(screen.script);
        for (auto quality : {engine::render::GraphicsQuality::Low, engine::render::GraphicsQuality::High}) {
            engine::render::Graphics::SetQuality(quality);
            // Drawn three times, so a screen's still UI is kept in a texture and then shown from it; and warmed up
            // for, as after a switch to it.
            for (int i = 0; i < 3; ++i) {
                run.renderer->Invalidate();
                EXPECT_TRUE(run.renderer->DrawFrame(glm::vec2(run.size)));
            }
            run.renderer->WarmUp(glm::vec2(run.size));
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
    }
    engine::render::Graphics::UseDeviceDefault();
    EXPECT_GT(run.renderer->Ui().StillLayerShows(), 0) << "the menus' still UI was shown from its texture";
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find("GL error"), std::string::npos) << line;
    EXPECT_FALSE(log.Contains("cannot")) << "every program built and every file read";
}

}  // namespace
