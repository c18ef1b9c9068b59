// The GL context lost between two frames of a mission, as a phone may lose it while the game is away: the context is
// destroyed and made anew, the renderer builds every GL object again from the assets when the platform says so, and
// the next frame shows the same picture as the one before, with no GL error: a mission, and the mission screen whose
// still layer lived in a texture of the old context.
#include <gtest/gtest.h>

#include "RenderedGame.h"
#include "engine/core/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/UiPass.h"

namespace {

using render_testing::Picture;

TEST(ContextLoss, TheFrameAfterTheRebuildIsTheFrameBefore) {
    render_testing::RenderedGame run;
    ASSERT_TRUE(run.Start("context-loss", 640, 360, false));
    run.renderer->CheckErrors(true);
    int rebuilt = 0;
    run.window.onGraphicsReset = [&] {
        run.renderer->Rebuild();
        ++rebuilt;
    };
    // A mission through the scope, so the batches, the people, the shadows, the hud and the lens are all drawn.
    run.Run("wait-scene MainMenu 5\nload PlayScene\nframes 90\ntap Canvas/InfoPanel/Panel/PlayButton\nframes 30\n"
            "slider Canvas/Hud/ZoomStrip/Slider 1\nframes 30");
    engine::LogCapture log;
    const Picture before = run.Shoot("context-before.png");

    ASSERT_TRUE(run.window.ReplaceContext());
    run.window.PollEvents();  // the platform's word that the context is new
    ASSERT_EQ(rebuilt, 1);
    const Picture after = run.Shoot("context-after.png");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_FALSE(log.Contains("GL error")) << "no GL error in any pass";
    EXPECT_GT(after.CountDifferentFromCorner(), after.width * after.height / 4) << "the new context draws the mission";
    EXPECT_LT(before.CountDiffering(after, 6), before.width * before.height / 1000) << "the same picture, within a small tolerance";
}

TEST(ContextLoss, TheMissionScreensKeptLayerIsDrawnAgainInTheNewContext) {
    render_testing::RenderedGame run;
    ASSERT_TRUE(run.Start("context-loss-layer", 640, 360, false));
    run.renderer->CheckErrors(true);
    run.window.onGraphicsReset = [&] { run.renderer->Rebuild(); };
    run.Run("wait-scene MainMenu 5\nload MissionScreen\nframes 60");
    for (int i = 0; i < 3; ++i) run.Draw();  // the screen's still layer is kept in a texture and shown from there
    ASSERT_GT(run.renderer->Ui().StillLayerShows(), 0);
    engine::LogCapture log;
    const Picture before = run.Draw();

    ASSERT_TRUE(run.window.ReplaceContext());
    run.window.PollEvents();
    EXPECT_EQ(run.renderer->Ui().StillLayerShows(), 0) << "the texture went with the old context";
    for (int i = 0; i < 2; ++i) run.Draw();
    const Picture after = run.Shoot("context-after-missionscreen.png");
    EXPECT_GT(run.renderer->Ui().StillLayerShows(), 0) << "kept again";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_FALSE(log.Contains("GL error"));
    EXPECT_LT(before.CountDiffering(after, 6), before.width * before.height / 1000);
}

}  // namespace
